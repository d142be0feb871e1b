#include "objects/folder_mirror.h"

#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/dictionary.h"
#include "platform/saving/replacement_file.h"
#include "core/logging.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

struct AsyncDirectoryUpdater_XB::Shared {
    const void* mirror = nullptr;   // the object of the notifications
    std::string source;
    std::string destination;
    std::vector<std::string> prefixes;
    std::optional<FolderState> previous;
    bool updating = false;
    size_t pendingCopies = 0;
    // The update's cancel flag; read by its threads.
    std::shared_ptr<std::atomic<bool>> cancelled;
    std::mutex threadsMutex;
    std::vector<std::thread> threads;

    void run(std::function<void()> work)
    {
        std::lock_guard lock(threadsMutex);
        threads.emplace_back(std::move(work));
    }
    void joinAll()
    {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(threadsMutex);
            running.swap(threads);
        }
        for (std::thread& thread : running)
            if (thread.joinable())
                thread.join();
    }
};

namespace {

bool passesPrefixes(const std::string& path, const std::vector<std::string>& prefixes)
{
    if (prefixes.empty())
        return true;
    for (const std::string& prefix : prefixes)
        if (path.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

void post(CFStringRef name, const void* object, CFDictionaryRef info = nullptr)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(name, object, info);
}

using SharedPtr = std::shared_ptr<AsyncDirectoryUpdater_XB::Shared>;

}  // namespace

bool Scan_Folder_State(const std::string& folder, const std::vector<std::string>& prefixes, FolderState& state,
                       const std::atomic<bool>* cancelled)
{
    state.clear();
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, error), end;
    if (error) {
        XBLogWarning("Couldn't enumerate directory contents at: %s", folder.c_str());
        return false;
    }
    for (; walk != end; walk.increment(error)) {
        if (error || (cancelled && *cancelled))
            return false;
        const std::string relative = walk->path().lexically_relative(folder).string();
        if (walk->is_directory(error) || !passesPrefixes(relative, prefixes))
            continue;
        const std::optional<platform::FileAttributes> attributes = platform::fileAttributes(walk->path().string());
        if (!attributes)
            return false;
        state.emplace(relative, *attributes);
    }
    return !error;
}

std::vector<std::string> Changed_Files(const FolderState& previous, const FolderState& current)
{
    std::vector<std::string> changed;
    for (const auto& [path, attributes] : current) {
        const auto before = previous.find(path);
        if (before == previous.end() || !(before->second == attributes))
            changed.push_back(path);
    }
    return changed;
}

namespace {

std::string nameOf(const std::string& path)
{
    return fs::path(path).filename().string();
}

void endUpdate(const SharedPtr& shared)
{
    XBLogMsg(">>>>>>>>>>>>>>>>>>>> Update finished. >>>>>>>>>>>>>>>>>>>>>>>>>");
    shared->joinAll();
    shared->pendingCopies = 0;
    shared->updating = false;
    post(kFinishedUpdatingDirectoryNotification, shared->mirror);
}

// Copies the file into the destination's folder, which must exist; false when cancelled first.
bool copyFile(const std::string& source, const std::string& destination, const std::atomic<bool>& cancelled)
{
    XBLogMsg("%s: starting copy", nameOf(source).c_str());
    std::error_code error;
    const fs::path folder = fs::path(destination).parent_path();
    bool copied = !cancelled && fs::is_directory(folder, error);
    if (copied) {
        // Whole under a fresh name first: an older copy stays until the new one is complete.
        platform::saving::ReplacementFile copy((folder / fs::path(source).filename()).string());
        copied = copy.copyFrom(source) && copy.commit();
    }
    XBLogMsg("%s: finishing copy (wasSuccessful = %s)", nameOf(source).c_str(), copied ? "YES" : "NO");
    return copied;
}

void copyFinished(const SharedPtr& shared, bool copied, const std::string& source, const std::string& destination)
{
    if (copied) {
        XBLogMsg("Finished copying file: %s", nameOf(source).c_str());
        auto info = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFDictionarySetValue(info.get(), CFSTR("SourcePath"), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(source)).get());
        CFDictionarySetValue(info.get(), CFSTR("DestinationPath"),
                             CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(destination)).get());
        post(kFileWasUpdatedNotification, shared->mirror, info.get());
    }
    if (shared->pendingCopies > 0 && --shared->pendingCopies == 0)
        endUpdate(shared);
}

