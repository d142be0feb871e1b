#include "platform/appkit/services/file_data.h"

#include "platform/saving/replacement_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

FileReadFailure openFailure(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return FileReadFailure::missing;
    case EACCES:
    case EPERM: return FileReadFailure::accessDenied;
    case EISDIR: return FileReadFailure::folder;
    case ENXIO:
    case ENODEV: return FileReadFailure::notAFile;
    default: return FileReadFailure::readError;
    }
}

bool onKernelFileSystem(int fd)
{
    struct statfs volume {};
    if (fstatfs(fd, &volume) != 0)
        return false;
    switch (volume.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC: return true;
    default: return false;
    }
}

// Why the open file cannot be read as a document; none when it can.
FileReadFailure openedFileFailure(int fd)
{
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return FileReadFailure::readError;
    if (S_ISDIR(status.st_mode))
        return FileReadFailure::folder;
    if (!S_ISREG(status.st_mode))
        return FileReadFailure::notAFile;
    if (onKernelFileSystem(fd))
        return FileReadFailure::systemFile;
    return FileReadFailure::none;
}

void report(FileReadFailure* failure, FileReadFailure value)
{
    if (failure)
        *failure = value;
}

}  // namespace

int errorNumberOf(FileReadFailure failure)
{
    switch (failure) {
    case FileReadFailure::none: return 0;
    case FileReadFailure::missing: return ENOENT;
    case FileReadFailure::accessDenied: return EACCES;
    case FileReadFailure::folder: return EISDIR;
    case FileReadFailure::notAFile:
    case FileReadFailure::systemFile: return ENODEV;
    case FileReadFailure::tooLarge: return EFBIG;
    case FileReadFailure::readError: return EIO;
    }
    return EIO;
}

int openRegularFileForReading(const std::string& path, FileReadFailure* failure)
{
    report(failure, FileReadFailure::none);
    if (path.empty() || path.find('\0') != std::string::npos) {
        report(failure, FileReadFailure::missing);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        report(failure, openFailure(errno));
        return -1;
    }
    const FileReadFailure refused = openedFileFailure(fd);
    if (refused != FileReadFailure::none || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        report(failure, refused != FileReadFailure::none ? refused : FileReadFailure::readError);
        ::close(fd);
        return -1;
    }
    return fd;
}

std::FILE* openRegularFileStream(const std::string& path, FileReadFailure* failure)
{
    const int fd = openRegularFileForReading(path, failure);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        report(failure, FileReadFailure::readError);
        ::close(fd);
    }
    return stream;
}

FileReadFailure regularFileReadFailure(const std::string& path)
{
    FileReadFailure failure = FileReadFailure::none;
    const int fd = openRegularFileForReading(path, &failure);
    if (fd >= 0)
        ::close(fd);
    return failure;
}

namespace {

// The whole regular file into bytes (a string or a byte vector), at most maxBytes of them; only
// the first bytes read when they fail mayBeOurs.
template <class Bytes>
FileReadFailure readWhole(const std::string& path, std::size_t maxBytes, Bytes& bytes, FileHeaderTest mayBeOurs = nullptr)
{
    bytes.clear();
    FileReadFailure failure = FileReadFailure::none;
    const int fd = openRegularFileForReading(path, &failure);
    if (fd < 0)
        return failure;
    struct stat status {};
    if (fstat(fd, &status) == 0 && static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        ::close(fd);
        return FileReadFailure::tooLarge;
    }
    bytes.reserve(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)));
    // Read to the end, one byte past the bound at most: the size the file claims is not trusted.
    // Each chunk is appended to the reserved bytes: nothing is zero-filled, nothing copied whole.
    std::array<typename Bytes::value_type, kReadChunk> chunk;
    bool headerTested = !mayBeOurs;
    for (;;) {
        const std::size_t room = std::min(kReadChunk, maxBytes - bytes.size() + 1);
        const ssize_t got = ::read(fd, chunk.data(), room);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failure = FileReadFailure::readError;
        if (got <= 0)
            break;
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + got);
        if (bytes.size() > maxBytes)
            failure = FileReadFailure::tooLarge;
        if (failure != FileReadFailure::none)
            break;
        if (!headerTested) {
            headerTested = true;
            if (!mayBeOurs(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size()))
                break;
        }
    }
    ::close(fd);
    if (failure != FileReadFailure::none)
        Bytes().swap(bytes);
    return failure;
}

}  // namespace

FileReadFailure readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes)
{
    return readWhole(path, maxBytes, bytes);
}

CFDataRef createDataWithContentsOfFile(const std::string& path, CFIndex maxBytes, FileReadFailure* failure,
                                       FileHeaderTest mayBeOurs)
{
    std::vector<UInt8> bytes;
    const FileReadFailure read = readWhole(path, static_cast<std::size_t>(std::max<CFIndex>(maxBytes, 0)), bytes, mayBeOurs);
    report(failure, read);
    if (read != FileReadFailure::none)
        return nullptr;
    // The bytes are handed over, not copied: the file is held in memory once.
    return new NSData(std::move(bytes));
}

bool writeBytesToFileAtomically(std::string_view bytes, const std::string& path, int* failure)
{
    errno = 0;
    saving::ReplacementFile file(path);
    const bool written = file.valid() && file.write(bytes) && file.commit();
    if (!written && failure)
        *failure = errno != 0 ? errno : EIO;
    return written;
}

bool writeDataToFileAtomically(CFDataRef data, const std::string& path, int* failure)
{
    if (!data) {
        if (failure)
            *failure = EINVAL;
        return false;
    }
    return writeBytesToFileAtomically(
        std::string_view(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), std::size_t(CFDataGetLength(data))), path,
        failure);
}

}  // namespace platform
