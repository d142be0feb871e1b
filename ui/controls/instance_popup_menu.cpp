#include "ui/controls/instance_popup_menu.h"

#include "core/error_log.h"
#include "core/input_state.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

SInt32 g_num_menu_items_before_labels = 4;

SInt32 Instance_POPUP_Derived_POPUP_MENU_Class::Handle_CUSTOM_Loop_More_Override_function(Point mouse)
{
    if (!Control_Key_Real_Time())
        return 0;
    release_count = std::max(0, release_count - 1);
    SInt32 keepOpen = 0;
    if (hovered_item > g_num_menu_items_before_labels) {
        if (!WINDOW__Kind(windowType_F(owner_window)).applyInstancePopupLabel(owner_window, *this, hovered_item))
            Bug(CFSTR("Instance popup menu: no label answer for this window"), windowType_F(owner_window));
        Draw_Menu();
        close_on_control_release = 1;
        keepOpen = 1;
    }
    const NSSize size = window() ? window()->contentRectForFrameRect(window()->frame()).size : NSSize{0, 0};
    if (mouse.h >= 0 && mouse.v >= 0 && mouse.h < size.width && mouse.v < size.height) {
        close_on_control_release = 1;
        keepOpen = 1;
    }
    return hovered_item == 0 || hovered_item >= g_num_menu_items_before_labels ? keepOpen : 0;
}

SInt32 Instance_Popup_Label_Mark(SInt32 count)
{
    return count <= 0 ? 0 : count == 1 ? kLabelMarkOnce : kLabelMarkMore;
}
