// Whether a path lies inside a folder once links are followed. Any thread.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

// Whether the item at path, links followed, is the folder or lies inside it (links followed too).
inline bool FILE__Lies_Inside_Folder(const std::string& path, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path item = fs::weakly_canonical(path, error), within = fs::weakly_canonical(folder, error);
    const auto [end, rest] = std::mismatch(within.begin(), within.end(), item.begin(), item.end());
    return !within.empty() && end == within.end();
}
