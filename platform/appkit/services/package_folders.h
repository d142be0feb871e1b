// Folders shown as single items in open panels: a folder whose extension is exactly one of the
// registered package extensions is chosen as one item when opened, instead of showing its contents.
// Main thread.
#pragma once

#include <string>
#include <vector>

namespace platform {

void setPackageFolderExtensions(std::vector<std::string> extensions);
// Whether the path's last component ends in "." and one of the registered extensions.
bool isPackageFolderPath(const std::string& path);

}  // namespace platform
