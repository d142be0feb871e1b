// How the rest of the program reaches the matrix windows: recounts after timeline edits (coalesced
// per matrix), row renames, the timeline list, the time range bar, the timeline link test and
// finished exports. A matrix window is a window of type 142 whose object is its MATRIX__View;
// the window list is walked front to back. Main thread only: off it the calls write "Function
// is not thread safe!" to the diagnostic console and do nothing (false where a result is due).
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class MATRIX__View;
class Time_Line__;

// Asks the matrix of the window for a recount (see MATRIX__View::update_quick); ignored for a
// window that is not a live matrix window.
void MATRIX__update_quick(WindowRef window);
// Every matrix recounts from a snapshot that reads every row of its timeline again.
void MATRIX__quickly_update_all_windows();
// The idle pass: when g_REDRAW_matrix_windows (model/timeline/live_matrix_flags.h) is set, clears
// it and, with screen updates held, every matrix window recounts (MATRIX__update_quick) and
// pending events are handled. 0.
SInt32 MATRIX__Redraw_all_Matrices_if_necessary();
// The matrices follow their timelines' changes ("timeline_modified", timeline/timeline_change.h):
// a change of named rows' instances recounts the matrices of the timeline from those rows (they
// are marked changed); a change of any row's instances reads every row again; added, removed or
// renamed rows and dragged tab-strip markers recount them as MATRIX__timeline_changed (a renamed
// row is renamed in the matrices first); renamed labels of instances are renamed in the matrices'
// columns before they recount; a grown time axis adjusts the live code matrices. Every matrix
// rebuilds its timeline menu on "timeline_changed" and reads every row again on
// "timelines_reread". Once per process (later calls do nothing).
void MATRIX__observe_timeline_changes();
// Redraws every matrix of the timeline window's timeline.
void MATRIX__update_time(WindowRef timeline_window);
// Renames the row (by its unique id, else by its old name) in every matrix of the timeline; a null
// window means the front timeline window. Nothing is recounted.
void MATRIX__update_row_name(WindowRef timeline_window, CFStringRef old_name, CFStringRef new_name,
                             ConstStr255Param row_unique_ID);
// Posts "timeline_changed", on which every matrix window rebuilds its timeline menu.
void MATRIX__timelines_changed();
// Every matrix of the timeline (null: the front timeline window) recounts and is refreshed.
void MATRIX__timeline_changed(WindowRef timeline_window);
// The timeline of the window was saved under a new name (its window's title changed from
// former_title): every matrix of the timeline names it anew in its link line and timeline menu, and
// a matrix still named after the timeline's former name, never saved under a name of its own,
// takes the new one.
void MATRIX__timeline_renamed(WindowRef timeline_window, CFStringRef former_title);
// Whether the matrix of the window is linked to the timeline.
bool MATRIX__is_Timeline(WindowRef window, Time_Line__* timeline);
// The time range of the window's matrix.
bool MATRIX__get_selected_times(WindowRef window, double& start, double& end);
// The export queue finished the exports of the page at path: the page written meanwhile as
// "name(--temp--).ext" takes its place in one rename, so that neither file is lost on the way, and
// every matrix hears of it.
void MATRIX__start_export_if_path(CFStringRef path);
// The timeline window whose timeline has that unique number; null when none.
WindowRef Get_WindowPtr_from_ID(SInt32 number);
// A new file URL: the path without its extension, the postfix (none for null), a point and the
// extension. The caller releases it; null for a null URL or extension.
CFURLRef create_url_filename_postfix(CFURLRef url, CFStringRef postfix, CFStringRef extension);
