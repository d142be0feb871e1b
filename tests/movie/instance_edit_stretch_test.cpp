#include "movie/instance_edit_stretch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr double U = kStripMarkerUnset;
constexpr double kDuration = 30;

InstanceEditStretch stretch(double start, double end)
{
    InstanceEditStretch s;
    s.start_Seconds = start;
    s.end_Seconds = end;
    s.markEdges();
    return s;
}

struct TrimCase {
    std::string name;
    double start, end;
    std::function<void(InstanceEditStretch&)> trim;
    double wantStart, wantEnd;
};

TEST(InstanceEditStretch, TrimsMoveTheRightEdgeAndStayInTheMovie)
{
    const TrimCase cases[] = {
        {"mark in", 10, 20, [](auto& s) { Stretch_Mark_Start(s, 12.5); }, 12.5, 20},
        {"mark out", 10, 20, [](auto& s) { Stretch_Mark_End(s, 17); }, 10, 17},
        {"mark in after the end keeps the order given", 10, 20, [](auto& s) { Stretch_Mark_Start(s, 25); }, 25, 20},
        {"extend start", 10, 20, [](auto& s) { Stretch_Move_Edges_by_Seconds(s, true, false, -0.5, kDuration); }, 9.5, 20},
        {"extend start at 0.3 s stops at 0", 0.3, 20,
         [](auto& s) { Stretch_Move_Edges_by_Seconds(s, true, false, -0.5, kDuration); }, 0, 20},
        {"extend start three times", 10, 20,
         [](auto& s) {
             for (int i = 0; i < 3; ++i)
                 Stretch_Move_Edges_by_Seconds(s, true, false, -0.5, kDuration);
         },
         8.5, 20},
        {"extend end near the movie's end stops at the duration", 10, 29.8,
         [](auto& s) { Stretch_Move_Edges_by_Seconds(s, false, true, 0.5, kDuration); }, 10, kDuration},
        {"edges moved past each other come back in order", 10, 10.2,
         [](auto& s) { Stretch_Move_Edges_by_Seconds(s, true, false, 1, kDuration); }, 10.2, 11},
        {"trim nearer the start", 10, 20, [](auto& s) { Stretch_Trim_Nearer_Edge(s, 12); }, 12, 20},
        {"trim half-way moves the end", 10, 20, [](auto& s) { Stretch_Trim_Nearer_Edge(s, 15); }, 10, 15},
        {"widen nearer the end", 10, 20, [](auto& s) { Stretch_Widen_Nearer_Edge(s, 18, 0.5, kDuration); }, 10, 20.5},
        {"widen nearer the start", 10, 20, [](auto& s) { Stretch_Widen_Nearer_Edge(s, 11, 0.5, kDuration); }, 9.5, 20},
        {"widen by a negative amount that crosses exchanges the edges", 10, 11,
         [](auto& s) { Stretch_Widen_Nearer_Edge(s, 10.9, -2, kDuration); }, 9, 10},
        {"widen past the start of the movie", 0.2, 5, [](auto& s) { Stretch_Widen_Nearer_Edge(s, 0.3, 0.5, kDuration); }, 0, 5},
    };
    for (const TrimCase& c : cases) {
        InstanceEditStretch s = stretch(c.start, c.end);
        c.trim(s);
        EXPECT_DOUBLE_EQ(s.start_Seconds, c.wantStart) << c.name;
        EXPECT_DOUBLE_EQ(s.end_Seconds, c.wantEnd) << c.name;
        EXPECT_DOUBLE_EQ(s.strip_Marker_Times[1], s.start_Seconds) << c.name;
        EXPECT_DOUBLE_EQ(s.strip_Marker_Times[2], s.end_Seconds) << c.name;
    }
}

// Frame edges every 0.04 s (25 frames a second).
double nextFrameEdge(const StretchButtonSearch& search)
{
    constexpr double frame = 0.04;
    const double n = search.from / frame;
    return (search.forward ? std::ceil(n) : std::floor(n)) * frame;
}

