#include "ui/web_pages.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/services/workspace.h"
#include "ui/dialogs/messages.h"

#include <string>

namespace {

// The site's base address without a trailing "/"; empty when unset.
std::string siteAddress(CFStringRef key)
{
    CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    std::string address =
        value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value)) : std::string();
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

}  // namespace

SInt32 WEB__Open_Page_of_Site_Setting(CFStringRef key, const char* page)
{
    const std::string site = siteAddress(key);
    if (site.empty()) {
        Msg(PSTR("No address is set for this service."));
        return -1;
    }
    if (!platform::openWebAddress(site + page)) {
        Msg(PSTR("The web page could not be opened."));
        return -1;
    }
    return 0;
}

bool WEB__Site_Setting_Is_Set(CFStringRef key)
{
    return !siteAddress(key).empty();
}
