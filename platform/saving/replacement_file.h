// Writing a file whole: the new content goes to a fresh file beside the target, and only a
// complete, synchronised file is renamed over the target, so the old file stays intact until its
// successor is safely written. An uncommitted file is removed.
//
// - Fresh files are named ".<name>.<pid>.<n>.part". Making one first removes the files of that
//   pattern beside the same target whose process is gone (left by a save that was killed), unless
//   its maker has cleared the folder of them already (removeStaleReplacements), as one that writes
//   many files into a folder does once per run.
// - A file that replaces another takes the permissions of the file it replaces; a new file is
//   created with the user's umask, or with the permissions of the file it copies (copyFrom).
// - commitTogether replaces several targets of one folder as one: all of them, or none, also when
//   the save is killed (commit_journal.h).
// - A commit flushes the file before the rename and the folder after it; each step of a save is
//   numbered for tests (save_steps.h).
// - A target that does not exist yet has no content to keep: commit(Durability::newFileFlushedLater)
//   renames such a file into place at once and synchronises it and its folder on a background
//   thread; a target that exists is still synchronised before the rename.
// - A target that is a symbolic link is saved at the end of its chain of links (link_target.h),
//   the links kept; a chain that leads to nothing or goes round fails with errno ENOENT or ELOOP.
// Any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform::saving {

// Whether making a fresh file first removes the stale ones of its target.
enum class StaleReplacements { removedFirst, clearedByCaller };

// When a commit waits for the disk: always before the rename, or, for a target that does not
// exist yet, after it on a background thread.
enum class Durability { syncedBeforeRename, newFileFlushedLater };

class ReplacementFile {
public:
    // Creates the fresh file in the folder of the target (of the file that it links to), first
    // rolling back a commit of the target that a kill interrupted (unless the caller cleared the
    // folder); valid() tells whether that worked, errno why not.
    explicit ReplacementFile(std::string target, StaleReplacements stale = StaleReplacements::removedFirst);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool valid() const { return descriptor_ >= 0; }
    const std::string& path() const { return path_; }
    // The file replaced: the end of the target's links.
    const std::string& target() const { return target_; }

    // Writes all bytes at the current position; false on any failure.
    bool write(std::string_view bytes);
    // Writes all bytes at the offset, leaving the current position; false on any failure.
    bool writeAt(std::uint64_t offset, std::string_view bytes);
    // Writes the whole content of the file at source, and gives the fresh file that file's
    // permissions; false on any failure.
    bool copyFrom(const std::string& source);
    // Gives the fresh file the permissions 0600, kept at the commit whatever the target had. Call
    // it before writing; false on failure.
    bool restrictToOwner();
    // Synchronises the file and renames it over the target; false (target untouched) on failure.
    bool commit(Durability durability = Durability::syncedBeforeRename);
    // Makes the fresh file a hard link to source, or a copy where the file system has no links,
    // and closes it; false on failure. Uncommitted, it is removed with this object.
    bool hold(const std::string& source);

private:
    friend bool commitTogether(std::span<ReplacementFile* const> files);
    friend bool moveFileKeepingTarget(const std::string& source, const std::string& target);
    // Synchronises (unless told not to) and closes the file, with the permissions of the target it
    // replaces.
    bool finish(bool synchronised = true);
    bool rename();

    std::string target_;
    std::string path_;
    int descriptor_ = -1;
    bool finished_ = false;
    bool ownerOnly_ = false;
};

// Commits every file, or none: each is written out before any is renamed, and should a rename fail
// the targets already replaced get their previous file back (held under a fresh name meanwhile);
// a journal beside them lets the next reader or save do the same after a kill. The targets are in
// one folder (else nothing is done). True when every target was replaced; false when none was.
bool commitTogether(std::span<ReplacementFile* const> files);

// Moves the file at source to target (the end of its links), replacing what is there: a rename, or across file systems a
// whole copy renamed over the target (replacement_file semantics) and then the source removed.
// False (errno set) on failure, the target then untouched and the source kept.
bool moveFileReplacing(const std::string& source, const std::string& target);

// Moves the file at source to target only while no file has that name: a rename that never replaces,
// or across file systems a whole copy given that name the same way and then the source removed.
// False (errno set, EEXIST when the name is taken) on failure, the source then kept and no file
// left at target.
bool moveFileKeepingTarget(const std::string& source, const std::string& target);

// Waits until every background synchronisation queued so far is done.
void waitForBackgroundFlushes();

// Removes the fresh files ".<name>.<pid>.<n>.part" in the folder whose process is gone; with an
// empty name, those of every name. Other files, and those of live processes, stay.
void removeStaleReplacements(const std::string& folder, const std::string& name);

// Removes the fresh files ".<name>.<process>.<n>.part" in the folder that the one process made
// (another process ended or killed, whether or not it has been reaped yet); never ours.
void removeReplacementsOfProcess(const std::string& folder, const std::string& name, pid_t process);

}  // namespace platform::saving
