#include "developer/soak_test.h"

#include "core/console.h"
#include "core/input_state.h"
#include "core/time.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "movie/movie_control.h"
#include "moviemaking/making/movies_from_rows.h"
#include "platform/toolbox/memory_figures.h"
#include "timeline/window/instance_tabbing.h"
#include "timeline/window/play_head.h"
#include "timeline/window/rows_on_screen.h"
#include "ui/windows/window_registry.h"

#include <cstdio>
#include <limits>

namespace {

constexpr double kPassSeconds = 1.5;
constexpr double kFinishDelay = 0.5;
constexpr double kMovieDelay = 0.25;
constexpr double kFirstStart = 6;
constexpr double kSpacing = 5;
constexpr double kLength = 4;

KQTestInstanceEditDuringCapture* sg_test = nullptr;

// Once, after the delay, on the main thread.
void later(double seconds, std::function<void()> work)
{
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [work = std::move(work)](NSTimer*) { work(); });
}

// Any live instance with the smallest start: false when there is none.
bool earliestInstance(const Time_Line__& timeline, SInt32& row, SInt32& instance)
{
    double earliest = std::numeric_limits<double>::max();
    bool found = false;
    for (SInt32 r = 1; r <= timeline.Get_Number_of_rows(); ++r)
        for (SInt32 i = 1; i <= timeline.Get_Number_Of_Instances_In_row_Abs(r); ++i) {
            double start = 0, end = 0;
            SInt32 selected = 0, visible = 0;
            if (timeline.Get_Instance_Info(0, r, i, start, end, selected, visible) == 0 && visible && start < earliest) {
                earliest = start;
                row = r;
                instance = i;
                found = true;
            }
        }
    return found;
}

}  // namespace

void KQ_Soak_Test_Add_Instances(Time_Line__& timeline, SInt32 row, double duration)
{
    for (double start = kFirstStart; start + kLength < duration; start += kSpacing) {
        if (!timeline.Does_an_instance_match_times(row, start, start + kLength))
            timeline.Add_Instance(row, start, start + kLength, 0, 0);
        if (timeline.Get_Number_of_VISIBLE_Instances_In_row(row) == 0)
            timeline.Add_Instance(row, start, start + kLength, 0, 0);
    }
}

KQTestInstanceEditDuringCapture* KQTestInstanceEditDuringCapture::running()
{
    return sg_test;
}

void KQTestInstanceEditDuringCapture::CreateKQTestInstanceEditDuringCapture()
{
    if (sg_test)
        return;
    sg_test = new KQTestInstanceEditDuringCapture;
    sg_test->update_Timeline();
    sg_test->Timer_SetUp();
    sg_test->setUp();
}

void KQTestInstanceEditDuringCapture::setUp()
{
    startSecs = Secs();
}

void KQTestInstanceEditDuringCapture::Timer_SetUp()
{
    if (!timer_)
        timer_ = NSTimer::scheduledTimerWithTimeInterval(kPassSeconds, true, [this](NSTimer*) { tabToNextInstance(); });
}

void KQTestInstanceEditDuringCapture::Timer_FinishUp()
{
    if (timer_)
        timer_->invalidate();
    timer_ = nullptr;
    sg_test = nullptr;
}

void KQTestInstanceEditDuringCapture::update_Timeline()
{
    if (terminating != 0)
        return;
    Time_Line__* timeline = Front_Timeline();
    if (!timeline)
        return;
    const SInt32 row = timeline->Get_or_Add_row_with_Name_cf(CFSTR("test c"));
    Draw_TimeLine_CodeWindow_Area(*timeline, 0);
    const double duration = timeline->Get_Maximum_Possible_current_Time_value();
    if (duration > 0)
        KQ_Soak_Test_Add_Instances(*timeline, row, duration);
    Draw_TimeLine_CodeWindow_Area(*timeline, 0);
}

void KQTestInstanceEditDuringCapture::tabToNextInstance()
{
    if (terminating != 0)
        return;
    if (Escape_Key())
        later(kFinishDelay, [this] { finishUp(); });
    MOVIE__Stop_All_Movies();
    update_Timeline();
    Time_Line__* timeline = Front_Timeline();
    if (!timeline)
        return;
    const SInt32 testRow = timeline->Get_or_Add_row_with_Name_cf(CFSTR("test c"));
    PLAY_HEAD__Resize_Timeline_CURSOR_Window(*timeline);
    if (timeline->Get_Number_of_VISIBLE_Instances_In_row(testRow) == 0) {
        Show_("no instances:", 1);
        return;
    }
    SInt32 row = 0;
    SInt32 instance = 0;
    SInt32 chosenRow = 0;
    SInt32 chosen = 0;
    INSTANCE_SELECTED__with_Smallest_START_time_312(*timeline, instance, row);
    if (instance)
        INSTANCE__get_next_instance_AFTER_instance_312(*timeline, instance, row, chosen, chosenRow);
    else
        earliestInstance(*timeline, chosenRow, chosen);
    timeline->Deselect_all_instances(0);
    if (chosen)
        timeline->Set_Instance_Selection(chosenRow, chosen, 1);
    Draw_TimeLine_CodeWindow_Area(*timeline, 0);
    if (chosen) {
        Close_all_instance_Movies();
        NSWindow* window = timeline->ns_window();
        later(kMovieDelay, [window] {
            if (!NSWindow::isLive(window))
                return;
            if (auto* live = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)))
                live->Handle_Click_in_MAKE_MOVIE_button();
        });
    }
    const double virtualMB = MEMORY_APP__Virtual_Memory_MB();
    const double residentMB = MEMORY_APP__MB();
    ++VM_count_readings;
    if (fn_Key()) {
        VM_count = 2;
    }
    if (fn_Key() || VM_count < 3) {
        startSecs = Secs();
        VM_start = virtualMB;
        RM_start = residentMB;
        VM_count_readings = 0;
    }
    std::fprintf(stderr, " %ld VM: %.2f   RM: %.2f  s: %.1f  rate> %f\n", static_cast<long>(VM_count_readings), virtualMB,
                 residentMB, Secs() - startSecs, VM_count_readings ? (residentMB - RM_start) / VM_count_readings : 0.0);
    ++VM_count;
}

void KQTestInstanceEditDuringCapture::finishUp()
{
    terminating = 1;
    Timer_FinishUp();
    delete this;
    std::fputs("VM RM Test terminated\n", stderr);
}

void KQTestEditInstanceMoviesDuringCapture()
{
    KQTestInstanceEditDuringCapture::CreateKQTestInstanceEditDuringCapture();
}