void beginTransfers(const SharedPtr& shared, const std::vector<std::string>& changed)
{
    XBLogMsg("Changes detected in files:");
    for (const std::string& path : changed)
        XBLogMsg("---- %s", path.c_str());
    shared->pendingCopies = changed.size();
    const std::weak_ptr<AsyncDirectoryUpdater_XB::Shared> weak = shared;
    for (const std::string& path : changed) {
        const std::string source = (fs::path(shared->source) / path).string();
        const std::string destination = (fs::path(shared->destination) / path).string();
        shared->run([weak, source, destination, cancelled = shared->cancelled] {
            const bool copied = copyFile(source, destination, *cancelled);
            dispatch_async_main([weak, copied, source, destination] {
                if (const SharedPtr alive = weak.lock())
                    copyFinished(alive, copied, source, destination);
            });
        });
    }
}

void scanFinished(const SharedPtr& shared, bool succeeded, FolderState state, std::vector<std::string> changed)
{
    if (!succeeded) {
        endUpdate(shared);
        return;
    }
    shared->previous = std::move(state);
    if (changed.empty()) {
        XBLogMsg("No changes detected.");
        endUpdate(shared);
        return;
    }
    beginTransfers(shared, changed);
}

}  // namespace

AsyncDirectoryUpdater_XB::AsyncDirectoryUpdater_XB() : shared_(std::make_shared<Shared>())
{
    shared_->mirror = this;
}

AsyncDirectoryUpdater_XB::~AsyncDirectoryUpdater_XB()
{
    if (shared_->updating) {
        XBLogWarning("AsyncDirectoryUpdater_XB is being deallocated in the middle of an update. This might cause the "
                     "program to freeze momentarily");
        f_cancelUpdate();
    }
    shared_->joinAll();
}

void AsyncDirectoryUpdater_XB::setP_sourceDirectory(const std::string& path)
{
    if (path == shared_->source)
        return;
    shared_->source = path;
    shared_->previous.reset();
}

void AsyncDirectoryUpdater_XB::setP_destinationDirectory(const std::string& path)
{
    shared_->destination = path;
}

void AsyncDirectoryUpdater_XB::setP_prefixesOfFilesToUpdate(std::vector<std::string> prefixes)
{
    shared_->prefixes = std::move(prefixes);
}

void AsyncDirectoryUpdater_XB::f_updateDirectory()
{
    if (shared_->updating) {
        XBLogWarning("Already in the middle of an update operation. Won't update again");
        return;
    }
    if (shared_->source.empty())
        return;
    XBLogMsg("<<<<<<<<<<<<<<<<< Beginning update <<<<<<<<<<<<<<<<<");
    XBLogMsg("Scanning for source directory changes...");
    shared_->updating = true;
    shared_->cancelled = std::make_shared<std::atomic<bool>>(false);
    const std::weak_ptr<Shared> weak = shared_;
    shared_->run([weak, folder = shared_->source, prefixes = shared_->prefixes,
                  previous = shared_->previous.value_or(FolderState{}), cancelled = shared_->cancelled] {
        FolderState state;
        const bool succeeded = Scan_Folder_State(folder, prefixes, state, cancelled.get()) && !*cancelled;
        std::vector<std::string> changed = succeeded ? Changed_Files(previous, state) : std::vector<std::string>{};
        dispatch_async_main([weak, succeeded, state = std::move(state), changed = std::move(changed)]() mutable {
            if (const SharedPtr alive = weak.lock())
                scanFinished(alive, succeeded, std::move(state), std::move(changed));
        });
    });
}

void AsyncDirectoryUpdater_XB::f_cancelUpdate()
{
    if (shared_->updating && shared_->cancelled)
        *shared_->cancelled = true;
}

bool AsyncDirectoryUpdater_XB::p_isUpdating() const
{
    return shared_->updating;
}
