#include "core/rectangles.h"

#include <gtest/gtest.h>

namespace {

bool same(const Rect& a, const Rect& b)
{
    return Equal_Rect(a, b) == 1;
}

TEST(Rectangles, PointsNearTheHandlesOfARectangle)
{
    const Rect r{10, 10, 50, 90};
    const struct {
        SInt16 v, h;
        SInt32 part;
    } cases[] = {
        {10, 10, kCornerTopLeft}, {50, 10, kCornerBottomLeft}, {50, 90, kCornerBottomRight}, {10, 90, kCornerTopRight},
        {10, 40, kEdgeTop},       {50, 40, kEdgeBottom},       {30, 10, kEdgeLeft},          {30, 90, kEdgeRight},
        {30, 40, kEdgeNone},      {30, 94, kEdgeNone},         {30, 93, kEdgeNone},          {7, 40, kEdgeTop},
        {52, 92, kCornerBottomRight}, {53, 40, kEdgeNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Point_Near_Rect_Part(Point{c.v, c.h}, r, 3), c.part) << c.v << "," << c.h;
}

TEST(Rectangles, ConversionsFlipAndClampEdges)
{
    const Rect r{10, 20, 110, 220};
    NSRect ns;
    EXPECT_EQ(Copy_Rect_to_NSRect_with_flip(r, ns, 500), 0);
    EXPECT_EQ(ns, NSMakeRect(20, 390, 200, 100));
    Rect back{};
    Copy_NSRect_to_Rect_with_flip(ns, back, 500);
    EXPECT_TRUE(same(back, r));

    CGRect cg;
    Copy_Rect_to_CGRect(r, cg, Rect{0, 0, 300, 400});
    EXPECT_EQ(cg, CGRectMake(20, 190, 200, 100));
    Copy_Rect_to_HIRect_with_window_flip(cg, r, Rect{100, 0, 400, 400});
    EXPECT_EQ(cg, CGRectMake(20, 190, 200, 100));
    Copy_Rect_to_HIRect(cg, r);
    EXPECT_EQ(cg, CGRectMake(20, 10, 200, 100));

    Copy_HIRect_to_Rect(back, CGRectMake(31000, 10.9, 5000, 20));
    EXPECT_TRUE(same(back, Rect{10, 31000, 30, 32000}));
    PMRect page;
    Copy_Rect_to_PMRect(page, r);
    page.right += 0.75;
    Copy_PMRect_to_Rect(back, page);
    EXPECT_TRUE(same(back, r));
}

TEST(Rectangles, SortingBoundingAndMovingInsideBounds)
{
    Rect r{20, 30, 10, 5};
    EXPECT_TRUE(same(Sort_out_Rect(r), Rect{10, 5, 20, 30}));
    EXPECT_TRUE(same(Get_Bounding_Rect(Rect{0, 0, 0, 0}, Rect{10, 10, 20, 20}), Rect{0, 0, 20, 20}));

    const Rect bounds{0, 0, 100, 200};
    const struct {
        Rect rect;
        SInt32 moved;
        Rect result;
    } cases[] = {
        {{20, 20, 50, 50}, 0, {20, 20, 50, 50}},
        {{20, 180, 50, 230}, 1, {20, 140, 50, 190}},
        {{-20, 2, 10, 32}, 1, {10, 10, 40, 40}},
        {{20, 0, 50, 300}, 1, {20, 10, 50, 190}},    // wider: on the left edge, cut on the right
        {{0, 20, 200, 50}, 1, {10, 20, 90, 50}},     // taller: on the bottom edge, cut at the top
    };
    for (const auto& c : cases) {
        Rect moved = c.rect;
        EXPECT_EQ(Move_Rect_Inside_Rect_If_Necessary(moved, bounds, 10), c.moved);
        EXPECT_TRUE(same(moved, c.result)) << moved.top << " " << moved.left << " " << moved.bottom << " " << moved.right;
    }
}

TEST(Rectangles, RescalingByPowersOfTwoKeepsTheCorner)
{
    const struct {
        Rect rect;
        SInt32 target;
        Rect result;
    } cases[] = {
        {{5, 5, 405, 805}, 120, {5, 5, 105, 205}},
        {{5, 5, 35, 65}, 100, {5, 5, 125, 245}},
        {{0, 0, 100, 200}, 100, {0, 0, 100, 200}},
    };
    for (const auto& c : cases) {
        Rect r = c.rect;
        Rect_rescale_to_Get_Closest_to_height(r, c.target);
        EXPECT_TRUE(same(r, c.result)) << r.bottom << " " << r.right;
    }
}

TEST(Rectangles, FloatingRectanglesAndPoints)
{
    const NSRect r = NSMakeRect(10, 20, 30, 40);
    EXPECT_EQ(NSPoint_in_NSRect(NSMakePoint(40, 30), r), 1);
    EXPECT_EQ(NSPoint_in_NSRect(NSMakePoint(40.5, 30), r), 0);
    EXPECT_EQ(Point_in_HIRect(CGRectMake(10.7, 20, 30, 40), Point{30, 40}), 1);
    EXPECT_EQ(Point_in_HIRect(CGRectMake(10.7, 20, 30, 40), Point{30, 41}), 0);
    EXPECT_DOUBLE_EQ(NSPoints__distance_between(NSMakePoint(0, 0), NSMakePoint(3, 4)), 5);

    const struct {
        CGFloat proportion;
        SInt32 result;
        CGSize size;
    } proportions[] = {{0.5, 0, {100, 50}}, {2, 0, {50, 100}}, {0, -1, {100, 100}}};
    for (const auto& c : proportions) {
        CGRect square = CGRectMake(0, 0, 100, 100);
        EXPECT_EQ(CGRect__Set_rect_to_this_proportion_by_reducing_longest_proportion_side(square, c.proportion), c.result);
        EXPECT_EQ(square.size, c.size) << c.proportion;
    }

    CGRect limited = CGRectMake(0, 0, 50.9, 50);
    Limit_Rect_To_Rect(limited, CGRectMake(20.5, 10, 100, 100));
    EXPECT_EQ(limited, CGRectMake(20, 10, 30, 40));
    CGRect apart = CGRectMake(0, 0, 10, 10);
    Limit_Rect_To_Rect(apart, Rect{50, 50, 60, 60});
    EXPECT_EQ(apart, CGRectZero);

    NSRect shrunk = NSMakeRect(0, 0, 200, 50);
    NSRect__Shrink_Rect_to_fit(shrunk, 100, 100);
    EXPECT_EQ(shrunk, NSMakeRect(50, 0, 100, 50));
    NSRect inner = NSMakeRect(0, 0, 10, 20);
    NSRect__centre_in_Rect(NSMakeRect(100, 100, 50, 50), inner);
    EXPECT_EQ(inner, NSMakeRect(120, 115, 10, 20));
    CGRect inset = CGRectMake(0, 0, 10, 10);
    InsetHIRect(inset, 2, 3);
    EXPECT_EQ(inset, CGRectMake(2, 3, 6, 4));
}

TEST(Rectangles, RegionsOverlapOnlyWhereTheyMeet)
{
    RgnHandle a = NewRgn();
    RgnHandle b = NewRgn();
    const Rect left{0, 0, 10, 10};
    RectRgn(a, &left);
    struct Case {
        const char* name;
        Rect other;
        SInt32 overlap;
    };
    const Case cases[] = {{"crossing", {5, 5, 15, 15}, 1}, {"side by side", {0, 10, 10, 20}, 0}, {"apart", {50, 50, 60, 60}, 0}};
    for (const Case& c : cases) {
        RectRgn(b, &c.other);
        EXPECT_EQ(Do_Regions_Overlap(a, b), c.overlap) << c.name;
    }
    EXPECT_EQ(Do_Regions_Overlap(a, nullptr), 0);
    DisposeRgn(a);
    DisposeRgn(b);
}

}  // namespace
