// The application's four undo values: what the next undo of a label move, a label sort, an added
// untitled label or a row that made room for a new instance applies to. Label moves and sorts
// store (row, instance, 0, 0); the untitled label (row, instance, position) in the first three;
// making room stores its row in the fourth. All 0 at start. Main thread.
#pragma once

#include "platform/cf/types.h"

void Set_Undo_Flags(SInt32 a, SInt32 b, SInt32 c, SInt32 d);
void Get_Undo_Flags(SInt32& a, SInt32& b, SInt32& c, SInt32& d);
