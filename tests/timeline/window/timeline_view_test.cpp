#include "timeline/window/row_name_column.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "tests/timeline/timeline_window_fixture.h"

#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"

#include <string>
#include <vector>

namespace {

struct ViewCase {
    double duration, start, end;
    SInt32 keep_span;
    double wantStart, wantEnd;
};

}  // namespace

// The view of a timeline without a movie is held inside its fake duration and the minimum span.
TEST_F(TimelineWindowTest, SettingTheViewClampsItToTheLengthAndTheMinimumSpan)
{
    const ViewCase cases[] = {
        {60, 9.8, 10.2, 0, 9.5, 10.5},   // widened about its centre
        {60, 9.8, 10.2, 1, 9.8, 10.2},   // a page keeps its width
        {60, 0.1, 0.5, 1, 0.1, 1.0},     // only the end rises to the minimum span
        {60, 50, 70, 0, 40, 60},         // moved left from beyond the end
        {60, -5, 5, 0, 0, 10},           // moved right from before 0
        {90, 80, 95, 0, 75, 90},         // a longer timeline reaches further
        {60, 0.2, 0.4, 0, 0.1, 1.1},     // end raised to the span, then widened about the centre
    };
    for (const ViewCase& c : cases) {
        timeline.set_c_FAKE_Source_Movie_DURATION_secs(c.duration);
        double start = c.start;
        double play = c.start;
        double end = c.end;
        EXPECT_EQ(timeline.Set_Movie_Times(start, play, end, c.keep_span), 1);
        EXPECT_NEAR(start, c.wantStart, 1e-9) << c.start << ".." << c.end;
        EXPECT_NEAR(end, c.wantEnd, 1e-9) << c.start << ".." << c.end;
        double s = 0, p = 0, e = 0;
        EXPECT_EQ(timeline.Get_Movie_Times(s, p, e), -1);
        EXPECT_EQ(s, start);
        EXPECT_EQ(p, start);
        EXPECT_EQ(e, end);
    }
}

TEST_F(TimelineWindowTest, TimesAndPixelsConvertBothWays)
{
    timeline.set_view_start(0);
    timeline.set_view_end(100);
    const struct {
        double time, x, fraction;
    } toPixel[] = {{0, 143.5, 0}, {50, 460, 0.5}, {100, 776.5, 1}, {-10, 80.2, -0.1}};
    for (const auto& c : toPixel) {
        double fraction = -1;
        EXPECT_NEAR(Get_Timeline_Cursor_X_Position_given_Time(timeline, c.time, fraction), c.x, 1e-9) << c.time;
        EXPECT_NEAR(fraction, c.fraction, 1e-12);
    }
    const struct {
        SInt16 h;
        double time;
    } toTime[] = {{100, 0}, {143, 0}, {460, 50}, {790, 100}};
    for (const auto& c : toTime)
        EXPECT_NEAR(Get_Time_on_TimeBar_for_Point(timeline, Point{20, c.h}), c.time, 0.1) << c.h;

    timeline.set_view_end(0);   // no view yet: everything at the left edge
    double fraction = 0;
    EXPECT_EQ(Get_Timeline_Cursor_X_Position_given_Time(timeline, 5, fraction), 134 + 8.5);
}

TEST_F(TimelineWindowTest, AreasOfTheWindowFollowItsBands)
{
    Rect r;
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, r);
    EXPECT_EQ((std::array<SInt16, 4>{r.top, r.left, r.bottom, r.right}), (std::array<SInt16, 4>{52, 135, 385, 785}));
    Get_Time_Bar_Rect(timeline, r);
    EXPECT_EQ((std::array<SInt16, 4>{r.top, r.left, r.bottom, r.right}), (std::array<SInt16, 4>{15, 135, 37, 785}));
    Get_Category_List_Rect(timeline, r);
    EXPECT_EQ((std::array<SInt16, 4>{r.top, r.left, r.bottom, r.right}), (std::array<SInt16, 4>{52, 0, 385, 135}));
    Rect vertical, horizontal;
    Get_Vertical_Horizontal_scroll_bar_Rects(timeline, vertical, horizontal);
    EXPECT_EQ((std::array<SInt16, 4>{vertical.top, vertical.left, vertical.bottom, vertical.right}),
              (std::array<SInt16, 4>{15, 785, 386, 801}));

    rows(10);
    EXPECT_EQ(Get_Overall_Height_of_Output_Display(timeline), 193);
    EXPECT_EQ(Get_Height_of_Content_Display_Rect(timeline), 333);
    timeline.window_state().c_vert_scroll_offset = -500;
    Limit_Minimum_Vertical_Scroll_Offset(timeline);
    EXPECT_EQ(timeline.window_state().c_vert_scroll_offset, -162);
}

