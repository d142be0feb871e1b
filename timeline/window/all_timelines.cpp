// Operations over all timeline windows, and the match of an instance by its times.
#include "timeline/window/all_timelines.h"
#include "timeline/window/message_bar.h"

#include "core/main_thread.h"
#include "core/time.h"
#include "core/window_services.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_edited.h"
#include "platform/toolbox/events.h"
#include "model/timeline/label_lists.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/tab_strip.h"
#include "timeline/window/time_bar_drawing.h"
#include "ui/command_targets.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_placement.h"

#include <cstdio>

namespace {

constexpr SInt32 kMostSendings = 4991;
constexpr UInt32 kInfoStripTicks = 3;

bool isOverlay(NSWindow* window)
{
    return NSWindow__description_contains(window, CFSTR("KQMovieOverlayWindow")) ||
           NSWindow__description_contains(window, CFSTR("KQDrawingOverlayWindow"));
}

bool holds(const Rect& r, Point p) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

// The first timeline window with a source movie in front of the window, or null.
Time_Line__* timelineInFrontOf(WindowRef window)
{
    for (WindowRef w = GetWindowList(); w && w != window; w = GetNextWindow(w)) {
        if (windowType_F(w) != TIMELINE_WINDOW)
            continue;
        Time_Line__* timeline = Class_TiLi(w);
        if (timeline && timeline->Get_Source_Movie_Class())
            return timeline;
    }
    return nullptr;
}

}  // namespace

SInt32 Update_Menu_list_To_Include_All_XLabels_for_ALL_Timelines()
{
    For_Each_Timeline([](Time_Line__& timeline) { Update_Menu_list_To_Include_All_XLabels(timeline); });
    return 0;
}

SInt32 Deselect_All_Instances_in_ALL_TIMELINES()
{
    For_Each_Timeline([](Time_Line__& timeline) { timeline.Deselect_all_instances(1); });
    return 0;
}

SInt32 Completely_Sort_out_All_instances_with_Rationalisation_ALL_Timelines_if_FLAG_is_set(SInt32 redraw)
{
    if (!core::isMainThread())
        return 0;
    For_Each_Timeline([redraw](Time_Line__& timeline) {
        bool sorted = false;
        for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
            if (timeline.Is_Row_Sorted_Out(row))
                continue;
            timeline.Sort_Row_Instances_by_start_time(row);
            timeline.Rationalise_Redundant_Overlapping_Instances(row, 0);
            sorted = true;
        }
        if (sorted && redraw)
            Draw_Visible_Code_Rows_and_Categories(timeline);
    });
    return 0;
}

SInt32 Send_All_Timelines_with_source_movies_behind_this_window(WindowRef window)
{
    for (SInt32 pass = 0; pass < kMostSendings; ++pass) {
        Time_Line__* timeline = timelineInFrontOf(window);
        if (!timeline)
            return 0;
        if (const Source_Movie_Class__* source = timeline->Get_Source_Movie_Class(); source && source->window_ref)
            SendBehind(source->window_ref, window);
        SendBehind(timeline->window_ref(), window);
    }
    std::fputs("Send_All_Timelines_with_source_movies_behind_this_window: gave up\n", stderr);
    return -1;
}

SInt32 Show_All_Timelines()
{
    For_Each_Timeline([](Time_Line__& timeline) {
        ShowWindow(timeline.window_ref());
        if (const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class())
            ShowWindow(source->window_ref);
    });
    return 0;
}

SInt32 FEEDBACK__do_Info_Strip_Feedback_for_All_Timelines(long covered, UInt32 ticks)
{
    static UInt32 last = 0;
    const auto now = static_cast<UInt32>(Secs() * 60);
    if (ticks != 0 && now - last < kInfoStripTicks)
        return 0;
    last = now;
    Point mouse{};
    GetGlobalMouse(&mouse);
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!window->isVisible())
            continue;
        WindowRef ref = window->windowRef_();
        if (windowType_F(ref) == TIMELINE_WINDOW)
            if (Time_Line__* timeline = Class_TiLi(ref))
                Handle_Cursor_Over_timeline__Window_Feedback___(*timeline, covered);
        if (!isOverlay(window) && holds(WINDOW__Get_outside_Window_Rect(ref), mouse))
            covered = 1;
    }
    return 0;
}

void Show_Edited_State_of_ALL_Timelines()
{
    For_Each_Timeline([](Time_Line__& timeline) {
        if (NSWindow::isLive(timeline.ns_window()))
            NSWindow_setDocumentEdited(timeline.ns_window(), timeline.changed_since_save() != 0);
    });
}

SInt32 Invalidate_Code_Area_of_ALL_Timelines()
{
    For_Each_Timeline([](Time_Line__& timeline) { Draw_Visible_Code_Rows_and_Categories(timeline); });
    return 0;
}

void Invalidate_all_Timeline_rows()
{
    if (FrontWindow_NF())
        Invalidate_Code_Area_of_ALL_Timelines();
}

void Invalidate_TiLi_All_Time_Bars()
{
    For_Each_Timeline([](Time_Line__& timeline) { PLAY_HEAD__Draw_TIME_bar_with_Times(timeline); });
}

void Invalidate_Sliding_Part_Zoom_Control_for_all_Time_Line_Windows()
{
    For_Each_Timeline([](Time_Line__& timeline) { Draw_Sliding_Part_Zoom_Control(timeline); });
}

void KQUpdateFrontTimelineTabStripWhenSpreadSheetIsCreated()
{
    Time_Line__* timeline = timelineOfWindow(Front_Window_Of_Type(TIMELINE_WINDOW));
    if (!timeline)
        return;
    TAB_STRIP___Draw(*timeline);
    TAB_STRIP___LOOP_Movie_back_if_markers_passed(*timeline, 0);
}

SInt32 Check_all_TiLi_are_saved()
{
    for (WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW); window; window = Get_Next_Window_Of_Type(window, TIMELINE_WINDOW)) {
        const Time_Line__* timeline = timelineOfWindow(window);
        if (!timeline || !timeline->changed_since_save() || !IsValidWindowPtr(timeline->source_movie_window()) ||
            timeline->count_number_of_VISIBLE_instances_in_timeline() < 1)
            continue;
        SelectWindow_manual(window);
        CFStringRef title = nullptr;
        std::ignore = CopyWindowTitleAsCFString(window, &title);
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, title);
        if (title)
            CFRelease(title);
        Msg(PSTR("Please save changes to '**1**' or close it before continuing."));
        return 1;
    }
    return 0;
}
