// Telling the user that a file could not be opened or saved: each message names the file and says
// why in words, translated into the interface language. Main thread.
#pragma once

#include "core/files/file_refusals.h"
#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <span>
#include <string>

// The reason a system call on a file failed, in words ("disk full", "permission denied", ...),
// translated; the system's own text for an error without words of ours.
CFRef<CFStringRef> File_Error_Reason(int error_number);
// The same for a file error code of the toolbox (dskFulErr, afpAccessDenied, ...).
CFRef<CFStringRef> File_OSErr_Reason(OSErr code);
// "damaged: " and what is wrong with the content (English, translated here).
CFRef<CFStringRef> File_Damaged_Reason(const char* what);

// "The file 'name' could not be opened: reason."; nothing was opened.
void Tell_File_Not_Opened(const std::string& path, CFStringRef reason);
// "The document "name" could not be opened." and the document's own English text that says why,
// translated (core/files/file_refusals.h); nothing was opened.
void Tell_File_Not_Opened(const std::string& path, ConstStr255Param why);
// "The document "name" could be opened only in part." and why; what could be read is shown.
void Tell_File_Opened_In_Part(const std::string& path, ConstStr255Param why);
// The same with a sentence for each part not read (core/files/file_refusals.h); nothing when every part
// was read.
void Tell_File_Opened_In_Part(const std::string& path, std::span<const FilePartRead> parts);
// Asks whether a document opened only in part may be saved over its file: true for Yes.
bool Ask_Replace_File_Opened_In_Part(const std::string& path);
// "The file 'name' could not be saved: reason. Its previous version is unchanged.", and the log line
// of the failed save. Where path is a symbolic link that cannot be followed, or that leads into a
// folder that cannot be written, the reason told is the link's.
void Tell_File_Not_Saved(const std::string& path, CFStringRef reason);
// The same with the link's reason when a symbolic link stood in the way of the failed save of path,
// for writers that otherwise tell failures in words of their own: false, nothing told, when none did.
bool Tell_Link_Not_Followed(const std::string& path);
// A file written again and again while the user works (edit lists during a capture, a publication's
// record): its failure is told with the same text in a notice that neither waits nor takes the
// keyboard, once until a save of the same file succeeds, which closes the notice; the failure is
// logged once as well.
void Notice_File_Not_Saved(const std::string& path, CFStringRef reason);
void Notice_File_Saved(const std::string& path);
// One of the two above by a save's outcome: the failure's errno when not saved.
void Notice_File_Save_Outcome(const std::string& path, bool saved, int failure);
// Writes the data into the file at path, replacing it whole, and notices the outcome as above: true
// when written. Null data fails.
bool Write_File_Noticing_Failure(CFDataRef data, const std::string& path);
