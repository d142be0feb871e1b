// The symbolic names of the status codes that the layer returns ("fnfErr" for -43).
#pragma once

#include "platform/cf/types.h"

// The name of the status; an empty string for a status the layer does not use. Never null.
const char* GetMacOSStatusErrorString(OSStatus status);
