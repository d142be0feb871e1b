// The window side of the timeline object: closing it with everything linked to its window, and
// the view geometry its window asks for.
#include "timeline/window/time_line_window.h"

#include "model/timeline/time_line.h"

#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/timeline_change.h"
#include "model/timeline/timeline_undo.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/play_head.h"
#include "timeline/window/timeline_toolbar.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

void Close_Timeline_Window(Time_Line__& timeline)
{
    // Objects that keep a reference to the timeline let go of it; the number is never reused.
    const SInt64 number = timeline.window_unique_number();
    auto value = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &number));
    const void* key = CFSTR("KQTimeline");
    const void* item = value.get();
    auto userInfo = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(kCFAllocatorDefault, &key, &item, 1,
                                                                     &kCFTypeDictionaryKeyCallBacks,
                                                                     &kCFTypeDictionaryValueCallBacks));
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("KQTimelineWillCloseNotification"), nullptr,
                                                                userInfo.get());
    Dispose_All_XLabels_edit_windows_linked_to_this_Window(timeline.ns_window());
    // A labels tree made for the timeline and never shown goes with it: found by the instance
    // menus of the timelines after it, it would offer them this timeline's labels. A shown one
    // stays open.
    if (const WindowRef tree = timeline.labels_tree_window()) {
        if (IsValidWindowPtr(tree) && !IsWindowVisible(tree))
            DisposeWindow(tree);
        timeline.set_labels_tree_window(nullptr);
    }
    if (Source_Movie_Class__* source = timeline.Get_Source_Movie_Class()) {
        source->timeline_window = nullptr;
        source->ns_window->close();
    }
    PLAY_HEAD__Dispose_LINE_Window(timeline);
    WINDOW_LIST_PRV__Remove_Window(timeline.ns_window());
    WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
    Initialise_Buttons(timeline);
}

void Dispose_Timeline_Window(Time_Line__& timeline)
{
    Release_Window_Controls(timeline);
    // Disposing closes the window and lets go of the reference its creator holds.
    if (NSWindow::isLive(timeline.ns_window()))
        DisposeWindow(timeline.ns_window()->windowRef_());
    else if (IsValidWindowPtr(timeline.window_ref()))
        DisposeWindow(timeline.window_ref());
    postTimelineListChange();
}

SInt32 Initialise_Buttons(Time_Line__& timeline)
{
    Delete_All_BUTTONv4s(timeline.window_state().buttons_v4);
    return 0;
}

SInt32 row_name_column_width(const Time_Line__& timeline)
{
    return std::max(timeline.row_name_column_width_setting(), kMinimumRowNameColumnWidth);
}

void Get_Content_Display_Rect(const Time_Line__& timeline, Rect& r)
{
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, r);
}

SInt32 Get_Width_of_Content_Display_Rect(const Time_Line__& timeline)
{
    Rect r;
    timeline.Get_Content_Display_Rect(r);
    return r.right - r.left;
}

void Get_Code_Instance_Dividor_Rect(const Time_Line__& timeline, Rect& r)
{
    auto& state = timeline.window_state();
    r.left = static_cast<SInt16>(row_name_column_width(timeline) - 3);
    r.right = static_cast<SInt16>(row_name_column_width(timeline) + 3);
    r.top = static_cast<SInt16>(state.ribbon_height + state.header_height);
    r.bottom = static_cast<SInt16>(r.top + state.time_bar_height);
}

void UpdateOffsetContentOfCodeArea(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    if (state.c_vert_scroll_offset >= 0) {
        state.c_vert_scroll_offset = 0;
        return;
    }
    Rect content;
    timeline.Get_Content_Display_Rect(content);
    const SInt32 visible = content.bottom - content.top;
    const auto total = static_cast<SInt32>(state.row_height * (timeline.Number_Code_Rows() + 0.75));
    // Scrolled past the last row: scroll back until the last row ends at the bottom, or to the top.
    if (total < visible - state.c_vert_scroll_offset)
        state.c_vert_scroll_offset = std::min(visible - total, 0);
}

void Release_Window_Controls(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    for (NSButton_timeline** button : {&state.c_zoom_button_in, &state.c_zoom_button_out}) {
        if (*button) {
            (*button)->setTarget(nullptr);
            (*button)->release();
            *button = nullptr;
        }
    }
    if (state.window_companion) {
        state.window_companion->release();
        state.window_companion = nullptr;
    }
}
