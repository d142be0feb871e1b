// Files written whole beside their target and renamed over it.
#include "platform/media/replacement_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace platform::media {

namespace {

std::atomic<unsigned> sCounter{0};

// ".name.<pid>.<n>.part" in the target's folder: hidden, and never taken for the target's kind.
std::string freshSibling(const std::string& target, unsigned n)
{
    std::filesystem::path path(target);
    std::string name = "." + path.filename().string() + "." + std::to_string(getpid()) + "." + std::to_string(n) + ".part";
    return (path.parent_path() / name).string();
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target))
{
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        path_ = freshSibling(target_, sCounter.fetch_add(1));
        descriptor_ = open(path_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && errno != EEXIST)
            break;
    }
}

ReplacementFile::~ReplacementFile()
{
    if (descriptor_ >= 0) {
        close(descriptor_);
        unlink(path_.c_str());
    }
}

bool ReplacementFile::write(const std::string& bytes)
{
    std::size_t written = 0;
    while (valid() && written < bytes.size()) {
        ssize_t n = ::write(descriptor_, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return valid();
}

bool ReplacementFile::commit()
{
    if (!valid())
        return false;
    bool synced = fsync(descriptor_) == 0;
    bool closed = close(descriptor_) == 0;
    descriptor_ = -1;
    if (!synced || !closed || std::rename(path_.c_str(), target_.c_str()) != 0) {
        unlink(path_.c_str());
        return false;
    }
    return true;
}

}  // namespace platform::media
