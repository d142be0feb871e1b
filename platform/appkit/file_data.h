// Whole files as data: reading a file no larger than a bound, and replacing a file's contents
// through a fresh file in the same folder renamed over it, so that a failure leaves the old file as
// it was. A new file honours the user's umask; a replaced one keeps its permissions. Any thread.
#pragma once

#include "platform/cf/data.h"

#include <string>

namespace platform {

// New data of the file's bytes (the caller releases it); null when it cannot be read or holds
// more than maxBytes.
CFDataRef createDataWithContentsOfFile(const std::string& path, CFIndex maxBytes);
// False (the old file untouched) on any failure; null data is a failure. On failure, failure (when
// given) receives the error number of the step that failed (EIO when the system gave none).
bool writeDataToFileAtomically(CFDataRef data, const std::string& path, int* failure = nullptr);

}  // namespace platform
