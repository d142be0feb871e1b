// The names of the fresh copies that a save writes beside its target: ".<name>.<pid>.<n><ending>",
// hidden, and never taken for the target's kind.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform::saving {

inline constexpr std::string_view kFreshEnding = ".part";

// A new name beside target, unique in this process.
std::string freshSibling(const std::string& target, std::string_view ending = kFreshEnding);

// The process id in a sibling's name, with the target's name; 0 when the name is of another form.
pid_t ownerOf(std::string_view file, std::string_view ending, std::string_view& name);

// Whether the process has ended (never ours).
bool processGone(pid_t pid);

// Whether anything, a dangling symbolic link too, has the name path.
bool nameTaken(const std::string& path);

// Flushes the file or folder at path to disk; false on failure.
bool synchronise(const std::string& path, bool folder);

// Flushes the folder that holds path.
bool synchroniseParent(const std::string& path);

}  // namespace platform::saving
