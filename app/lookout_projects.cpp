#include "app/lookout_projects.h"

#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "documents/live_xml_import.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/workspace.h"
#include "platform/cf/url.h"
#include "platform/cf/uuid.h"
#include "platform/toolbox/user_folders.h"
#include "ui/windows/front_windows.h"
#include "ui/web_pages.h"

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr const char* kNewProjectLink = "fenwylookout:///import?quillmatchPackagePath=";
constexpr const char* kOpenProjectLink = "fenwylookout:///open?projectPath=";
constexpr const char* kLiveImportPart = "&autoXMLImportPath=";
constexpr const char* kProjectExtension = "fenwyproj";
const CFStringRef kOwnerWebsiteKey = CFSTR("KQFenwyWebsite");

void logMenuAction(NSObject* sender, const char* name)
{
    if (dynamic_cast<NSMenuItem*>(sender))
        KQAnalyticsReporter::logMenuItemAccess(name);
}

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

// Every character but letters, digits, "-._~" and "/" as "%XX" of its UTF-8 bytes.
std::string escapedValue(const std::string& text)
{
    const auto value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    const auto escaped = CFRef<CFStringRef>::adopt(CFURLCreateStringByAddingPercentEscapes(
        nullptr, value.get(), nullptr, CFSTR("!$&'()*+,;=:@"), kCFStringEncodingUTF8));
    return escaped ? CFStringToUTF8(escaped.get()) : std::string();
}

bool alertOK(CFStringRef message)
{
    platform::Alert alert;
    alert.messageText = translated(message);
    alert.buttons = {translated(CFSTR("OK"))};
    platform::prompts().runAlert(alert);
    return true;
}

// The user's Application Support folder, made when missing; "" when there is none.
std::string applicationSupportFolder()
{
    FSRef folder{};
    if (FSFindFolder(kOnAppropriateDisk, kApplicationSupportFolderType, true, &folder) != noErr)
        return {};
    return CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&folder));
}

// The live import folder to go with a link: its path, "" to go on without one; nullopt when the
// analyst cancels instead.
std::optional<std::string> liveImportFolder(const std::string& applicationSupport)
{
    std::string folder = KQLookoutCreateLiveImportFolder(applicationSupport);
    if (!folder.empty())
        return folder;
    platform::Alert question;
    question.messageText = translated(CFSTR("Unable to start Live XML import for Lookout."));
    question.informativeText = translated(CFSTR("Would you like to continue without Live XML importing?"));
    question.buttons = {translated(CFSTR("OK")), translated(CFSTR("Cancel"))};
    if (platform::prompts().runAlert(question) != 0)
        return std::nullopt;
    return std::string();
}

// Hands the path to the analysis application: the live folder, watched from now on, goes with the
// link, which the scheme's application opens, else the owner service's web page. False when the
// analyst cancelled.
bool handToLookout(KQLookoutLink kind, const std::string& path, const std::string& applicationSupport)
{
    const std::optional<std::string> live = liveImportFolder(applicationSupport);
    if (!live)
        return false;
    XML_IMPORT__Set_Watched_Folder(*live);
    if (!platform::openAddressWithSchemeHandler(KQLookoutProjectLink(kind, path, *live)))
        WEB__Open_Page_of_Site_Setting(kOwnerWebsiteKey, "/");
    return true;
}

// The folder holding the timeline file of the front window when that is a timeline window; "" when
// it is not or its timeline was never saved.
std::string frontTimelineFolder()
{
    NSWindow* front = FrontVisibleNonFloatingWindowOfAnyType();
    if (!front || windowType_FB(front) != TIMELINE_WINDOW)
        return {};
    const Time_Line__* timeline = timelineOfWindow(front);
    if (!timeline || !timeline->timeline_file().url_path_cf || !timeline->timeline_file().url_parent_PATH_cf)
        return {};
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, timeline->timeline_file().url_parent_PATH_cf, nullptr));
    const auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle) : nullptr);
    return path ? CFStringToUTF8(path.get()) : std::string();
}

}  // namespace

std::string KQLookoutProjectLink(KQLookoutLink kind, const std::string& path, const std::string& liveImportFolder)
{
    std::string link = (kind == KQLookoutLink::newProject ? kNewProjectLink : kOpenProjectLink) + escapedValue(path);
    if (!liveImportFolder.empty())
        link += kLiveImportPart + escapedValue(liveImportFolder);
    return link;
}

std::string KQLookoutCreateLiveImportFolder(const std::string& applicationSupport)
{
    if (applicationSupport.empty())
        return {};
    const auto uuid = CFRef<CFStringRef>::adopt(CFUUIDCreateRandomString());
    const fs::path folder = fs::path(applicationSupport) / "fenwy-lookout" / "autoImport" / CFStringToUTF8(uuid.get());
    std::error_code error;
    fs::create_directories(folder, error);
    return !error && fs::is_directory(folder, error) ? folder.string() : std::string();
}

void KQNewFenwyLookoutProject(NSObject* sender)
{
    logMenuAction(sender, "New Fenwy Lookout Project");
    const std::string package = frontTimelineFolder();
    if (package.empty()) {
        alertOK(CFSTR("Please open Lookout from a single movie package."));
        return;
    }
    const std::string support = applicationSupportFolder();
    if (support.empty()) {
        alertOK(CFSTR("Unable to find Application Support directory."));
        return;
    }
    handToLookout(KQLookoutLink::newProject, package, support);
}

void KQOpenFenwyLookoutProject(NSObject* sender)
{
    logMenuAction(sender, "Open Fenwy Lookout Project");
    platform::OpenPanelRequest request;
    request.allowedExtensions = {kProjectExtension};
    request.allowedExtensionFolders = true;
    platform::prompts().beginOpenPanel(request, [](const platform::OpenPanelAnswer& answer) {
        if (!answer.confirmed || answer.path.empty())
            return;
        const std::string support = applicationSupportFolder();
        if (support.empty()) {
            alertOK(CFSTR("Unable to find Application Support directory."));
            return;
        }
        handToLookout(KQLookoutLink::openProject, answer.path, support);
    });
}
