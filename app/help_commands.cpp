#include "app/help_commands.h"

#include "core/cf_strings.h"
#include "core/file_paths.h"
#include "diagnostics/analytics_reporter.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/user_defaults.h"
#include "platform/appkit/workspace.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/user_folders.h"
#include "ui/messages.h"
#include "ui/web_pages.h"

#include <filesystem>

namespace {

constexpr const char* kManualName = "QuillmatchManual.pdf";

std::string userDefault(CFStringRef key)
{
    CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value)) : std::string();
}

}  // namespace

std::string Manual_Path()
{
    if (std::string path = userDefault(CFSTR("KQManualPath")); !path.empty())
        return path;
    FSRef folder{};
    if (FSFindFolder(kOnAppropriateDisk, kApplicationSupportFolderType, false, &folder) != noErr)
        return {};
    return (std::filesystem::path(CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&folder))) / "Quillmatch" / kManualName).string();
}

void Open_Manual()
{
    const std::string path = Manual_Path();
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        Msg(PSTR("The manual is not installed."));
        return;
    }
    if (!platform::openWithDefaultApplication(path))
        Msg(PSTR("The manual could not be opened."));
}

void openSupportWebsite()
{
    WEB__Open_Page_of_Site_Setting(CFSTR("KQSupportWebsite"), "/support/quillmatch");
}

void openRemoteSupportSession()
{
    WEB__Open_Page_of_Site_Setting(CFSTR("KQRemoteSupportWebsite"), "/");
}

SInt32 HELPER__Launch_App_in_resource_folder(CFStringRef name)
{
    CFStringRef resources = NSBundle::mainBundle()->resourcePath();
    if (resources && name) {
        const std::filesystem::path path = std::filesystem::path(CFStringToUTF8(resources)) / CFStringToUTF8(name);
        std::error_code error;
        if (std::filesystem::exists(path, error))
            platform::openWithDefaultApplication(path.string());
    }
    KQAnalyticsReporter::logInfoWithOp_func("mirrorCodes", "startMirrorCodes");
    return 0;
}
