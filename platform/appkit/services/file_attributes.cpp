#include "platform/appkit/services/file_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

std::int64_t nanoseconds(const statx_timestamp& time)
{
    return time.tv_sec * 1'000'000'000LL + time.tv_nsec;
}

std::optional<FileAttributes> attributesAt(const std::string& path, int flags)
{
    struct statx status {};
    if (statx(AT_FDCWD, path.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return std::nullopt;
    FileAttributes attributes;
    if (status.stx_mask & STATX_BTIME)
        attributes.createdNanoseconds = nanoseconds(status.stx_btime);
    attributes.modifiedNanoseconds = nanoseconds(status.stx_mtime);
    attributes.size = status.stx_size;
    attributes.fileNumber = status.stx_ino;
    attributes.attributesChangedNanoseconds = nanoseconds(status.stx_ctime);
    return attributes;
}

}  // namespace

std::optional<FileAttributes> fileAttributes(const std::string& path)
{
    return attributesAt(path, 0);
}

std::optional<FileAttributes> itemAttributes(const std::string& path)
{
    return attributesAt(path, AT_SYMLINK_NOFOLLOW);
}

}  // namespace platform
