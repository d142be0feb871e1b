#include "timeline/window/window_change_observer.h"

#include "model/capture/legacy_capture_state.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/button_activation.h"
#include "timeline/window/play_head.h"
#include "timeline/window/row_name_column.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/view_follow.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr UInt32 kWholeAreaKinds = kTimelineChangeRows | kTimelineChangeRowName | kTimelineChangeTimeAxis;

struct PendingRedraw {
    bool whole = false;
    std::vector<SInt32> rows;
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
    redraw.whole = redraw.whole || change.anyRow() || (change.kinds & kWholeAreaKinds);
    for (SInt32 row : change.rows) {
        if (std::ranges::find(redraw.rows, row) == redraw.rows.end())
            redraw.rows.push_back(row);
    }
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
    markForRedraw(change);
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
    for (const auto& [window, redraw] : pending) {
        Time_Line__* timeline = timelineOfWindow(window);
        if (!timeline)
            continue;
        if (redraw.whole) {
            Update_window(*timeline);
            PLAY_HEAD__Resize_Timeline_CURSOR_Window(*timeline);
        } else {
            Draw_Rows_on_Screen(*timeline, redraw.rows);
        }
    }
}
