#include "ui/cursors.h"

#include "platform/appkit/cursor.h"
#include "ui/port_accessors.h"

SInt32 g_current_cursor_shape = -1;
SInt32 g_CURSOR__STOP_changes = 0;
SInt32 g_CURSOR__countback__dont_change_cursor = 0;
SInt32 g_Watch_Cursor_ON = 0;

namespace {

// Whether a request may change the cursor; a skipped request uses up one count.
bool mayChange()
{
    if (g_CURSOR__STOP_changes)
        return false;
    if (g_CURSOR__countback__dont_change_cursor > 0) {
        --g_CURSOR__countback__dont_change_cursor;
        return false;
    }
    return true;
}

void show(SInt32 cursor)
{
    SetThemeCursor(cursor);
    g_current_cursor_shape = cursor;
}

void showArrow()
{
    show(kThemeArrowCursor);
    NSCursor__ShowCocoaCursor();
}

}  // namespace

void Set_Watch_Cursor()
{
    if (!mayChange() || g_current_cursor_shape == kThemeWatchCursor)
        return;
    show(kThemeWatchCursor);
    NSCursor__ShowCocoaCursor();
    g_Watch_Cursor_ON = 1;
}

void Set_Hand_Pointing_Cursor()
{
    if (mayChange() && g_current_cursor_shape != kThemePointingHandCursor)
        show(kThemePointingHandCursor);
}

void Set_Cursor_by_Theme_Number(SInt32 cursor)
{
    if (mayChange() && g_current_cursor_shape != cursor)
        show(cursor);
}

void Set_Arrow_Cursor(SInt32 reset)
{
    if (reset) {
        g_CURSOR__STOP_changes = 0;
        g_CURSOR__countback__dont_change_cursor = 0;
        g_current_cursor_shape = -1;
    } else if (!mayChange() || g_current_cursor_shape == kThemeArrowCursor) {
        return;
    }
    showArrow();
}

void InitCursor_()
{
    if (mayChange() && g_current_cursor_shape != kThemeArrowCursor)
        show(kThemeArrowCursor);
    NSCursor__ShowCocoaCursor();
}
