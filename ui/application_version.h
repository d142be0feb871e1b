// The program's version as one number, from the main bundle's short version string
// ("CFBundleShortVersionString" of its "InfoPlist" table).
#pragma once

#include "platform/cf/types.h"

// major x 1,000,000 + minor x 1,000 + patch of the short version string; a missing, empty or
// non-numeric part counts 0 and parts after the third are ignored. 0 when the bundle has no
// short version string.
SInt64 NSApp__Get_Application_version();
