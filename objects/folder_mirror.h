// A folder mirror: each update copies, in the background, every file of the source folder that is
// new or changed since the last successful scan into the same place under the destination folder,
// optionally only files whose path relative to the source begins with one of the prefixes. A file
// counts as changed when its creation time, modification time, size or file number changed.
//
// Posted on the main thread with the mirror as object: "FileWasUpdatedNotification_XB" after each
// file copied (user information "SourcePath" and "DestinationPath"), and
// "FinishedUpdatingDirectoryNotification_XB" at the end of every update. Failures go to the
// developer log only. The mirror is used on the main thread; scans and copies run on threads of
// their own and hand their results to the main thread.
#pragma once

#include "platform/appkit/services/file_attributes.h"
#include "platform/cf/string.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline const CFStringRef kFileWasUpdatedNotification = CFSTR("FileWasUpdatedNotification_XB");
inline const CFStringRef kFinishedUpdatingDirectoryNotification = CFSTR("FinishedUpdatingDirectoryNotification_XB");

// A folder's files by relative path, with their attributes.
using FolderState = std::map<std::string, platform::FileAttributes>;

// Scans the folder (subfolders included) for the files (not the folders) whose relative path begins with one of the
// prefixes (none: every file). False when the folder cannot be walked, a file's attributes cannot
// be read, or cancelled is set.
bool Scan_Folder_State(const std::string& folder, const std::vector<std::string>& prefixes, FolderState& state,
                       const std::atomic<bool>* cancelled = nullptr);
// The paths of current whose attributes differ from previous (or that previous lacks), in order.
std::vector<std::string> Changed_Files(const FolderState& previous, const FolderState& current);

class AsyncDirectoryUpdater_XB {
public:
    AsyncDirectoryUpdater_XB();
    // During an update: logs a warning, cancels it and waits for its threads.
    ~AsyncDirectoryUpdater_XB();
    AsyncDirectoryUpdater_XB(const AsyncDirectoryUpdater_XB&) = delete;
    AsyncDirectoryUpdater_XB& operator=(const AsyncDirectoryUpdater_XB&) = delete;

    // A different source forgets the remembered state: the next update copies every file.
    void setP_sourceDirectory(const std::string& path);
    void setP_destinationDirectory(const std::string& path);
    void setP_prefixesOfFilesToUpdate(std::vector<std::string> prefixes);

    // Starts an update; while one runs, only logs a warning.
    void f_updateDirectory();
    void f_cancelUpdate();
    bool p_isUpdating() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
