// How the live code matrices follow the timelines: every timeline edit flags them for a recount
// that the idle step carries out one window at a time, front to back; creation from a timeline, a
// legacy code window or a matrix organiser; relinking to a recording timeline; the time markers
// kept while a capture lengthens the timeline. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The signal code that asks for the rows to be rebuilt.
inline constexpr SInt32 kLiveCodeMatrixRelink = 1234;

// Some live code matrix is flagged for a recount.
extern SInt32 g__a_Live_Code_Matrix_or_matrix_Organizer_Needs_Updating;

// Flags every live code matrix for a recount (code 1234: with its rows rebuilt) and schedules the
// idle step. Counts nothing itself.
void SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(SInt32 code);
// The live code matrices follow every "timeline_modified" notice. Once per process.
void LIVE_CODE_MATRIX__observe_timeline_changes();
// 1 when a live code matrix is flagged.
SInt32 Does_Any_Live_Code_Matrix_need_updating();
// Recounts and redraws the front flagged live code matrix. 0.
SInt32 Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
// Every live code matrix is linked to the timeline window and rebuilds its rows. 0, or -1 when
// the window is not a timeline.
SInt32 Relink_All_Live_Code_Input_Windows_To_this_Timeline(WindowRef timeline_window);
// Keeps the time markers of the live code matrices of the timeline at the same times while a
// capture lengthens it: a marker at the end keeps following the end.
void DYNAMIC_LIVE_code_matrix__Adjust__marker_proportions__for_ALL_Live_Code_Matrices_LINKED_to_Timeline(
    WindowRef timeline_window, double old_length, double new_length);
// 1 when a live code matrix was made from the organiser window.
SInt32 Is_there_a_Live_Code_Matrix_Window_Already_Created_for_this_Code_matrix_Organizer(WindowRef organiser);
// Whether the organiser window can give a code matrix its columns: it has active rows and a
// linked timeline window with rows, which timeline_window receives. False after the message that
// says what is missing.
bool Organiser_Can_Make_Code_Matrix(WindowRef organiser_window, WindowRef& timeline_window);
// A live code matrix made from the source window (kind 1 organiser, 2 legacy code window,
// 3 timeline) and shown; null when none was made (after a message).
WindowRef Create_Live_Code_Matrix(WindowRef source_window, SInt32 kind);
