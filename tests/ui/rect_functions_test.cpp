#include "ui/rect_functions.h"

#include "platform/appkit/color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RectFunctions, AnEdgeOrCornerMovesWhileTheOppositeOneStays)
{
    const NSRect square = NSMakeRect(0, 0, 10, 10);
    struct Case {
        const char* name;
        NSRect moved, expected;
    };
    const Case cases[] = {
        {"min x", q_RECT_set_edge_to_location(square, NSMinXEdge, -5), NSMakeRect(-5, 0, 15, 10)},
        {"min y", q_RECT_set_edge_to_location(square, NSMinYEdge, 4), NSMakeRect(0, 4, 10, 6)},
        {"max x past min x", q_RECT_set_edge_to_location(square, NSMaxXEdge, -3), NSMakeRect(0, 0, -3, 10)},
        {"max y", q_RECT_set_edge_to_location(square, NSMaxYEdge, 20), NSMakeRect(0, 0, 10, 20)},
        {"not an edge", q_RECT_set_edge_to_location(square, 7, 20), square},
        {"corner 3", q_RECT_set_corner_to_point(square, q_RECT_corner_MaxXMaxY, {15, 20}), NSMakeRect(0, 0, 15, 20)},
        {"corner 0", q_RECT_set_corner_to_point(square, q_RECT_corner_MinXMinY, {-5, -5}), NSMakeRect(-5, -5, 15, 15)},
        {"corner 1", q_RECT_set_corner_to_point(square, q_RECT_corner_MinXMaxY, {2, 30}), NSMakeRect(2, 0, 8, 30)},
        {"corner 2", q_RECT_set_corner_to_point(square, q_RECT_corner_MaxXMinY, {30, 2}), NSMakeRect(0, 2, 30, 8)},
        {"not a corner", q_RECT_set_corner_to_point(square, 4, {30, 2}), square},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.moved, c.expected) << c.name;
}

TEST(RectFunctions, QuickDrawAndCocoaRectanglesConvert)
{
    const Rect quickDraw{10, 20, 110, 220};
    EXPECT_EQ(q_RECT_NSRect_from_Rect(quickDraw, false), NSMakeRect(20, 110, 200, 100));
    EXPECT_EQ(q_RECT_NSRect_from_Rect(quickDraw, true), NSMakeRect(20, 10, 200, 100));
    EXPECT_EQ(q_RECT_NSRect_from_Rect(Rect{110, 220, 10, 20}, true), NSMakeRect(220, 110, 200, 100));

    struct Case {
        const char* name;
        NSRect cocoa;
        bool topDown;
        Rect expected;
    };
    const Case cases[] = {
        {"top down undoes the conversion", NSMakeRect(20, 10, 200, 100), true, quickDraw},
        {"bottom up", NSMakeRect(20, 110, 200, 100), false, Rect{210, 20, 110, 220}},
        {"truncated after adding", NSMakeRect(20.9, 10.9, 100.5, 50.5), true, Rect{10, 20, 61, 121}},
        {"toward zero", NSMakeRect(-2.5, -1.5, 1, 1), true, Rect{-1, -2, 0, -1}},
    };
    for (const Case& c : cases) {
        const Rect r = q_RECT_Rect_from_NSRect(c.cocoa, c.topDown);
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
    }

    EXPECT_EQ(q_RECT_normalize(NSMakeRect(10, 10, -4, -6)), NSMakeRect(6, 4, 4, 6));
    EXPECT_EQ(q_RECT_rect_between_points({7, 1}, {2, 9}), NSMakeRect(2, 1, 5, 8));
}

TEST(RectFunctions, ColourDifference)
{
    NSAutoreleasePool pool;
    NSColor* black = NSColor::blackColor();
    NSColor* white = NSColor::whiteColor();
    NSColor* red = NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1);
    NSColor* clearRed = NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 0);
    EXPECT_NEAR(q_COLOR_difference_between_NSColors(black, white), 0.5 * std::sqrt(3.0), 1e-6);
    EXPECT_NEAR(q_COLOR_difference_between_NSColors(red, clearRed), 0.5, 1e-6);
    EXPECT_EQ(q_COLOR_difference_between_NSColors(red, NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1)), 0);
    EXPECT_EQ(q_COLOR_difference_between_NSColors(red, nullptr), 1);
    EXPECT_EQ(q_COLOR_difference_between_NSColors(nullptr, nullptr), 1);
}

}  // namespace
