// Making room for a new instance among the instances of its row that it meets
// (Time_Line__::Add_Instance_by_making_room and the OVERLAPPING_INSTANCE__ searches, declared in
// timeline/time_line.h).
//
// The new instance and the instances it meets are scaled in proportion to fill their common span
// [low, high]; those whose midpoints lie before the new one's are packed from low in time order,
// those after it packed against high, and the new instance takes the gap between them;
// neighbours end up kInstanceSeparationGap apart. An instance whose midpoint equals the new one's
// is scaled but not moved. During capture coding the new instance only trims the row's last
// instance. The row is sorted by start first; every time change keeps the undo times, which an
// undoable call first sets to the row's times before the call. Main thread only.
#pragma once

#include "platform/cf/types.h"

// The gap placed between neighbouring instances, in seconds.
inline constexpr double kInstanceSeparationGap = 0.0000004;

