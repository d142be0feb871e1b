// The journal of files committed together (commitTogether, replacement_file.h): before the first
// rename it lists, for each target, its fresh file and its previous file held under a fresh name;
// it is removed after the last rename. A save killed in between is rolled back to the previous
// files by the next reader or save of any of the targets, so the targets change all together.
//
// - The journal is ".<first target>.<pid>.<n>.commit" in the targets' folder: a header line, then
//   per target the names of the target, its fresh file and its previous file (empty when it had
//   none), each ended by a NUL.
// - Only journals of ended processes are rolled back, and only when every name in them is a
//   plain name of the folder and every fresh name is that process's own for its target. Another
//   journal of an ended process under the target's name can only be one killed while being
//   written, before any rename: it is removed without a roll-back.
// Any thread; one save of a target at a time.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform::saving {

inline constexpr std::string_view kJournalEnding = ".commit";

// One target of a commit, by names in the journal's folder.
struct CommittedFile {
    std::string target;
    std::string fresh;
    std::string previous;   // empty: the target did not exist
};

// The bytes of a journal listing the files.
std::string journalContent(std::span<const CommittedFile> files);

// Puts back the previous file of every target whose fresh file has been renamed into place
// (removing the target where there was none), then flushes the folder.
void rollBack(const std::string& folder, std::span<const CommittedFile> files);

// Rolls back the commits of ended processes that name the target (the end of its links), from
// their journals beside it, and removes those journals with the fresh and held files they list.
void restoreInterruptedCommit(const std::string& target);

}  // namespace platform::saving
