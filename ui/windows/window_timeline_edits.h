// The timeline edits and reads that callers address by window: each finds the window's timeline
// (ui/windows/window_timeline.h) and does the model's work on it. Main thread.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

struct instance_STRUCT;

// Announces a change of any instance of the window's timeline (Time_Line__::Note_Change); nothing
// for null or for a window without a timeline.
void NOTIFICATION__Timeline_Instances_have_been_modified(NSWindow* window);

// ---- Instances ----

// When both windows are timeline windows with their timelines and both instances exist, the
// destination instance takes the source instance's drawing. 0.
SInt32 DRAWING__Copy_Drawing_info_between_instance(WindowRef source_window, WindowRef destination_window,
                                                   SInt32 source_row, SInt32 destination_row, SInt32 source_instance,
                                                   SInt32 destination_instance);

// The instance record of a timeline window that still exists, as Time_Line__::Get_instance_struct_Handle;
// null for any other window.
instance_STRUCT* Get_instance_struct_Handle_(WindowRef window, SInt32 row, SInt32 instance);

// Copies the values of one label onto another (XLABEL__Copy_SPECIFIC_values_from_label_to_label)
// across two timeline windows. 0; -1 when a window is no timeline window (logged) or a label is
// missing.
SInt32 Copy_XLabel_Values_from_label1_to_label2_AbsPos(WindowRef window1, SInt32 row1, SInt32 instance1,
                                                       SInt32 position1, WindowRef window2, SInt32 row2,
                                                       SInt32 instance2, SInt32 position2);

// Adds every visible label of the source instance, in visible order, to the target instance
// (text, type 1, code 0, path) and copies the source label's values onto the new one, undo state
// included. No duplicate test. -1 for a null window and, logged, for a window of another type;
// 0 otherwise (also when a window has no timeline).
SInt32 XLABEL__Append_labels_from_Instance_to_Instance_global(WindowRef source_window, SInt32 source_row,
                                                              SInt32 source_instance, WindowRef target_window,
                                                              SInt32 target_row, SInt32 target_instance);

// The free texts. Appending adds the free text of one instance to another's (" " + CR between
// them), in the same or another timeline; nothing unless both windows are timeline windows, both
// instances exist and the source has a free text.
// Copying: the destination instance's free text becomes a copy of the source's (null when the copy
// cannot be made); nothing unless both windows are timeline windows, both instances exist and the
// source has a free text. 0.
SInt32 FREE_TEXT__Copy_Free_Text_between_instances(WindowRef from_window, WindowRef to_window, SInt32 from_row,
                                                   SInt32 to_row, SInt32 from_instance, SInt32 to_instance);
// The instance's free text becomes a copy of the text (null clears it); nothing for a window that
// is not a timeline window or an instance that does not exist. 0.
SInt32 FREE_TEXT__Add_To_Instance(WindowRef window, SInt32 row, SInt32 instance, CFStringRef text);
void FREE_TEXT__Append_Free_Text_between_instances(WindowRef from_window, WindowRef to_window, SInt32 from_row,
                                                   SInt32 to_row, SInt32 from_instance, SInt32 to_instance);

// Deletes the empty labels of every timeline window, front to back.
void KQRemoveEmptyLabelsFromAllTimelines();

// ---- Timelines ----
// Calculate_reliability_index (model/timeline/time_line.h) of the two windows' timelines; -1
// unless both are timeline windows.
double Calculate_reliability_index_2_Time_Line_Windows(WindowRef window_a, SInt32 row_a, WindowRef window_b,
                                                       SInt32 row_b);

// The dictionaries of model/timeline/timeline_dictionary.h for the timeline of the window (the
// Cocoa window's when one is given, else the reference's); null off the main thread or without a
// timeline.
CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(NSWindow* window, WindowRef windowRef);
CFMutableDictionaryRef TIMELINE_DICTIONARY__Create_CONTROLS_Dictionary_from_timeline(NSWindow* window,
                                                                                    WindowRef windowRef);
CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Dictionary_for_SINGLE_ROW_in_timeline(NSWindow* window, SInt32 row);
