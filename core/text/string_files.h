// Strings written whole to files as Unicode text (UTF-16 with a byte-order mark): through a fresh
// file renamed over the old one, so that a failure leaves the old file as it was; a new file
// honours the user's umask, a replaced one keeps its permissions. Main thread.
#pragma once

#include "platform/cf/string.h"

#include <string>

// 0 when written; the system's error number when the write failed; -1 without a path or a string.
SInt32 FILE__Write_String_to_Path_as_Unicode(const std::string& path, CFStringRef text);
