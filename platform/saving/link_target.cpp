// Chains of symbolic links followed to the file that they lead to.
#include "platform/saving/link_target.h"

#include "platform/saving/sibling_names.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform::saving {

namespace {

namespace fs = std::filesystem;

// As many links as the system follows in one path.
constexpr int kMostLinks = 40;

}  // namespace

LinkTarget followLinks(const std::string& path)
{
    LinkTarget target{path};
    fs::path at(path);
    for (int hops = 0;; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) {
            target.path = at.string();
            if (target.linked && !nameTaken(target.path))
                target.error = ENOENT;
            return target;
        }
        if (hops == kMostLinks) {
            target.error = ELOOP;
            return target;
        }
        const fs::path next = fs::read_symlink(at, error);
        if (error) {
            target.error = error.value();
            return target;
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
        target.linked = true;
    }
}

bool endFolderWritable(const LinkTarget& target)
{
    const std::string folder = fs::path(target.path).parent_path().string();
    return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace platform::saving
