// The attributes that tell whether a file changed: its creation time (when the file system keeps
// one), modification time, size and file number (inode); also the time its attributes last
// changed, which equality leaves out. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct FileAttributes {
    std::optional<std::int64_t> createdNanoseconds;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t size = 0;
    std::uint64_t fileNumber = 0;
    std::int64_t attributesChangedNanoseconds = 0;

    bool operator==(const FileAttributes& other) const
    {
        return createdNanoseconds == other.createdNanoseconds && modifiedNanoseconds == other.modifiedNanoseconds &&
               size == other.size && fileNumber == other.fileNumber;
    }
};

// The attributes of the file at the path (links followed); none when they cannot be read.
std::optional<FileAttributes> fileAttributes(const std::string& path);
// The attributes of the item itself at the path: a link is not followed.
std::optional<FileAttributes> itemAttributes(const std::string& path);

}  // namespace platform
