#include "platform/toolbox/disk_write_probe.h"

#include "platform/toolbox/files_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

DiskWriteProbe::DiskWriteProbe(const std::string& folder, const std::string& prefix)
{
    std::string pattern = folder + "/" + prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor_ = mkostemp(name.data(), O_CLOEXEC | O_NOFOLLOW);
    if (descriptor_ < 0) {
        status_ = platform::files::fromErrno(errno);
        return;
    }
    path_ = name.data();
}

DiskWriteProbe::~DiskWriteProbe()
{
    if (descriptor_ < 0)
        return;
    close(descriptor_);
    unlink(path_.c_str());
}

OSErr DiskWriteProbe::write(const void* bytes, std::size_t size)
{
    if (descriptor_ < 0)
        return status_;
    const auto* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, next, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return platform::files::fromErrno(errno);
        }
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return noErr;
}

OSErr DiskWriteProbe::flush()
{
    if (descriptor_ < 0)
        return status_;
    return fsync(descriptor_) == 0 ? noErr : platform::files::fromErrno(errno);
}

OSErr DiskWriteProbe::restart()
{
    if (descriptor_ < 0)
        return status_;
    if (ftruncate(descriptor_, 0) != 0 || lseek(descriptor_, 0, SEEK_SET) < 0)
        return platform::files::fromErrno(errno);
    return noErr;
}

SInt64 DiskWriteProbe::size() const
{
    struct stat st {};
    if (descriptor_ < 0 || fstat(descriptor_, &st) != 0)
        return -1;
    return st.st_size;
}
