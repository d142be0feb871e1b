// Writing the legacy timeline text: the layout that Read_Legacy_Timeline_Text reads, from a
// Legacy_Timeline_Text gathered from a timeline. Version 10 with the information block, or the
// older layout (version 8, no block). Main thread.
#pragma once

#include "core/text/text_file_primitives.h"
#include "timeline/documents/legacy_timeline_text.h"

class Time_Line__;

// The newest version and the version of the older layout.
inline constexpr double kLegacyTimelineOlderVersion = 8;

// What the timeline holds, as the legacy text keeps it: live instances with their visible labels,
// paths and free texts, the identifiers of deleted ones, the rows' names, colours and identifiers,
// the note and the view settings. The timeline's identifier is made first when it is short.
Legacy_Timeline_Text Legacy_Timeline_Text_of_Time_Line(Time_Line__& timeline);

// Writes the text at the file's position: "QuillMatch" and version 10 (8 with olderLayout, which
// leaves out the information block), then every item of that version. 0 or the last write's error.
[[nodiscard]] OSErr Write_Legacy_Timeline_Text(FSIORefNum file, const Legacy_Timeline_Text& text, bool olderLayout);

// The timeline to the file in the legacy layout; its save count goes up by one first.
[[nodiscard]] OSErr Save_Time_Line_Window_Data_In_File(Time_Line__& timeline, FSIORefNum file, bool olderLayout = false);

// "Save timeline as version 5.4": the front timeline written over its own file in the older layout
// (version 8), whole or not at all, its type code 'TIM1'. While auto-save is on the user is told
// "Please turn off auto save in the preferences." and nothing is written (kSavedRefusedWhileAutoSaving);
// a timeline never saved is told "Save the timeline first.". 0 written, -1 not.
constexpr SInt32 kSavedRefusedWhileAutoSaving = -2;
SInt32 Save_Timeline_as_version_5_4();
