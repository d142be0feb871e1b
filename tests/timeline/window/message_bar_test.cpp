// The message bar of a timeline window: what it tells of the instance or time under the mouse, and
// when it is drawn again.
#include "timeline/window/message_bar.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "tests/timeline/timeline_window_fixture.h"

#include "platform/cf/string.h"

namespace {

// Rows of 18 px from y 52: the middle of row r.
SInt16 rowY(SInt32 r)
{
    return static_cast<SInt16>(52 + (r - 1) * 18 + 9);
}

SInt16 timeX(double t)
{
    return static_cast<SInt16>(143.5 + t);
}

}  // namespace

class MessageBar : public TimelineWindowTest {
protected:
    MessageBar()
    {
        pixelPerSecond();
        timeline.set_c_FAKE_Source_Movie_DURATION_secs(633);
        rows(2);
        timeline.Set_Row_Name_cf(1, CFSTR("Attack"), 1);
        timeline.Add_Instance(1, 100, 200, 0, 0);
        timeline.Add_Instance(1, 300, 400, 0, 0);
    }

    // Dark pixels of the message bar (y 1 to 13) between the columns.
    int darkPixels(SInt16 from, SInt16 to)
    {
        int count = 0;
        for (SInt16 v = 1; v < 14; ++v)
            for (SInt16 h = from; h < to; ++h) {
                const RGBColor c = pixel(h, v);
                count += c.red < 30000 && c.green < 30000 && c.blue < 30000 ? 1 : 0;
            }
        return count;
    }
};

TEST_F(MessageBar, AnInstanceIsToldOnceAndTheNextOneAgain)
{
    std::string text;
    SInt32 x = 0;
    EXPECT_EQ(Handle_Cursor_Over_Row_Codes_Feedback(timeline, Point{rowY(1), timeX(150)}, text, x), 1);
    EXPECT_EQ(text, "<row>1</row><instance>1</instance>");
    EXPECT_EQ(x, timeX(100));
    EXPECT_EQ(Handle_Cursor_Over_Row_Codes_Feedback(timeline, Point{rowY(1), timeX(180)}, text, x), 3);
    EXPECT_EQ(Handle_Cursor_Over_Row_Codes_Feedback(timeline, Point{rowY(1), timeX(350)}, text, x), 1);
    EXPECT_EQ(text, "<row>1</row><instance>2</instance>");
    EXPECT_EQ(Handle_Cursor_Over_Row_Codes_Feedback(timeline, Point{rowY(1), timeX(250)}, text, x), 1);
    EXPECT_EQ(text, "");
    Force_Message_Bar_To_Recalculate(timeline);
    EXPECT_EQ(Handle_Cursor_Over_Row_Codes_Feedback(timeline, Point{rowY(1), timeX(250)}, text, x), 1);

    // Over the time bar of a timeline without a movie there is no time to tell.
    EXPECT_EQ(Handle_Cursor_Over_Time_Bar_Feedback(timeline, Point{30, timeX(50)}, text, x), 1);
    EXPECT_EQ(text, "");
}

TEST_F(MessageBar, TheRowNameAndNumberAreDrawnFromTheInstancesLeftAndClearedWithTheText)
{
    Update_window(timeline);
    EXPECT_EQ(darkPixels(0, 800), 0);
    timeline.window_state().c_message_text = "<row>1</row><instance>2</instance>";
    Draw_Message_v2(timeline, 0);
    EXPECT_GT(darkPixels(timeX(300), timeX(360)), 20) << "\"Attack #2\" from the instance's left";
    EXPECT_EQ(darkPixels(0, timeX(300) - 1), 0);

    timeline.window_state().c_message_text = "<row>2</row><instance>1</instance>";   // no such instance: nothing
    Draw_Message_v2(timeline, 0);
    EXPECT_EQ(darkPixels(0, 800), 0);

    timeline.window_state().c_message_text = "00:01:40.00";
    timeline.window_state().c_message_x = 400;
    Draw_Message_v2(timeline, 0);
    EXPECT_GT(darkPixels(396, 460), 20);
    EXPECT_EQ(darkPixels(0, 390), 0);
}
