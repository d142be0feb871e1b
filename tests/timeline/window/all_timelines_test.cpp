// Operations over every open timeline window, and the match of an instance by its times.
#include "tests/timeline/shown_timeline_fixture.h"

#include "timeline/window/all_timelines.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"

#include "moviewindow/source/source_movie_window.h"
#include "support/environment.h"

class AllTimelines : public ShownTimelineTest {
protected:
    AllTimelines()
    {
        NSWindow* host = nullptr;
        second_ = Class_TiLi(Create_new_TIMELINE_Window(0, host));
        second_->Add_Row();
    }
    ~AllTimelines() override { delete second_; }

    Time_Line__* second_ = nullptr;
};

TEST_F(AllTimelines, EveryTimelineIsDeselectedAndSortedOut)
{
    for (Time_Line__* t : {timeline_, second_}) {
        t->Add_Instance(1, 10, 20, 0, 0);
        t->Add_Instance(1, 30, 40, 0, 0);
        t->Set_Instance_Selection(1, 1, 1);
    }
    Deselect_All_Instances_in_ALL_TIMELINES();
    EXPECT_EQ(timeline_->Get_Number_Of_Selected_Instances(), 0);
    EXPECT_EQ(second_->Get_Number_Of_Selected_Instances(), 0);

    second_->Get_instance_struct_Handle(1, 1)->start_time = 50;   // out of order now
    second_->Get_instance_struct_Handle(1, 1)->end_time = 60;
    ASSERT_FALSE(second_->Is_Row_Sorted_Out(1));
    Completely_Sort_out_All_instances_with_Rationalisation_ALL_Timelines_if_FLAG_is_set(0);
    EXPECT_TRUE(second_->Is_Row_Sorted_Out(1));
    EXPECT_EQ(second_->Get_instance_struct_Handle(1, 1)->start_time, 30);
}

TEST_F(AllTimelines, AnInstanceMatchesItsTimesWithinATenThousandthOfASecond)
{
    timeline_->Add_Instance(2, 10, 20, 0, 0);
    timeline_->Add_Instance(2, 30, 40, 0, 0);
    struct Case {
        double start, end;
        SInt32 instance;
    };
    for (const Case& c : {Case{30.00005, 39.99995, 2}, Case{10, 20, 1}, Case{30.0002, 40, 0}, Case{30, 40.0002, 0},
                          Case{15, 20, 0}}) {
        EXPECT_EQ(timeline_->Does_an_instance_match_times(2, c.start, c.end), c.instance) << c.start << " " << c.end;
    }
}

TEST_F(AllTimelines, NothingIsSentBehindAWindowInFrontOfEveryTimelineWithAMovie)
{
    EXPECT_EQ(Send_All_Timelines_with_source_movies_behind_this_window(window_), 0);
    EXPECT_EQ(Send_All_Timelines_with_source_movies_behind_this_window(nullptr), 0);
}

TEST_F(AllTimelines, ATimelineWindowIsFoundByItsCreationNumberAndAllAreShown)
{
    WindowRef window = window_;
    Get_CODE_Window_Ptr_from_window_creation_number(second_->window_unique_number(), window);
    EXPECT_EQ(window, second_->window_ref());
    Get_CODE_Window_Ptr_from_window_creation_number(timeline_->window_unique_number(), window);
    EXPECT_EQ(window, window_);
    Get_CODE_Window_Ptr_from_window_creation_number(0, window);
    EXPECT_EQ(window, nullptr);
    window = window_;
    Get_CODE_Window_Ptr_from_window_creation_number(second_->window_unique_number() + 1000, window);
    EXPECT_EQ(window, nullptr);

    HideWindow(window_);
    HideWindow(second_->window_ref());
    EXPECT_EQ(Show_All_Timelines(), 0);
    EXPECT_TRUE(IsWindowVisible(window_));
    EXPECT_TRUE(IsWindowVisible(second_->window_ref()));
}

TEST_F(AllTimelines, OnlyAChangedTimelineWithAMovieAndALiveInstanceMustBeSavedFirst)
{
    NSWindow* movieHost = nullptr;
    WindowRef movieWindow = nullptr;
    Create_new_Source_Movie_Class_Window(movieWindow, movieHost);
    ASSERT_NE(movieWindow, nullptr);
    std::ignore = SetWindowTitleWithCFString(window_, CFSTR("Cup final"));
    second_->set_changed_since_save(0);
    struct Case {
        bool changed, movie, instance;
        SInt32 answer;
    };
    for (const Case& c : {Case{true, true, true, 1}, Case{false, true, true, 0}, Case{true, false, true, 0}, Case{true, true, false, 0}}) {
        testsupport::scriptedPrompts().reset();
        timeline_->set_changed_since_save(c.changed);
        timeline_->set_source_movie_window(c.movie ? movieWindow : nullptr);
        if (c.instance && timeline_->count_number_of_VISIBLE_instances_in_timeline() == 0)
            timeline_->Add_Instance(1, 10, 20, 0, 0);
        if (!c.instance)
            timeline_->Delete_Instance(1, 1, 0);
        EXPECT_EQ(Check_all_TiLi_are_saved(), c.answer) << c.changed << c.movie << c.instance;
        const auto& shown = testsupport::scriptedPrompts().shown();
        ASSERT_EQ(shown.size(), static_cast<size_t>(c.answer));
        if (c.answer)
            EXPECT_EQ(shown.front().alert.messageText, "Please save changes to 'Cup final' or close it before continuing.");
    }
    timeline_->set_source_movie_window(nullptr);
    DisposeWindow(movieWindow);
}

TEST_F(AllTimelines, TimeBarsAndZoomControlsOfEveryTimelineAreRedrawn)
{
    const RGBColor magenta{65535, 0, 65535};
    struct Area {
        const char* name;
        Rect (*rect)(Time_Line__&);
        void (*redraw)();
    };
    const Area areas[] = {
        {"time bar",
         [](Time_Line__& t) {
             Rect r;
             Get_Time_Bar_Rect(t, r);
             return r;
         },
         Invalidate_TiLi_All_Time_Bars},
        {"zoom control",
         [](Time_Line__& t) {
             Set_Zoom_Control_Rect(t);
             return t.window_state().c_zoom_control_rect;
         },
         Invalidate_Sliding_Part_Zoom_Control_for_all_Time_Line_Windows},
    };
    ShowWindow(second_->window_ref());
    for (const Area& area : areas) {
        for (Time_Line__* t : {timeline_, second_}) {
            const Rect r = area.rect(*t);
            ASSERT_LT(r.left, r.right) << area.name;
            SetPortWindowPort(t->window_ref());
            RGBForeColor(&magenta);
            PaintRect(&r);
        }
        area.redraw();
        for (Time_Line__* t : {timeline_, second_}) {
            const Rect r = area.rect(*t);
            SetPortWindowPort(t->window_ref());
            RGBColor colour{};
            GetCPixel(static_cast<SInt16>((r.left + r.right) / 2), static_cast<SInt16>((r.top + r.bottom) / 2), &colour);
            EXPECT_FALSE(colour.red == magenta.red && colour.green == magenta.green && colour.blue == magenta.blue)
                << area.name;
        }
    }
}
