#include "timeline/window/window_change_observer.h"

#include "model/capture/legacy_capture_state.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/button_activation.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/labels_master_list_editor.h"
#include "timeline/window/play_head.h"
#include "timeline/window/row_name_column.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/view_follow.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr UInt32 kWholeAreaKinds = kTimelineChangeRows | kTimelineChangeRowName | kTimelineChangeTimeAxis;
// Requests that draw no row by themselves, whatever rows the notice names.
constexpr UInt32 kRowlessKinds = kTimelineChangePlayHeadLine | kTimelineChangeScrollToRow | kTimelineChangeImported |
                                 kTimelineChangeLinkedLabels | kTimelineChangeAtOnce;

// What the notices of one window asked since its last redraw; each request is kept until then.
struct PendingRedraw {
    bool whole = false;
    bool play_head_line = false;
    std::vector<SInt32> rows;
    std::vector<SInt32> scroll_rows;   // in the order asked
    std::optional<bool> imported;      // opaque
};

std::map<NSWindow*, PendingRedraw>& pendingRedraws()
{
    static auto* pending = new std::map<NSWindow*, PendingRedraw>;
    return *pending;
}

void markForRedraw(const TimelineChange& change)
{
    auto& pending = pendingRedraws();
    if (pending.empty())
        dispatch_async_main(TIMELINE_WINDOW__redraw_changed_rows);
    PendingRedraw& redraw = pending[change.window];
    const bool drawsRows = (change.kinds & ~kRowlessKinds) != 0;
    redraw.whole = redraw.whole || (drawsRows && change.anyRow()) || (change.kinds & kWholeAreaKinds);
    redraw.play_head_line = redraw.play_head_line || (change.kinds & kTimelineChangePlayHeadLine);
    for (SInt32 row : change.rows) {
        if (drawsRows && std::ranges::find(redraw.rows, row) == redraw.rows.end())
            redraw.rows.push_back(row);
    }
    if (change.kinds & kTimelineChangeScrollToRow)
        redraw.scroll_rows.push_back(change.scroll_row);
    if (change.kinds & kTimelineChangeImported)
        redraw.imported = redraw.imported.value_or(false) || change.opaque;
}

void showAfterImport(Time_Line__& timeline, bool opaque)
{
    Set_Category_list_width_to_max_category_name(timeline);
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
    Sort_Timeline_Edit_Labels_Master_List_Alphabetically(timeline, 0, 0);
    Update_window(timeline);
    if (!opaque)
        return;
    for (NSWindow* window : {timeline.ns_window(), static_cast<NSWindow*>(timeline.window_state().c_LINE_CURSOR__ns_Window)}) {
        if (NSWindow::isLive(window))
            window->setAlphaValue(1);
    }
}

void drawAsked(NSWindow* window, const PendingRedraw& asked)
{
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return;
    if (asked.imported)
        showAfterImport(*timeline, *asked.imported);
    for (SInt32 row : asked.scroll_rows)
        Scroll_Row_into_View_as_required(*timeline, row);
    if (asked.whole) {
        Update_window(*timeline);
        PLAY_HEAD__Resize_Timeline_CURSOR_Window(*timeline);
        return;
    }
    if (!asked.rows.empty())
        Draw_Rows_on_Screen(*timeline, asked.rows);
    if (asked.play_head_line)
        PLAY_HEAD__Resize_Timeline_CURSOR_Window(*timeline);
}

// What the notices of the window asked so far, drawn now rather than at the next turn.
void redrawAtOnce(NSWindow* window)
{
    const auto node = pendingRedraws().extract(window);
    if (node)
        drawAsked(window, node.mapped());
}

void answer(const NSNotification& notice)
{
    TimelineChange change;
    if (!timelineChangeOf(notice, change) || change.kinds == kTimelineChangeMarkersDragged)
        return;
    Time_Line__* timeline = timelineOfWindow(change.window);
    if (!timeline)
        return;
    if (change.kinds & kTimelineChangeRows)
        ROW_THUMB__Reset_to_Max_Row_Number(*timeline);
    if ((change.kinds & kTimelineChangeLinkedLabels) && !change.rows.empty())
        updateLinkedEditLabelsWindowsSparinglyOnNextEventCycle(*timeline, change.rows.front(), change.instance);
    markForRedraw(change);
    if (change.kinds & kTimelineChangeAtOnce)
        redrawAtOnce(change.window);
    KQTimelineButtonActivation::update_timeline_buttons_if_new_event(timeline);
    if (change.kinds & kTimelineChangeInstances)
        updateTheZoomViewTimesForTheTimelineIfCapturing(*timeline);
    // Coding while the older capture records grew the timeline: its view follows at the next null event.
    if ((change.kinds & kTimelineChangeTimeAxis) && g_CAPTURING)
        FLAG__Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING();
}

}  // namespace

void TIMELINE_WINDOW__observe_timeline_changes()
{
    static const bool observing [[maybe_unused]] =
        NSNotificationCenter::defaultCenter()->addObserver(timelineModifiedNoticeName(), nullptr, answer) != 0;
}

void TIMELINE_WINDOW__redraw_changed_rows()
{
    const std::map<NSWindow*, PendingRedraw> pending = std::move(pendingRedraws());
    pendingRedraws().clear();
    for (const auto& [window, asked] : pending)
        drawAsked(window, asked);
}
