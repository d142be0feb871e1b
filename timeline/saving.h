// Saving a timeline window to its timeline file: the save panel when the timeline has no file yet
// (or Save As is asked for), a backup of the previous version when there are unsaved changes, the
// timeline dictionary written as an XML property list, and inside a movie package an identical
// copy named with ".plist" appended. The file is written whole to a fresh name and renamed over
// the old one, so the previous version stays intact until the new one is complete. A save that
// succeeds clears the change flags, hides the extension, sets the creator and type codes and the
// permissions; one that fails keeps the flags and tells the user. Every save in the program goes
// through TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107. A timeline that opened only in part
// (opened_in_part) replaces its own file only when the user answers Yes to a question; No turns the
// save into Save As, and any completed save clears the flag. Main thread.
#pragma once

#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

#include <string>

class NSWindow;

// While g_SKIP_WHEN_COMBINING_TIMELINES is set and this is not, save requests do nothing.
extern SInt32 g_SKIP_the_SKIP;

// Saves the timeline of the window (either may be null; the reference is taken from the Cocoa
// window when null); saveAs non-zero forces the save panel. -1 when neither window exists or the
// window has no timeline; 0 otherwise (saved, cancelled, skipped, refused or failed). The fourth
// argument is not used.
SInt32 TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(NSWindow* window, WindowRef windowRef, long saveAs, bool);
SInt32 TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(NSWindow* window, WindowRef windowRef, long saveAs);
SInt32 Nav_Serv__Save_As_Dialog_TIMELINE(WindowRef windowRef, long saveAs);
// The front timeline window; -1 when there is none.
SInt32 Nav_Serv__Save_As_Dialog_TIMELINE(long saveAs);
// The former text save: only tells the user that timelines are saved in the XML format. 0.
SInt32 TIMELINE__Save_timeline_to_FILE_Multiple_Writes__pre_2011_04_12(WindowRef windowRef);

namespace timeline {

// Writes bytes whole to the POSIX path, replacing an existing file only once the new one is
// complete; false on failure, the old file untouched.
using FileWriter = bool (*)(const std::string& path, const std::string& bytes);
// Replaces the writer of timeline files (tests make writes fail); null restores the atomic one.
void setFileWriter(FileWriter writer);

}  // namespace timeline
