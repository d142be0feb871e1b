// The coding modes of legacy code windows: code, label, edit and capture coding, started for one
// window or for all of them, and the closing of a window with the save question.
// - Every mode start drops the hidden buttons for good and leaves no button down or selected and no
//   labels stored on buttons; edit mode first releases the down buttons, making their instances,
//   label mode drops them without instances.
// Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"

// Code mode for one window: with keep set, a window in label or capture coding mode keeps it; a
// window in edit mode always becomes code. 0.
SInt32 KQCodeModeStartCodeModeCW1(Code_Input_class__& window, SInt32 keep);
// Code mode for every legacy window, then the front timeline's movie starts (not in full-screen
// coding). While a recording runs without the Capture preference "allow_coding" it only says so.
// 0.
SInt32 CODING_MODE__Start_CODE_Mode_ALL(SInt32 keep);
SInt32 CODING_MODE__Start_LABEL_Mode_All();
SInt32 CODING_MODE__Start_EDIT_Mode_ALL();
SInt32 CODING_MODE__Start_CAPTURE_HD_CODE_Mode_(Code_Input_class__& window);
SInt32 CODING_MODE__Start_CAPTURE_HD_CODE_Mode_ALL();

// With a movie presented full screen and the front code window (either kind) in label mode: that
// movie goes to the time and plays; 1. Otherwise 0.
SInt32 KQSetFullScreenMovieTimeIfUsingLabelMode(double seconds);

// 1 when the front legacy code window is in that mode.
SInt32 Front_CODE_INPUT_window_is_in_MODE(SInt32 mode);

// Option-Up (step +1) and Option-Down (-1): the front legacy window's mode steps through code,
// label and edit, round from edit to code and back, and starts for every legacy window; from
// capture coding either step lands on code. True when a legacy window is open.
bool CODE_INPUT__Step_Coding_Mode(SInt32 step);

// The close of a legacy window: with unsaved changes it asks "Do you wish to save changes to
// '**1**'?". True when the window may close (No, nothing unsaved, or Yes and the save did not
// stop at the user); Cancel, or a save the user cancelled, call off a quit in progress.
bool Dispose_Window_with_Save_Dialog_Check(Code_Input_class__& window);
