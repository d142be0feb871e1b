#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_window_state.h"
#include "tests/timeline/timeline_window_fixture.h"

#include "core/drawing_host.h"

#include <array>

namespace {

std::array<SInt16, 4> edges(const Rect& r)
{
    return {r.top, r.left, r.bottom, r.right};
}

}  // namespace

TEST_F(TimelineWindowTest, InstanceBoxesLieInsideTheirRowStrips)
{
    rows(2);
    pixelPerSecond();
    Rect r;
    Rect_double rd;
    Get_Instance_Rect_from_Times(timeline, 1, 10, 20, r, rd);
    EXPECT_EQ(edges(r), (std::array<SInt16, 4>{53, 153, 68, 164}));
    Get_Instance_Rect_from_Times(timeline, 2, 10, 20, r, rd);
    EXPECT_EQ(edges(r), (std::array<SInt16, 4>{71, 153, 86, 164}));
    Get_Instance_Rect_from_Times(timeline, 1, 10, 10.2, r, rd);   // narrower than a pixel
    EXPECT_EQ(r.right - r.left, 1);
    Get_Instance_Rect_from_Times(timeline, 1, 0, 0, r, rd);       // no times: no box
    EXPECT_EQ(edges(r), (std::array<SInt16, 4>{0, 0, 0, 0}));
    Get_Instance_Rect_from_Times(timeline, 1, 1e9, 2e9, r, rd);   // far off: clamped
    EXPECT_EQ(r.left, 30000);
    Get_Line_Rect_Instances(timeline, 3, r);
    EXPECT_EQ(edges(r), (std::array<SInt16, 4>{0, 0, 0, 0}));
    timeline.window_state().c_vert_scroll_offset = -18;
    Get_Line_Rect_Instances(timeline, 2, r);
    EXPECT_EQ(edges(r), (std::array<SInt16, 4>{52, 135, 70, 785}));
}

TEST_F(TimelineWindowTest, VisibleRowsFollowTheScroll)
{
    rows(40);
    const struct {
        SInt32 offset, first, last;
    } cases[] = {{0, 1, 19}, {-36, 3, 21}, {-18 * 30, 31, 40}};
    for (const auto& c : cases) {
        timeline.window_state().c_vert_scroll_offset = c.offset;
        SInt32 first = 0, last = 0;
        Get_Visible_Code_Instances_Rows(timeline, first, last);
        EXPECT_EQ(first, c.first) << c.offset;
        EXPECT_EQ(last, c.last) << c.offset;
    }
}

// Two instances 10 pixels apart: A from x 153 to 164 (exclusive), B from 174 to 185.
TEST_F(TimelineWindowTest, ClicksFindInstancesExactlyAndNearby)
{
    rows(1);
    pixelPerSecond();
    timeline.Add_Instance(1, 10, 20, 0, 0);
    timeline.Add_Instance(1, 31, 41, 0, 0);
    const struct {
        SInt16 h;
        SInt32 exact, near, zone;
    } cases[] = {
        {158, 1, 1, 3}, {153, 1, 1, 1}, {163, 1, 1, 2},
        {165, 0, 1, 2},   // just right of A: only near it
        {167, 0, 0, 0},   // in the middle of the gap: neither
        {172, 0, 2, 1},   // just left of B
        {180, 2, 2, 3},
    };
    for (const auto& c : cases) {
        SInt32 instance = -1, zone = -1;
        Get_Instance_Clicked_In(timeline, 1, Point{60, c.h}, instance);
        EXPECT_EQ(instance, c.exact) << c.h;
        Get_Instance_Clicked_In_Approximately(timeline, 1, Point{60, c.h}, instance, zone);
        EXPECT_EQ(instance, c.near) << c.h;
        EXPECT_EQ(zone, c.zone) << c.h;
    }
    SInt32 instance = -1;
    Get_Instance_Clicked_In(timeline, 2, Point{60, 158}, instance);   // no such row
    EXPECT_EQ(instance, 0);
}

TEST_F(TimelineWindowTest, OverlappingInstancesHitTheOnePaintedLast)
{
    rows(1);
    pixelPerSecond();
    timeline.Add_Instance(1, 10, 40, 0, 0);
    timeline.Add_Instance(1, 20, 30, 0, 0);
    SInt32 instance = 0;
    Get_Instance_Clicked_In(timeline, 1, Point{60, 168}, instance);
    EXPECT_EQ(instance, 2);
}

TEST_F(TimelineWindowTest, ScrollingARowIntoView)
{
    rows(40);
    timeline.window_state().c_vert_scroll_offset = -36;
    EXPECT_TRUE(timeline.Scroll_Row_into_View_as_required(0));   // row 0 is taken as row 1
    EXPECT_EQ(timeline.window_state().c_vert_scroll_offset, 0);
    EXPECT_FALSE(timeline.Scroll_Row_into_View_as_required(5));
    EXPECT_TRUE(timeline.Scroll_Row_into_View_as_required(25));   // its bottom at the rows' bottom
    EXPECT_EQ(52 + 25 * 18 + timeline.window_state().c_vert_scroll_offset, 385);
}
