// What the standard library leaves out about files: making a file only where nothing is, a file
// of a unique name, this user's rights on an item, whether a folder is this user's private one,
// the volume an item lies on and the process's file creation mask. Any thread.
#pragma once

#include <string>

namespace platform {

// Makes an empty file at the path with the permissions given, less the umask; false (errno set)
// when anything is at the path, a link included, or the file cannot be made.
bool createNewFile(const std::string& path, unsigned permissions = 0666);
// Appends the text to the end of the file at the path, which is not made when missing; on failure
// errno says why.
enum class AppendOutcome { appended, cannotOpen, writeFailed };
AppendOutcome appendToExistingFile(const std::string& path, const std::string& text);
// Makes a folder at the path with the permissions given, less the umask; false (errno set) when
// anything is at the path or the folder cannot be made.
bool createNewFolder(const std::string& path, unsigned permissions = 0777);
// Makes a new empty file of a unique name in the folder: the prefix, six characters chosen here,
// then the suffix. Its path; empty when none could be made.
std::string createUniquelyNamedFile(const std::string& folder, const std::string& prefix, const std::string& suffix);
// Whether this user may run the file at the path.
bool isExecutableFile(const std::string& path);
// Whether the path names a folder itself (not a link) owned by this user and closed to all others.
bool isPrivateFolderOfUser(const std::string& path);
// Whether the item at the path lies on the volume of the root folder; false when it cannot be read.
bool isOnStartUpVolume(const std::string& path);
// The process's file creation mask (umask), read without changing it.
unsigned fileCreationMask();
// The size the system gives the item at the path, links followed (a folder's is its own entry's);
// 0 when it cannot be read.
unsigned long long itemSizeFollowingLinks(const std::string& path);

// Asks the system to write every buffered file to its disk, and waits until it has.
void synchronizeFileSystems();

// A scratch file: made empty in a folder under a unique name (the prefix and six characters
// chosen here) where nothing was, never through a link, open until the object goes, which removes
// it. Moving it hands the file over.
class ScratchFile {
public:
    ScratchFile(const std::string& folder, const std::string& prefix);
    ~ScratchFile();
    ScratchFile(ScratchFile&& other) noexcept;
    ScratchFile& operator=(ScratchFile&&) = delete;

    bool valid() const { return descriptor_ >= 0; }
    const std::string& path() const { return path_; }
    // The errno of the last failure: of making the file, or of writing it.
    int error() const { return error_; }
    // Makes the bytes the whole content and waits until they are on the disk; false on failure.
    bool writeSynchronised(const std::string& bytes);

private:
    std::string path_;
    int descriptor_ = -1;
    int error_ = 0;
};

}  // namespace platform
