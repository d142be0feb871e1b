// The message bar of a timeline window: what it tells of the instance or time under the mouse, and
// when it is drawn again.
#include "timeline/window/message_bar.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "tests/timeline/timeline_window_fixture.h"

#include "platform/appkit/views/view_tooltips.h"
#include "platform/cf/string.h"
#include "timeline/window/time_line_window.h"

#include <string>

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

// Each area of the content tells its mouse gestures where the pointer rests on it, at the area's place
// in the content view (whose y runs up from the bottom); the message bar above the time bar has none.
class GestureTips : public ShownTimelineTest {
protected:
    GestureTips() { timeline_->Add_Instance(1, 100, 200, 0, 0); }
};

TEST_F(GestureTips, EachAreaOfTheContentTellsItsGesturesInItsToolTip)
{
    Time_Line__& timeline = *timeline_;
    Update_window(timeline);
    NSView* view = NSWindow_Carbon_replacement_YL::of(timeline.window_ref())->c_main_content_NSView();
    ASSERT_NE(view, nullptr);
    const auto tipAt = [view](SInt16 h, SInt16 v) {
        const CFStringRef tip = NSView_toolTipAtPoint(view, view->localFromTopDown_(NSMakePoint(h, v)));
        return tip ? CFStringToUTF8(tip) : std::string();
    };
    Rect divider{};
    Get_Code_Instance_Dividor_Rect(timeline, divider);
    const struct {
        const char* area;
        SInt16 h;
        SInt16 v;
        const char* says;
    } cases[] = {
        {"an instance", timeX(150), rowY(1), "Alt+Shift+drag"},
        {"an empty place of a row", timeX(500), rowY(2), "Ctrl+Alt+drag an edge: trim"},
        {"a row name", 60, rowY(2), "Shift+click: the rows between"},
        {"the divider", static_cast<SInt16>((divider.left + divider.right) / 2), static_cast<SInt16>((divider.top + divider.bottom) / 2),
         "the width of the row names"},
        {"the time bar", timeX(200), 30, "move the play-head"},
    };
    for (const auto& c : cases)
        EXPECT_NE(tipAt(c.h, c.v).find(c.says), std::string::npos) << c.area << ": " << tipAt(c.h, c.v);
    EXPECT_EQ(tipAt(timeX(200), 5), "") << "the message bar";
}
