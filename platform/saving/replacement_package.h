// Writing a package (a folder of files) whole: the new package is built in a fresh folder beside the
// target, flushed, and switched with the target by one exchange of names, so that the target is
// always the old package or the new one, whole. The old package is then removed.
//
// - The fresh folder is named ".<name>.<pid>.<n>.part"; making one first removes those of the same
//   target whose process is gone (a save that was killed, before or after the switch).
// - Files of the old package are kept in the new one by hard links (copies where the file system
//   has none), so keeping them costs no copying of their bytes.
// - Where the file system cannot exchange two names, the old package is first renamed aside
//   (".<name>.<pid>.<n>.old") and the new one renamed into place; restoreInterruptedPackage puts an
//   old package back that a killed save left aside, and every reader calls it before opening.
// - The new package takes the permissions of the old one, or the user's umask.
// - A target that is a symbolic link is saved at the end of its chain of links (link_target.h),
//   the links kept; a chain that leads to nothing or goes round fails with errno ENOENT or ELOOP.
// Any thread; one save of a target at a time.
#pragma once

#include <string>

namespace platform::saving {

class ReplacementPackage {
public:
    // Creates the fresh folder beside target (the end of its links); valid() tells whether that
    // worked, errno why not.
    explicit ReplacementPackage(std::string target);
    ~ReplacementPackage();
    ReplacementPackage(const ReplacementPackage&) = delete;
    ReplacementPackage& operator=(const ReplacementPackage&) = delete;

    bool valid() const { return valid_; }
    // The fresh folder, to be filled until the commit.
    const std::string& path() const { return path_; }

    // Writes a file of the new package (name relative to it, its folder made first) and flushes it.
    bool write(const std::string& name, const std::string& bytes);
    // Puts the file, symbolic link or folder tree at source into the new package under name.
    bool keep(const std::string& source, const std::string& name);
    // Flushes the new package's folders and switches it with the target; the old package is
    // removed. False, with the target untouched, on failure.
    bool commit();

private:
    bool folderFor(const std::string& name);
    bool flushFolders();
    bool switchIntoPlace();

    std::string target_;
    std::string path_;
    bool valid_ = false;
};

// Makes saves act as on a file system that cannot exchange two names (tests); false restores.
void refuseNameExchange(bool refused);

// Puts back a package that a killed save left aside, when the target (the end of its links) is
// missing.
void restoreInterruptedPackage(const std::string& target);

}  // namespace platform::saving
