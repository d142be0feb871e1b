#include "app/help_commands.h"

#include "core/cf_strings.h"
#include "core/file_paths.h"
#include "platform/appkit/user_defaults.h"
#include "platform/appkit/workspace.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/user_folders.h"
#include "ui/messages.h"

#include <filesystem>

namespace {

constexpr const char* kManualName = "QuillmatchManual.pdf";

std::string userDefault(CFStringRef key)
{
    CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value)) : std::string();
}

// The site's base address without a trailing "/"; empty when unset.
std::string siteAddress(CFStringRef key)
{
    std::string address = userDefault(key);
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

void openSitePage(CFStringRef key, const char* page)
{
    const std::string site = siteAddress(key);
    if (site.empty()) {
        Msg(PSTR("No address is set for this service."));
        return;
    }
    if (!platform::openWebAddress(site + page))
        Msg(PSTR("The web page could not be opened."));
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
    openSitePage(CFSTR("KQSupportWebsite"), "/support/quillmatch");
}

void openRemoteSupportSession()
{
    openSitePage(CFSTR("KQRemoteSupportWebsite"), "/");
}
