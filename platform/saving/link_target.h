// The file that a save through a symbolic link replaces: the end of the chain of links at the
// final name, so that the replacement is written beside it and the links stay links. Any thread.
#pragma once

#include <string>

namespace platform::saving {

struct LinkTarget {
    std::string path;   // the last name of the chain; path itself when it is no link
    int error = 0;      // ELOOP: the chain goes round or is too long; ENOENT: it leads to nothing
    bool linked = false;
};

// Follows the links at path's final name (relative ones from their own folder). The folders on the
// way are left as they are: a file renamed inside a linked folder keeps that folder's link.
LinkTarget followLinks(const std::string& path);

// Whether a file can be made in the folder of the chain's end.
bool endFolderWritable(const LinkTarget& target);

}  // namespace platform::saving
