// The size of a folder: every item below it at any depth, links followed, each file by its size and
// each folder by its own entry's size.
#pragma once

#include "platform/cf/types.h"
#include "platform/cf/url.h"

#include <functional>
#include <string>

// The total in bytes; 0 for a folder that cannot be listed. Any thread.
UInt64 Folder_Size_in_Bytes(const std::string& folder);
// Measures the folder of the URL on a thread of its own and calls the completion on the main
// queue with the total. Nothing for a null URL or completion. Returns at once.
void calculateFolderSize(CFURLRef self, std::function<void(UInt64 bytes)> completion);
