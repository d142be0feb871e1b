// Opening a timeline from its dictionary: a timeline file that holds the timeline dictionary as a
// property list is read into the (empty) timeline of a timeline window, or into a timeline without
// a window. The model reads what the timeline keeps (model/timeline/timeline_reading.h); here the
// file reference and the window's title, place, labels tree sheet and drawing layer are added, and
// the source movie is looked for and attached when there is a window.
//
// - The file is parsed whole and checked against the model's bounds before the timeline is touched:
//   a file that is refused changes nothing. A file that is no property-list dictionary is left
//   to the reader of the older text form.
// - Values of the wrong type count as missing. Only local file URLs are kept as paths.
// - After a reading the timeline is not marked changed, whatever the loading did.
// Main thread.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/toolbox/files.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/timeline_dictionary.h"
#include "model/timeline/timeline_reading.h"

#include <string>

class NSWindow;
class Time_Line__;

// Reads the timeline file into the timeline of the window. 1 when the file was a dictionary and
// has been applied (also when the window is no timeline window: "This is not a Timeline window."),
// else 0; with 0, refused says that the file must not be read any other way (no timeline object,
// a transform selector of 6 or more, a file beyond the bounds, an instance at or after the
// deleted-instance time; the user is told). No file at the
// reference: 0, refused untouched. A movie that the searches do not find is told to the user, who
// may locate it (the timeline is then changed), unless optionC is set or timelines are being
// combined. Options A and B are not used.
SInt32 TIMELINE_Open_Timeline_file___link_to_TL_window___Open_linked_source_movie__using_DICTIONARY__1104(
    NSWindow* window, WindowRef windowRef, const FSRef* file, long optionA, long optionB, long optionC,
    SInt32& refused);

// Adds every row of the dictionary's "rows" array. 0, also for a null dictionary or a window that
// is no timeline window (nothing happens then). The timeline form serves timelines without a window.
// The timeline form is in model/timeline/timeline_reading.h.
SInt32 TIMELINE_DICTIONARY__Add_Row_and_instance_data_to_timeline(NSWindow* window, WindowRef windowRef,
                                                                  CFDictionaryRef dictionary);
// Adds the rows of "labels_tree" to the timeline's labels tree sheet when it has one. 0.
SInt32 TIMELINE_DICTIONARY__Add_LABELS_TREE(NSWindow* window, WindowRef windowRef, CFDictionaryRef dictionary);
// Restores "controls": control states, instance-notes lines (at least 1), time offset and display
// flags, merge mode (1 to 4, else 1) and the four tab-strip markers. 0.
SInt32 TIMELINE_DICTIONARY__Set_Controls(NSWindow* window, WindowRef windowRef, CFDictionaryRef dictionary);
// Points the timeline's file reference at the file and titles the window (the package's name when
// the file lies in a movie package, else the file's name, without extension).
void KQ_Timeline_Open_Fill_In___File_Reference___and_set_window_title_41017(NSWindow* window, const FSRef* file);
// 0, or -1 when the window has no timeline. The movie view it would wake is not built: nothing
// else happens.
SInt32 TIMELINE_Open_Timeline_file___update_movie_to_avoid_it_showing_black(NSWindow* window);

namespace timeline {

// Points the timeline's file reference (and file_ref, file_spec) at the file and titles its window
// when it has one.
void Fill_In_File_Reference(Time_Line__& timeline, const FSRef* file);
// Titles the timeline's window, when it has one, for the file: the package's name when the file
// lies in a movie package, else the file's name, without extension.
void Set_Window_Title_for_File(Time_Line__& timeline, const FSRef* file);

// Applies a dictionary to a timeline without rows, as the file reader does, without a window and
// without a movie search. 1 applied; 0 refused (selector of 6 or more, bounds, late instances;
// the user is told). Handed over with its only reference, the dictionary is freed row by row
// while the rows are built. A refusal names the file at path when there is one.
SInt32 Apply_Timeline_Dictionary(Time_Line__& timeline, CFDictionaryRef dictionary);
SInt32 Apply_Timeline_Dictionary(Time_Line__& timeline, CFRef<CFDictionaryRef> dictionary,
                                 const std::string& path = {});

}  // namespace timeline