TEST(InstanceEditStretch, ButtonsStepAnEdgeByOneFrameAndAccelerateWhenRepeatedFast)
{
    struct ButtonCase {
        SInt32 button;
        double wantStart, wantEnd;
    } const cases[] = {{1, 9.96, 20}, {2, 10.04, 20}, {3, 10, 19.96}, {4, 10, 20.04}};
    for (const ButtonCase& c : cases) {
        InstanceEditStretch s = stretch(10, 20);
        Stretch_Apply_Button_Step(s, c.button, nextFrameEdge(Stretch_Button_Search(c.button, s, 0)));
        EXPECT_NEAR(s.start_Seconds, c.wantStart, 1e-9) << c.button;
        EXPECT_NEAR(s.end_Seconds, c.wantEnd, 1e-9) << c.button;
    }

    StretchStepAcceleration acceleration;
    EXPECT_DOUBLE_EQ(acceleration.extraFor(100.0), 0);
    const double fast[] = {0.04, 0.08, 0.12, 0.16, 0.16};
    double now = 100.0;
    for (double want : fast)
        EXPECT_NEAR(acceleration.extraFor(now += 0.05), want, 1e-12);
    EXPECT_DOUBLE_EQ(acceleration.extraFor(now + 0.5), 0);

    // An edge step that would cross the other edge is refused.
    InstanceEditStretch s = stretch(10, 10.02);
    Stretch_Apply_Button_Step(s, 2, nextFrameEdge(Stretch_Button_Search(2, s, 0)));
    EXPECT_DOUBLE_EQ(s.start_Seconds, 10);
}

TEST(InstanceEditStretch, MarkersSortClampAndStep)
{
    InstanceEditStretch s = stretch(0, 10);
    s.strip_Marker_Times = {U, U, 7.0, U, 3.0, 5.0};
    s.sortMarkers();
    EXPECT_EQ(s.strip_Marker_Times, (StripMarkerTimes{U, 3.0, 5.0, 7.0, U, U}));

    s.strip_Marker_Times = {U, -2.0, 12.0, U, U, U};
    s.sortMarkers();
    EXPECT_EQ(s.strip_Marker_Times, (StripMarkerTimes{U, 0.0, 10.0, U, U, U}));

    s.strip_Marker_Times = {U, 2.0, 4.0, U, U, U};
    EXPECT_EQ(s.closestMarker(3.0), 2);   // equal distance: the later marker
    EXPECT_EQ(s.closestMarker(2.5), 1);
    s.strip_Marker_Times = {U, U, U, U, U, 4.0};
    EXPECT_EQ(s.closestMarker(4.0), 0);   // marker 5 is never the closest

    struct TabCase {
        bool backwards, control, option;
        double want1, want2;
    } const tabs[] = {
        {false, false, false, 11, 13},   // pushed back by the excess
        {false, true, false, 10, 12.2},
        {false, false, true, 10.2, 12.2},
        {true, false, false, 8, 10},
    };
    for (const TabCase& c : tabs) {
        InstanceEditStretch t = stretch(8, 13);
        t.strip_Marker_Times[1] = 10;
        t.strip_Marker_Times[2] = 12;
        t.tabMarkers(c.backwards, c.control, c.option);
        EXPECT_NEAR(t.strip_Marker_Times[1], c.want1, 1e-9);
        EXPECT_NEAR(t.strip_Marker_Times[2], c.want2, 1e-9);
    }
}

TEST(InstanceEditStretch, ControllerLineMapsBothWays)
{
    const InstanceEditStretch s = stretch(10, 20);
    EXPECT_DOUBLE_EQ(Stretch_Time_at_X(s, 10, 110, -5), 10);
    EXPECT_DOUBLE_EQ(Stretch_Time_at_X(s, 10, 110, 10), 10);
    EXPECT_DOUBLE_EQ(Stretch_Time_at_X(s, 10, 110, 60), 15);
    EXPECT_DOUBLE_EQ(Stretch_Time_at_X(s, 10, 110, 500), 20);
    EXPECT_EQ(Stretch_X_of_Time(s, 10, 110, 15), 60);
}

}  // namespace
