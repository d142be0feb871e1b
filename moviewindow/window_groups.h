// Window groups: while the "Timeline" preference "Group_timeline_and_movie_windows_v2" is on, the
// source movie window of a timeline is a child window of the timeline window, so that the two move
// as one; Shift held while clicking either window takes the movie out of the group. Separating
// puts a movie window that overlaps its timeline on top of it or at its left side. Frames are
// Cocoa screen frames (y grows upwards). Main thread.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "ui/windows/window_below_toolbar.h"

// Groups (group set and the preference on; both windows visible unless force) or ungroups the
// timeline window and the source movie window of the pair that the window, of either kind,
// belongs to. -1 for no window; 0 otherwise, also when the window has no partner.
SInt32 WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(NSWindow* window, SInt32 group, SInt32 force);
SInt32 WINDOW_GROUP__Group_Timeline_and_Source_Window(WindowRef window);
// Groups every timeline window with its source movie window while the preference is on, else
// ungroups them all. 0.
SInt32 WINDOW_GROUP__Group_Timeline_and_Source_ALL_WINDOWS__1109();
SInt32 WINDOW_GROUP__UnGroup_Timeline_and_Source_Window(WindowRef window);
// For a window of a pair: its partner comes forward, then the window itself, above it. 0.
SInt32 Bring_Timeline_Source_Window_Pair_Forward(WindowRef window);
// A window chosen from the Windows menu is shown and selected, given 150 by 100 pixels when its
// content has no width, brought forward with its partner when it is a timeline or source movie
// window (the chosen one in front), and moved onto its best screen.
void Bring_Chosen_Window_Forward(WindowRef window);
// Bring_Chosen_Window_Forward of the first program window titled exactly so (case significant);
// nothing for a title no window has.
void DoMenu_Windows_Selection(CFStringRef title);

// A click in a window of either kind: Shift held, or the preference off, ungroups; else groups.
SInt32 WINDOW_GROUP__Handle_Timeline_and_Source_Movie_grouping_and_Ungrouping_for_SHIFT_Key(WindowRef window);

// The distances from the movie frame's centre to the centre it would have lying on top of the
// timeline frame (same x) and at the timeline's left side with the tops aligned. 0.
SInt32 WINDOW_GROUP__SEPARATE_Get_Distances_to_centre_of_Rect_To_the_TOP_of_thetimeline_and_to_left_hand_side_of_the_timeline(
    NSRect timeline, NSRect movie, double& top, double& side);
// Where an overlapping movie frame goes: on top of the timeline, its left edge snapped to the
// timeline's when within 50 px left of it or 20 px right of it; or, when that is nearer, against the
// timeline's left edge, the tops snapped when the movie's lies within 50 px above or 20 px below.
// Frames that do not overlap are left as they are.
void Separate_Timeline_and_Movie_Frames(const NSRect& timeline, NSRect& movie);
// For a source movie window: moves its movie window off its timeline window (given frame, when all
// four values are not 0, or its own) as above, then groups the pair again. Any other window is
// left alone. With the preference off nothing happens. 0.
SInt32 WINDOW_GROUP__SEPARATE_timeline_and_movie_and_movie_below_toolbar__1105(NSWindow* window, NSRect frame,
                                                                               SInt32 below_toolbar, SInt32 keep);

// Child windows of a timeline window, reattached in order: the play-head line window above, then
// the source movie window in its present order relative to the timeline (above when unknown).
void WINDOW_GROUPS__reorderTimelineChildWindows(NSWindow* timeline);
// Attaches each window above the window.
void WINDOW_GROUPS__addChildWindows(NSWindow* window, const std::vector<NSWindow*>& children);
// The first child window of type 7, or null.
NSWindow* KQ_get_source_child_window(NSWindow* timeline);
// 1 when b comes before a in the front-to-back window list, -1 when a comes first, 0 when either
// is missing.
SInt32 KQ_get_relative_order_number_of_source_window_to_timeline_403(NSWindow* a, NSWindow* b);
// The timeline window that a source movie window belongs to; null for any other window.
WindowRef TIMELINE__Window_of_Source_Movie_Window(WindowRef window);
// The source movie window of a timeline window, or null.
NSWindow* TIMELINE_Get_Source_Movie_NSWPtr(NSWindow* timeline);

class Time_Line__;

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
SInt32 Move_Attached_or_Time_Line_behind_Each_other(Time_Line__& timeline);
