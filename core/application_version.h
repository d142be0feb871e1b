// The program's version as one number, from the main bundle's short version string
// ("CFBundleShortVersionString" of its "InfoPlist" table).
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <string>

// The text of the key in the main bundle's "InfoPlist" table ("CFBundleVersion"); empty when the
// bundle has none.
std::string NSApp__Get_Info_Text(CFStringRef key);

// major x 1,000,000 + minor x 1,000 + patch of the short version string; a missing, empty or
// non-numeric part counts 0 and parts after the third are ignored. 0 when the bundle has no
// short version string.
SInt64 NSApp__Get_Application_version();
