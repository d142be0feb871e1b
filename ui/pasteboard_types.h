// What the general pasteboard holds. Main thread only.
#pragma once

#include "platform/cf/string.h"

// True when the general pasteboard holds data of the type.
bool PASTE_BOARD___Does_TYPE_exist(CFStringRef type);
