#include "ui/floating_toolbar.h"

#include "core/window_services.h"
#include "ui/best_screen.h"
#include "ui/screen_rects.h"

#include <algorithm>

WindowRef g_TOOLBAR_windPtr = nullptr;
SInt32 g_TOOLBAR_is_floating = 0;

double TOOLBAR__Get_Exponent_Speed_control_value()
{
    return 1.0;
}

SInt32 Reset_Speed_Control_to_remembered_value_for_FRONT_TIMELINE()
{
    return 0;
}

SInt32 Get_ToolBar_bottom_Global()
{
    return 0;
}

SInt32 TOOLBAR__Get_Height()
{
    return 0;
}

SInt32 KQGetScreenIndexForFullScreenMovie()
{
    return std::max<SInt32>(q_full_screen(), 0);
}

NSRect TOOLBAR_MAIN__Get_toolbar_NSrect__1105()
{
    if (!g_TOOLBAR_windPtr || !Window_Exists(g_TOOLBAR_windPtr))
        return NSRect{};
    Rect outer{};
    GetWindowBounds(g_TOOLBAR_windPtr, kWindowStructureRgn, &outer);
    NSRect frame{};
    q_NSWINDOW__Transform_Global_QD_Rect_to_NSRect(outer, frame);
    return frame;
}
