// The one cursor of the application and the blocks that keep it: while g_CURSOR__STOP_changes is
// non-zero no request changes the cursor, and while g_CURSOR__countback__dont_change_cursor is above
// 0 each request is skipped and lowers it by 1. g_current_cursor_shape is the theme cursor shown
// (0 arrow, 7 watch, 10 pointing hand; -1 none recorded). Main thread only.
#pragma once

#include "platform/cf/types.h"

extern SInt32 g_current_cursor_shape;
extern SInt32 g_CURSOR__STOP_changes;
extern SInt32 g_CURSOR__countback__dont_change_cursor;
extern SInt32 g_Watch_Cursor_ON;

// The watch, once; makes the cursor visible and sets g_Watch_Cursor_ON.
void Set_Watch_Cursor();
void Set_Hand_Pointing_Cursor();
void Set_Cursor_by_Theme_Number(SInt32 cursor);
// With a non-zero reset: clears both blocks, forgets the shape and always shows the arrow.
// Otherwise a request like the others, nothing when the arrow is recorded. Showing the arrow makes
// the cursor visible.
void Set_Arrow_Cursor(SInt32 reset);
// A request for the arrow; the cursor is made visible in every case.
void InitCursor_();
