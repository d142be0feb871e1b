// A label chosen by its path from a labels menu, toggled on a timeline instance.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Reduces the path ([label, innermost group, ...]) to the active groups. For an instance of a
// timeline window, as one undo step of the row: the instance's hidden labels go; with no visible
// label of the reduced path, or with Shift and Option held, a label of that path is added,
// otherwise the first visible label of that path is hidden; the instance is marked edited by hand.
// 0; nothing for another kind of window or a null or empty path.
SInt32 XLABEL_GROUPS__Add_xLabels_in__MENU_ARRAY__to_instance_if_necessary__y702(WindowRef window, SInt32 row,
                                                                                  SInt32 instance, CFArrayRef path);
