#include "platform/appkit/services/file_system.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

namespace platform {

bool createNewFile(const std::string& path, unsigned permissions)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                  static_cast<mode_t>(permissions));
    return descriptor >= 0 && ::close(descriptor) == 0;
}

AppendOutcome appendToExistingFile(const std::string& path, const std::string& text)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (descriptor < 0)
        return AppendOutcome::cannotOpen;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
        if (n < 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return written == text.size() ? AppendOutcome::appended : AppendOutcome::writeFailed;
}

bool createNewFolder(const std::string& path, unsigned permissions)
{
    return ::mkdir(path.c_str(), static_cast<mode_t>(permissions)) == 0;
}

std::string createUniquelyNamedFile(const std::string& folder, const std::string& prefix, const std::string& suffix)
{
    std::string pattern = folder + "/" + prefix + "XXXXXX" + suffix;
    const int descriptor = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (descriptor < 0)
        return {};
    ::close(descriptor);
    return pattern;
}

bool isExecutableFile(const std::string& path)
{
    return ::access(path.c_str(), X_OK) == 0;
}

bool isPrivateFolderOfUser(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

bool isOnStartUpVolume(const std::string& path)
{
    struct stat item {}, root {};
    return ::stat(path.c_str(), &item) == 0 && ::stat("/", &root) == 0 && item.st_dev == root.st_dev;
}

unsigned fileCreationMask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

void synchronizeFileSystems()
{
    ::sync();
}

ScratchFile::ScratchFile(const std::string& folder, const std::string& prefix) : path_(folder + "/" + prefix + "XXXXXX")
{
    descriptor_ = ::mkostemp(path_.data(), O_CLOEXEC | O_NOFOLLOW);
    if (descriptor_ < 0) {
        error_ = errno;
        path_.clear();
    }
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept
    : path_(std::exchange(other.path_, {})), descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_)
{
}

ScratchFile::~ScratchFile()
{
    if (descriptor_ < 0)
        return;
    ::close(descriptor_);
    ::unlink(path_.c_str());
}

bool ScratchFile::writeSynchronised(const std::string& bytes)
{
    if (!valid())
        return false;
    bool written = ::ftruncate(descriptor_, 0) == 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<std::size_t>(n);
    }
    written = written && ::fsync(descriptor_) == 0;
    if (!written)
        error_ = errno ? errno : EIO;
    return written;
}

unsigned long long itemSizeFollowingLinks(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_size) : 0;
}

}  // namespace platform
