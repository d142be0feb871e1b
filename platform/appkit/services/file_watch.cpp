#include "platform/appkit/services/file_watch.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileSystemWatcher>

#include <sys/stat.h>

#include <filesystem>
#include <tuple>

namespace platform {

namespace {

// What tells one state of the file from the next; all zero while it does not exist.
using Signature = std::tuple<dev_t, ino_t, off_t, long long, long long>;

Signature signatureOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, status.st_size, static_cast<long long>(status.st_mtim.tv_sec),
            static_cast<long long>(status.st_mtim.tv_nsec)};
}

}  // namespace

struct FileWatch::Watcher {
    std::string path;
    Callback callback;
    Signature seen;
    std::unique_ptr<QFileSystemWatcher> system;

    // Watches the file again after a rename put a new one in its place, and reports a change.
    void check()
    {
        const QString file = QString::fromStdString(path);
        if (!system->files().contains(file) && std::filesystem::exists(path))
            system->addPath(file);
        const Signature now = signatureOf(path);
        if (now == seen)
            return;
        seen = now;
        if (callback)
            callback();
    }
};

FileWatch::FileWatch(const std::string& path, Callback callback) : watcher_(std::make_unique<Watcher>())
{
    watcher_->path = path;
    watcher_->callback = std::move(callback);
    watcher_->seen = signatureOf(path);
    if (!QCoreApplication::instance())
        return;
    watcher_->system = std::make_unique<QFileSystemWatcher>();
    const std::string folder = std::filesystem::path(path).parent_path().string();
    watcher_->system->addPath(QString::fromStdString(folder.empty() ? "." : folder));
    if (std::filesystem::exists(path))
        watcher_->system->addPath(QString::fromStdString(path));
    Watcher* watcher = watcher_.get();
    QObject::connect(watcher->system.get(), &QFileSystemWatcher::fileChanged, [watcher] { watcher->check(); });
    QObject::connect(watcher->system.get(), &QFileSystemWatcher::directoryChanged, [watcher] { watcher->check(); });
}

FileWatch::~FileWatch() = default;

const std::string& FileWatch::path() const
{
    return watcher_->path;
}

}  // namespace platform
