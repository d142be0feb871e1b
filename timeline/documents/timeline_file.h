// Opening a timeline file in either of its forms: the timeline dictionary (timeline/opening.h),
// and only when the file holds no dictionary, the legacy timeline text
// (timeline/legacy_timeline_text.h). The file is parsed whole before the timeline is touched, so a
// refused file changes nothing; a legacy text whose sections stop early opens in part and the
// timeline is marked opened_in_part (never saved over its file without asking).
//
// Result codes: 0 the timeline was read (fully or in part; also when the dictionary reader took
// it); -1 the window is no timeline window, the file cannot be opened or the dictionary reader
// refused it; -99 the file is no timeline file or cannot be closed. The user is told why.
// The timeline window stays whatever the result; closing it after a failure is the caller's task.
// Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <memory>

class NSWindow;
class Time_Line__;

// Reads the file into the (empty) timeline of the window. With options A and B both 0 a changed
// source movie is looked for after opening; C, when set, asks that a movie not found be not asked
// for.
SInt32 Open_Timeline_file___link_to_TL_window___Open_linked_source_movie(NSWindow* window, WindowRef windowRef,
                                                                         const FSRef* file, long optionA,
                                                                         long optionB, long optionC);
// The same for a classic file location, without a Cocoa window.
SInt32 Open_Timeline_file___link_to_TL_window___Open_linked_source_movie(WindowRef windowRef, const FSSpec* file,
                                                                         long optionA, long optionB, long optionC);

namespace timeline {

// Opens the file into a new timeline without a window (and so without its movie). The timeline
// when it was read, fully or in part; null when it was refused (the user has been told).
// *result, when given, receives the result code.
std::unique_ptr<Time_Line__> Open_Timeline_File(const FSRef* file, SInt32* result = nullptr);

}  // namespace timeline
