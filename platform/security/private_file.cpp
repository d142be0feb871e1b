// Private files, checked on the open descriptor so that the file read is the file checked.
#include "platform/security/private_file.h"

#include "platform/saving/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Largest private file that is read (bytes).
constexpr off_t kPrivateFileMaxBytes = 64 * 1024;

bool ownedPrivately(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

std::optional<std::string> readAll(int descriptor, off_t size)
{
    std::string content(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::read(descriptor, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return content;
}

}  // namespace

std::optional<std::string> readPrivateFile(const std::string& path, PrivateFileStatus* status)
{
    PrivateFileStatus ignored;
    PrivateFileStatus& outcome = status ? *status : ignored;
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        outcome = errno == ENOENT ? PrivateFileStatus::missing
                  : errno == ELOOP ? PrivateFileStatus::tooOpen
                                   : PrivateFileStatus::unreadable;
        return std::nullopt;
    }
    struct stat info;
    std::optional<std::string> content;
    if (fstat(descriptor, &info) != 0)
        outcome = PrivateFileStatus::unreadable;
    else if (!ownedPrivately(info))
        outcome = PrivateFileStatus::tooOpen;
    else if (info.st_size > kPrivateFileMaxBytes || !(content = readAll(descriptor, info.st_size)))
        outcome = PrivateFileStatus::unreadable;
    else
        outcome = PrivateFileStatus::read;
    close(descriptor);
    return content;
}

bool writePrivateFile(const std::string& path, const std::string& content)
{
    saving::ReplacementFile file(path);
    return file.restrictToOwner() && file.write(content) && file.commit();
}

}  // namespace platform
