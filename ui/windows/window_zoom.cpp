#include "ui/windows/window_zoom.h"

#include "core/window_types.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

namespace {

bool resizesItself(SInt32 baseType)
{
    return baseType == RTC_BUTTON_CODE_WINDOW ||
           (baseType >= COMMUNICATION_WINDOW && baseType <= LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER);
}

}  // namespace

SInt32 Do_Zoom_Window(WindowRef window)
{
    if (!window || !Our_Window(window))
        return 0;
    if (WINDOW__Kind(windowType_F(window)).zoom(window))
        return 0;
    Move_Window_On_Screen_If_Necessary(window);
    Reduce_Window_Height_if_too_big_to_fit_on_main_screen(window);
    return 0;
}

SInt32 Handle_Grow_Window(WindowRef window)
{
    const SInt32 base = windowType_BASE(window);
    if (base != 0 && !resizesItself(base))
        EVENT_HANDLER__Update_Window(window);
    Dim_Hilite_scroll_bars_grow_icons_as_required(0);
    return 0;
}
