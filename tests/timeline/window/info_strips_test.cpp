// The message bars of all timelines following the mouse: only the front timeline under the mouse
// tells what it points at; a timeline covered there clears its text.
#include "core/window_services.h"
#include "platform/appkit/input_injection.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "timeline/window/all_timelines.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_window_state.h"

#include <gtest/gtest.h>

#include <string>

class InfoStrips : public ShownTimelineTest {
protected:
    InfoStrips()
    {
        NSWindow* host = nullptr;
        behind_ = Create_new_TIMELINE_Window(0, host);
        MoveWindow(behind_, 100, 100, true);
        SizeWindow(behind_, 800, 400, false);
        ShowWindow(behind_);
        SelectWindow(window_);
        back_ = Class_TiLi(behind_);
        for (Time_Line__* timeline : {timeline_, back_}) {
            timeline->set_view_start(0);
            timeline->set_view_end(633);
            timeline->Add_Row();
            timeline->Add_Instance(1, 0, 600, 0, 0);
            timeline->window_state().c_message_text = "stale";
        }
    }
    ~InfoStrips() override { delete back_; }

    // A global point over row 1's instance of the front timeline (the back one lies under it).
    Point overInstance() const
    {
        Rect line{};
        Get_Line_Rect_for_Category(*timeline_, 1, line);
        const Rect content = Port_Rect_Global(window_);
        return Point{static_cast<SInt16>(content.top + (line.top + line.bottom) / 2),
                     static_cast<SInt16>(content.left + 400)};
    }

    WindowRef behind_ = nullptr;
    Time_Line__* back_ = nullptr;
};

TEST_F(InfoStrips, OnlyTheFrontTimelineUnderTheMouseTellsWhatItPointsAt)
{
    ASSERT_TRUE(platform::injectMouseMove(overInstance(), 0));
    EXPECT_EQ(FEEDBACK__do_Info_Strip_Feedback_for_All_Timelines(0, 0), 0);
    EXPECT_EQ(timeline_->window_state().c_message_text, "<row>1</row><instance>1</instance>");
    EXPECT_EQ(back_->window_state().c_message_text, "") << "covered at the mouse";

    SelectWindow(behind_);
    FEEDBACK__do_Info_Strip_Feedback_for_All_Timelines(0, 0);
    EXPECT_EQ(back_->window_state().c_message_text, "<row>1</row><instance>1</instance>");
    EXPECT_EQ(timeline_->window_state().c_message_text, "") << "now the one behind";
}
