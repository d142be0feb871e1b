// Private files: settings that hold a secret (an access token), readable and writable by their
// owner only. Such a file is read only when it is a regular file (not a symbolic link) of the
// user, with no permission for group or others; it is written whole with the permissions 0600.
// Any thread.
#pragma once

#include <optional>
#include <string>

namespace platform {

enum class PrivateFileStatus {
    read,
    missing,
    tooOpen,      // a symbolic link, not a regular file, another owner, or group or others may access it
    unreadable,
};

// The file's content; none unless *status (when given) says read.
std::optional<std::string> readPrivateFile(const std::string& path, PrivateFileStatus* status = nullptr);
// Writes the content whole in place of the old file (see replacement_file.h), with permissions 0600.
bool writePrivateFile(const std::string& path, const std::string& content);

}  // namespace platform
