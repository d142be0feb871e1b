// Files written whole beside their target and renamed over it.
#include "platform/saving/replacement_file.h"

#include "platform/saving/commit_journal.h"
#include "platform/saving/link_target.h"
#include "platform/saving/save_steps.h"
#include "platform/saving/sibling_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace platform::saving {

namespace {

namespace fs = std::filesystem;

// Renames source to target unless a file has that name; where the file system has no such rename,
// a hard link and the source's removal do the same. False (errno set) on failure.
bool renameKeepingTarget(const std::string& source, const std::string& target)
{
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL || link(source.c_str(), target.c_str()) != 0)
        return false;
    unlink(source.c_str());
    return true;
}

// The permission bits of the regular file at path, or -1.
int permissionsOf(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<int>(status.st_mode & 07777);
}

std::string nameOf(const std::string& path)
{
    return fs::path(path).filename().string();
}

// Writes all bytes at the offset, or at the current position when it is negative.
bool writeAll(int descriptor, std::string_view bytes, off_t offset)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const std::size_t left = bytes.size() - written;
        const ssize_t n = offset < 0 ? ::write(descriptor, bytes.data() + written, left)
                                     : pwrite(descriptor, bytes.data() + written, left, offset + static_cast<off_t>(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes a new file at path and flushes it with its folder.
bool writeNewFile(const std::string& path, std::string_view bytes)
{
    const int descriptor = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    const bool written = writeAll(descriptor, bytes, -1) && fsync(descriptor) == 0;
    return close(descriptor) == 0 && written && synchroniseParent(path);
}

bool copyContent(int from, int to)
{
    for (;;) {
        const ssize_t n = copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (n == 0)
            return true;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return false;
        break;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!writeAll(to, std::string_view(buffer, static_cast<std::size_t>(n)), -1))
            return false;
    }
}

// Files renamed into place unsynchronised, synchronised with their folders by one worker thread,
// in order. Never destroyed: the worker may still wait on it while the process exits.
class BackgroundFlushes {
public:
    static BackgroundFlushes& shared()
    {
        static BackgroundFlushes* const flushes = new BackgroundFlushes;
        return *flushes;
    }

    void add(std::string path)
    {
        const std::lock_guard lock(mutex_);
        queued_.push_back(std::move(path));
        ++added_;
        if (!started_) {
            started_ = true;
            std::thread([this] { run(); }).detach();
        }
        changed_.notify_all();
    }

    void waitForAll()
    {
        std::unique_lock lock(mutex_);
        const unsigned long long target = added_;
        changed_.wait(lock, [&] { return done_ >= target; });
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return !queued_.empty(); });
            std::vector<std::string> paths(queued_.begin(), queued_.end());
            queued_.clear();
            lock.unlock();
            std::vector<std::string> folders;
            for (const std::string& path : paths) {
                synchronise(path, false);
                std::string folder = fs::path(path).parent_path().string();
                if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                    folders.push_back(std::move(folder));
            }
            for (const std::string& folder : folders)
                synchronise(folder, true);
            lock.lock();
            done_ += paths.size();
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queued_;
    unsigned long long added_ = 0;
    unsigned long long done_ = 0;
    bool started_ = false;
};

}  // namespace

bool moveFileReplacing(const std::string& source, const std::string& to)
{
    const LinkTarget followed = followLinks(to);
    if (followed.error != 0) {
        errno = followed.error;
        return false;
    }
    const std::string& target = followed.path;
    if (std::rename(source.c_str(), target.c_str()) == 0) {
        synchroniseParent(target);
        return true;
    }
    if (errno != EXDEV)
        return false;
    ReplacementFile copy(target);
    if (!copy.copyFrom(source) || !copy.commit())
        return false;
    unlink(source.c_str());
    return true;
}

bool moveFileKeepingTarget(const std::string& source, const std::string& target)
{
    if (renameKeepingTarget(source, target)) {
        synchroniseParent(target);
        return true;
    }
    if (errno != EXDEV)
        return false;
    ReplacementFile copy(target);
    if (!copy.copyFrom(source) || !copy.finish() || !renameKeepingTarget(copy.path_, target))
        return false;
    copy.finished_ = false;
    saveStep();
    synchroniseParent(target);
    unlink(source.c_str());
    return true;
}

void waitForBackgroundFlushes()
{
    BackgroundFlushes::shared().waitForAll();
}

ReplacementFile::ReplacementFile(std::string target, StaleReplacements stale) : target_(std::move(target))
{
    const LinkTarget followed = followLinks(target_);
    target_ = followed.path;
    const fs::path path(target_);
    if (stale == StaleReplacements::removedFirst) {
        restoreInterruptedCommit(target_);
        removeStaleReplacements(path.parent_path().string(), path.filename().string());
    }
    if (followed.error != 0) {
        errno = followed.error;
        return;
    }
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        path_ = freshSibling(target_);
        descriptor_ = open(path_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && errno != EEXIST)
            break;
    }
    if (valid())
        saveStep();
}