TEST_F(TimelineWindowTest, PointsFallInTheirAreas)
{
    const struct {
        SInt16 v, h;
        SInt32 area;
    } cases[] = {
        {20, 134, 6},   // the divider wins over the time bar and the header
        {20, 300, 1},   // time bar
        {100, 50, 3},   // row-name column
        {100, 300, 5},  // rows
        {20, 50, 4},    // row-name header
        {45, 300, 8},   // tab strip
        {5, 300, 0},    // message bar
        {100, 795, 0},  // vertical scroll bar
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get_the_Content_Area_Point_Is_In(timeline, Point{c.v, c.h}), c.area) << c.v << "," << c.h;
    timeline.window_state().c_tab_strip_height = 0;
    EXPECT_EQ(Get_the_Content_Area_Point_Is_In(timeline, Point{38, 300}), 5);
}

TEST_F(TimelineWindowTest, PointsFindTheirRowAndPart)
{
    rows(3);
    const struct {
        SInt16 v, h;
        SInt32 row, part, below;
    } cases[] = {
        {52, 5, 1, 1, 0},   {69, 50, 1, 2, 0},  {70, 300, 2, 3, 0},
        {51, 300, 0, 3, 0},  // above the rows: no row
        {106, 300, 0, 3, 1}, // past the last row
    };
    for (const auto& c : cases) {
        SInt32 row = -1, part = -1, below = -1;
        Get_Row_Point_Is_In(timeline, Point{c.v, c.h}, row, part, below);
        EXPECT_EQ(row, c.row) << c.v;
        EXPECT_EQ(part, c.part) << c.h;
        EXPECT_EQ(below, c.below) << c.v;
    }
}

TEST_F(TimelineWindowTest, ANarrowedWindowNarrowsTheRowNameColumnForGood)
{
    timeline.set_row_name_column_width_setting(300);
    SizeWindow(timeline.window_ref(), 400, 400, false);
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
    EXPECT_EQ(timeline.row_name_column_width_setting(), 280);
    SizeWindow(timeline.window_ref(), 800, 400, false);
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
    EXPECT_EQ(timeline.row_name_column_width_setting(), 280);
}

// The row name column widens to the row that needs most (its name, its number, the row-number
// column and " 00." at size 12), never narrows, and stops at 300 pixels.
TEST_F(TimelineWindowTest, TheRowNameColumnWidensToItsLongestNameUpTo300)
{
    const auto width = [](CFStringRef text) { return CGTextMeasure(text, CGTextStyle{12}).width; };
    const auto needs = [&](CFStringRef name, CFStringRef number) {
        return static_cast<SInt32>(width(name) + width(number) + timeline.window_state().c_row_name_indent +
                                   width(CFSTR(" 00.")));
    };
    const CFStringRef longName = CFSTR("Free kicks from the left wing");
    std::string veryLong(80, 'W');
    const CFRef<CFStringRef> widest = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(veryLong));
    struct Case {
        std::vector<CFStringRef> names;
        SInt32 before;
        SInt32 after;
    };
    const Case cases[] = {
        {{}, 134, 134},                                        // no rows: left alone
        {{CFSTR("Shot"), CFSTR("Pass")}, 134, 134},            // short names: never narrowed
        {{CFSTR("Shot"), longName}, 134, needs(longName, CFSTR("2"))},
        {{widest.get(), CFSTR("Pass")}, 134, 300},
        {{CFSTR("Shot")}, 320, 300},                           // wider than 300 comes back to 300
    };
    ASSERT_LT(needs(longName, CFSTR("2")), 300);
    ASSERT_GT(needs(longName, CFSTR("2")), 134);
    for (const Case& c : cases) {
        timeline.Dispose_Rows();
        for (CFStringRef name : c.names)
            timeline.Set_Row_Name_cf(timeline.Add_Row(), name, 1);
        timeline.set_row_name_column_width_setting(c.before);
        Set_Category_list_width_to_max_category_name(timeline);
        EXPECT_EQ(timeline.row_name_column_width_setting(), c.after) << c.names.size() << " rows";
    }
}

// Rows scrolled up to their last one come down into the room that a taller window gives, rather
// than leaving a gap below them, and never past the top.
TEST_F(TimelineWindowTest, ATallerWindowBringsRowsScrolledUpDownIntoTheNewRoom)
{
    rows(40);
    auto& state = timeline.window_state();
    const SInt32 excess = Get_Overall_Height_of_Output_Display(timeline) - Get_Height_of_Content_Display_Rect(timeline);
    ASSERT_GT(excess, 40);
    state.c_vert_scroll_offset = -excess;   // the last row at the bottom
    SizeWindow(timeline.window_ref(), 800, 425, false);
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
    EXPECT_EQ(state.c_vert_scroll_offset, -excess + 25);
    SizeWindow(timeline.window_ref(), 800, 400 + excess + 100, false);
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
    EXPECT_EQ(state.c_vert_scroll_offset, 0);

    state.c_vert_scroll_offset = 0;   // rows at the top stay there
    SizeWindow(timeline.window_ref(), 800, 400, false);
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
    EXPECT_EQ(state.c_vert_scroll_offset, 0);
}
