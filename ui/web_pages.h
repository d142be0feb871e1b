// Web pages of services whose base address is a setting of this installation in the user defaults
// (none by default): the page is opened in the desktop's web browser, and a missing address or a
// browser that cannot be asked is told to the user. Main thread.
#pragma once

#include "platform/cf/string.h"

// Opens the site's base address (trailing "/" dropped) followed by page ("/..."). 0 when opened, -1
// when the address is unset or the page could not be opened.
SInt32 WEB__Open_Page_of_Site_Setting(CFStringRef key, const char* page);
// Whether the site's base address is set.
bool WEB__Site_Setting_Is_Set(CFStringRef key);
