#include "app/menus/help_commands.h"

#include "core/text/cf_strings.h"
#include "diagnostics/analytics_reporter.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/services/workspace.h"
#include "ui/dialogs/messages.h"
#include "ui/web_pages.h"

#include <filesystem>

namespace {

constexpr const char* kManualFolder = "manual";
constexpr const char* kManualPage = "index.html";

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
    CFStringRef resources = NSBundle::mainBundle()->resourcePath();
    if (!resources)
        return {};
    return (std::filesystem::path(CFStringToUTF8(resources)) / kManualFolder / kManualPage).string();
}

void Open_Manual()
{
    const std::string path = Manual_Path();
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        Msg(PSTR("The manual is not installed."));
        return;
    }
    const auto tellNotOpened = [path] {
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)).get());
        Msg(PSTR("The manual could not be opened: the desktop has no program for it. It is the file \"**1**\"."));
    };
    if (!platform::openWithDefaultApplication(path, tellNotOpened))
        tellNotOpened();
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
