// The desktop's file viewer. Main thread.
#pragma once

#include <string>

namespace platform {

// Opens the folder of the file in the desktop's file viewer; false when the file is not there or
// no viewer could be asked.
bool selectFileInFileViewer(const std::string& path);

}  // namespace platform
