#include "ui/rect_functions.h"

#include <gtest/gtest.h>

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

}  // namespace
