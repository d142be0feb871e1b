// Saving a timeline window to its timeline file: the save panel when the timeline has no file yet
// (or Save As is asked for), a backup of the previous version when there are unsaved changes, the
// timeline dictionary written as an XML property list, and inside a movie package an identical copy
// named with ".plist" appended. The file (and the copy) is written whole to a fresh name and
// renamed over the old one only when complete (platform/saving/replacement_file.h): the file and its
// copy change together or not at all. A timeline that would make a file the reader refuses (larger
// than a property list may be, or beyond the opening bounds) is not saved: the user is told, and
// nothing is written. A save that succeeds clears the change flags, hides the extension and sets
// the creator and type codes; a new file gets the permissions the umask allows, a replaced file
// keeps its own. A save that fails keeps the flags, stops a quit in progress and tells the user.
// Every save in the program goes through TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107. A timeline
// that opened only in part (opened_in_part) replaces its own file only when the user answers Yes to
// a question; No turns the save into Save As, and any completed save clears the flag. Main thread.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/dictionary.h"
#include "platform/saving/replacement_file.h"
#include "platform/toolbox/files.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class NSWindow;
class Time_Line__;

// While g_SKIP_WHEN_COMBINING_TIMELINES is set and this is not, save requests do nothing.
extern SInt32 g_SKIP_the_SKIP;

// Saves the timeline of the window (either may be null; the reference is taken from the Cocoa
// window when null; a source movie window stands for its timeline's); saveAs non-zero forces the save panel. -1 when neither window exists or the
// window has no timeline; 0 otherwise (saved, cancelled, skipped, refused or failed). The fourth
// argument is not used.
SInt32 TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(NSWindow* window, WindowRef windowRef, long saveAs, bool);
SInt32 TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(NSWindow* window, WindowRef windowRef, long saveAs);
SInt32 Nav_Serv__Save_As_Dialog_TIMELINE(WindowRef windowRef, long saveAs);
// The plain save (no save panel) of the window's timeline, which writes its file in the XML
// property-list form. As Nav_Serv__Save_As_Dialog_TIMELINE.
SInt32 KQSaveTimelineInPlistFormat(WindowRef windowRef);
// Writes the program's creator code (whatever creator is given) and the type code on the file. 0.
SInt32 Reset_File_Creator_and_Type(const FSRef* file, OSType creator, OSType type);
// The timeline's file becomes the file at path (it may not exist yet); the next save writes there
// without the save panel.
void TIMELINE__Set_File_Path(Time_Line__& timeline, const std::string& path);
// The front timeline window; -1 when there is none.
SInt32 Nav_Serv__Save_As_Dialog_TIMELINE(long saveAs);
// The former text save: only tells the user that timelines are saved in the XML format. 0.
SInt32 TIMELINE__Save_timeline_to_FILE_Multiple_Writes__pre_2011_04_12(WindowRef windowRef);

namespace timeline {

// How writing a timeline's files ended.
enum class TimelineWrite {
    written,          // every target replaced
    tooLarge,         // the file would not open again: nothing replaced
    contentInvalid,   // the dictionary holds what cannot be written: nothing replaced
    failed,           // a file could not be written or put in place: nothing replaced
};

// Writes the save's dictionary as an XML property list into a fresh file for each target, block by
// block (the text is never held whole), and replaces the targets together (all or none) once every
// file is written whole; beforeCommit runs just before. Refuses a file that would not open again:
// larger than the largest timeline file, or holding more than the opening bounds.
TimelineWrite Write_Timeline_Files(CFDictionaryRef dictionary, const std::vector<std::string>& targets,
                                   const std::function<void()>& beforeCommit = {});

// Writes the next block of the text into the fresh file that is to replace one target; false on failure.
using FileWriter = bool (*)(platform::saving::ReplacementFile& file, std::string_view bytes);
// Replaces the writer of timeline files (tests make writes fail); null restores the plain one.
void setFileWriter(FileWriter writer);
// Sets the largest timeline file a save writes (tests make it small); 0 restores the largest that
// the property-list reader reads.
void setLargestTimelineFile(CFIndex bytes);

}  // namespace timeline
