// Watching one file for changes, through the kernel's file notices (inotify), never by reading the
// file on a schedule. The file's folder is watched too, so that a file replaced by renaming a new
// one over it (an atomic save), created after the watch began, or removed is noticed as well. The
// callback runs on the main thread once per change of the file's identity, size or modification
// time; several notices of one change give one call. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class FileWatch {
public:
    using Callback = std::function<void()>;

    // Starts watching path (which need not exist yet). Without an application nothing is watched.
    FileWatch(const std::string& path, Callback callback);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    const std::string& path() const;

private:
    struct Watcher;
    std::unique_ptr<Watcher> watcher_;
};

}  // namespace platform