ReplacementFile::~ReplacementFile()
{
    if (descriptor_ >= 0)
        close(descriptor_);
    if (descriptor_ >= 0 || finished_)
        unlink(path_.c_str());
}

bool ReplacementFile::write(std::string_view bytes)
{
    if (!valid() || !writeAll(descriptor_, bytes, -1))
        return false;
    saveStep();
    return true;
}

bool ReplacementFile::writeAt(std::uint64_t offset, std::string_view bytes)
{
    if (!valid() || !writeAll(descriptor_, bytes, static_cast<off_t>(offset)))
        return false;
    saveStep();
    return true;
}

bool ReplacementFile::copyFrom(const std::string& source)
{
    if (!valid())
        return false;
    const int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return false;
    struct stat status;
    const bool copied = fstat(from, &status) == 0 && S_ISREG(status.st_mode) && copyContent(from, descriptor_) &&
                        fchmod(descriptor_, status.st_mode & 07777) == 0;
    close(from);
    return copied;
}

bool ReplacementFile::restrictToOwner()
{
    if (!valid() || fchmod(descriptor_, 0600) != 0)
        return false;
    ownerOnly_ = true;
    return true;
}

bool ReplacementFile::finish(bool synchronised)
{
    if (!valid())
        return false;
    const int replaced = ownerOnly_ ? -1 : permissionsOf(target_);
    const bool kept = replaced < 0 || fchmod(descriptor_, static_cast<mode_t>(replaced)) == 0;
    const bool synced = !synchronised || fsync(descriptor_) == 0;
    const bool closed = close(descriptor_) == 0;
    descriptor_ = -1;
    finished_ = true;
    saveStep();
    return kept && synced && closed;
}

bool ReplacementFile::rename()
{
    if (!finished_ || std::rename(path_.c_str(), target_.c_str()) != 0)
        return false;
    finished_ = false;
    saveStep();
    return true;
}

bool ReplacementFile::commit(Durability durability)
{
    const bool flushedLater = durability == Durability::newFileFlushedLater && !nameTaken(target_);
    if (!finish(!flushedLater) || !rename())
        return false;
    if (flushedLater)
        BackgroundFlushes::shared().add(target_);
    else
        synchroniseParent(target_);
    return true;
}

bool ReplacementFile::hold(const std::string& source)
{
    if (!valid())
        return false;
    const std::string linked = freshSibling(target_);
    if (link(source.c_str(), linked.c_str()) == 0) {
        if (std::rename(linked.c_str(), path_.c_str()) == 0) {
            close(descriptor_);
            descriptor_ = -1;
            finished_ = true;
            saveStep();
            return true;
        }
        unlink(linked.c_str());
    }
    return copyFrom(source) && finish();
}

bool commitTogether(std::span<ReplacementFile* const> files)
{
    if (files.size() <= 1)
        return files.empty() || files.front()->commit();
    const std::string folder = fs::path(files.front()->target()).parent_path().string();
    for (ReplacementFile* file : files) {
        if (fs::path(file->target()).parent_path() != folder || !file->finish())
            return false;
    }
    // The previous file of each target, held under a fresh name until the journal is gone.
    std::vector<std::unique_ptr<ReplacementFile>> held;
    std::vector<CommittedFile> listed;
    for (ReplacementFile* file : files) {
        const std::string& target = file->target();
        auto& previous = held.emplace_back();
        if (permissionsOf(target) >= 0) {
            previous = std::make_unique<ReplacementFile>(target, StaleReplacements::clearedByCaller);
            if (!previous->hold(target))
                return false;
        }
        listed.push_back({nameOf(target), nameOf(file->path()), previous ? nameOf(previous->path()) : std::string()});
    }
    const std::string journal = freshSibling(files.front()->target(), kJournalEnding);
    if (!writeNewFile(journal, journalContent(listed))) {
        unlink(journal.c_str());
        return false;
    }
    saveStep();
    bool renamed = true;
    for (ReplacementFile* file : files)
        renamed = renamed && file->rename();
    if (renamed)
        synchronise(folder, true);
    else
        rollBack(folder, listed);
    unlink(journal.c_str());
    synchronise(folder, true);
    saveStep();
    return renamed;
}

namespace {

// Removes the fresh files of the target's name (of every name when empty) in the folder whose
// process id the filter accepts.
template <typename Filter>
void removeReplacements(const std::string& folder, const std::string& name, Filter ofProcess)
{
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string file = item.path().filename().string();
        std::string_view owner;
        const pid_t pid = ownerOf(file, kFreshEnding, owner);
        if (pid == 0 || (!name.empty() && owner != name) || !item.is_regular_file(error) || item.is_symlink(error))
            continue;
        if (ofProcess(pid))
            fs::remove(item.path(), error);
    }
}

}  // namespace

void removeStaleReplacements(const std::string& folder, const std::string& name)
{
    removeReplacements(folder, name, processGone);
}

void removeReplacementsOfProcess(const std::string& folder, const std::string& name, pid_t process)
{
    if (process > 0 && process != getpid())
        removeReplacements(folder, name, [process](pid_t pid) { return pid == process; });
}

}  // namespace platform::saving
