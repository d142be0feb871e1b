// The nudge and row duplication commands on the front timeline window.
#include "timeline/timeline_commands.h"

#include "core/time.h"
#include "core/window_types.h"
#include "timeline/time_line.h"
#include "timeline/window_timeline.h"
#include "ui/front_windows.h"
#include "ui/messages.h"
#include "ui/undo_dispatcher.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <ranges>

namespace {

constexpr double kTicksPerSecond = 60;
constexpr double kConsecutiveNudgeTicks = 10;
constexpr double kFirstNudge = 0.002;
constexpr double kNudgeGrowth = 0.01;
constexpr double kLargestNudge = 5;

double sg_last_nudge_tick = -kConsecutiveNudgeTicks;
SInt32 sg_consecutive_nudges = 0;

Time_Line__* frontTimeline()
{
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    return window ? Class_TiLi(window) : nullptr;
}

// Remembers the whole timeline as one undo step before a command changes it.
void rememberForUndo(Time_Line__& timeline)
{
    Prepare_Undo(kUndoTimelineEdit, timeline.window_ref);
    timeline.UNDO__Remember_Whole_Timeline(1);
}

void nudgeAll(double sign)
{
    const double step = Get_Nudge_Increment();
    Time_Line__* timeline = frontTimeline();
    if (!timeline || !timeline->Does_TimeLine_Have_Any_visible_Instance())
        return;
    rememberForUndo(*timeline);
    timeline->Shuffle_all_codes_left_right(sign * step);
    timeline->Note_Change(kTimelineChangeInstances);
}

}  // namespace

double Get_Nudge_Increment()
{
    const double now = Secs() * kTicksPerSecond;
    const double since = now - sg_last_nudge_tick;
    sg_consecutive_nudges = since >= 0 && since < kConsecutiveNudgeTicks ? sg_consecutive_nudges + 1 : 0;
    sg_last_nudge_tick = now;
    return std::min(kLargestNudge, kFirstNudge + kNudgeGrowth * sg_consecutive_nudges);
}

void Nudge_all_codes_left()
{
    nudgeAll(-1);
}

void Nudge_all_codes_right()
{
    nudgeAll(1);
}

void Duplicate_Selected_Time_Line_Window_Rows()
{
    Time_Line__* timeline = frontTimeline();
    if (!timeline)
        return;
    const auto rows = std::views::iota(SInt32{1}, timeline->Number_Code_Rows() + 1);
    const bool anySelected = std::ranges::any_of(
        rows, [timeline](SInt32 row) { return timeline->Get_Handle_to_row_struct(row)->selected != 0; });
    if (!anySelected) {
        Msg(PSTR("Select the rows to duplicate first."));
        return;
    }
    rememberForUndo(*timeline);
    timeline->Duplicate_Selected_Time_Line_Window_Rows_Now();
    timeline->Note_Change(kTimelineChangeRows);
}
