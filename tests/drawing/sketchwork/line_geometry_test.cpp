#include "drawing/sketchwork/line_geometry.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

CFRef<ZBLine*> segment(CGPoint from, CGPoint to)
{
    CFRef<ZBPoint*> origin = CFRef<ZBPoint*>::adopt(new ZBPoint(from));
    CFRef<ZBPoint*> destination = CFRef<ZBPoint*>::adopt(new ZBPoint(to));
    return CFRef<ZBLine*>::adopt(new ZBLine(origin.get(), destination.get()));
}

std::vector<CGPoint> pointListOf(CFArrayRef list)
{
    std::vector<CGPoint> points = ZBPoint::NSValuePointsFromZBPoints(list);
    if (list)
        CFRelease(list);
    return points;
}

TEST(LineGeometry, FunctionsOfTwoPoints)
{
    EXPECT_EQ(ZBLineDistanceBetween2Points({0, 0}, {3, 4}), 5);
    const struct {
        CGPoint p1, p2;
        double angle;
    } angles[] = {{{0, 0}, {1, 0}, std::numbers::pi},
                  {{1, 0}, {0, 0}, 0},
                  {{0, 5}, {0, 0}, std::numbers::pi / 2},
                  {{0, -5}, {0, 0}, -std::numbers::pi / 2},
                  {{-1, -1}, {0, 0}, std::numbers::pi * 5 / 4}};
    for (const auto& c : angles)
        EXPECT_DOUBLE_EQ(ZBLineAngleRadiansBetween2Points(c.p1, c.p2), c.angle) << c.p1.x << "," << c.p1.y;
    EXPECT_TRUE(std::isnan(ZBLineAngleRadiansBetween2Points({2, 2}, {2, 2})));
    EXPECT_EQ(frameWith2Points({10, 40}, {30, 20}), CGRectMake(10, 20, 20, 20));
    EXPECT_EQ(ZBLineMiddlePointBetween2Points({10, 40}, {30, 20}), CGPointMake(20, 30));
}

TEST(LineGeometry, DistanceCountsOnlyPointsBesideTheSegment)
{
    CFRef<ZBLine*> line = segment({0, 0}, {10, 0});
    const struct {
        CGPoint point;
        double distance;
        bool containedAt4;
    } cases[] = {{{5, 2}, 2, true},       {{5, -3}, 3, false},  {{0, 1}, 1, true},
                 {{10.5, 0}, DBL_MAX, false}, {{-0.1, 0.1}, DBL_MAX, false}};
    for (const auto& c : cases) {
        CFRef<ZBPoint*> p = CFRef<ZBPoint*>::adopt(new ZBPoint(c.point));
        EXPECT_EQ(line->distanceFromPoint(p.get()), c.distance) << c.point.x;
        EXPECT_EQ(line->containsPoint_withLineWidth(p.get(), 4), c.containedAt4) << c.point.x;
    }
    CFRef<ZBPoint*> beyond = CFRef<ZBPoint*>::adopt(new ZBPoint(11, 0));
    EXPECT_FALSE(line->containsPoint_withLineWidth(beyond.get(), 1e300));
    CFRef<ZBLine*> dot = segment({3, 3}, {3, 3});
    CFRef<ZBPoint*> same = CFRef<ZBPoint*>::adopt(new ZBPoint(3, 3));
    EXPECT_FALSE(dot->containsPoint_withLineWidth(same.get(), 10));
}

TEST(LineGeometry, SegmentIntersections)
{
    const struct {
        CGPoint a, b, c, d;
        bool crosses;
        CGPoint at;
    } cases[] = {
        {{0, 0}, {10, 5}, {0, 5}, {10, 0}, true, {5, 3}},      // 2.5 rounds away from zero
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, true, {10, 0}},   // touching at an end
        {{0, 0}, {10, 0}, {2, 0}, {8, 0}, false, {}},          // overlapping, parallel
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false, {}},         // parallel
        {{0, 0}, {10, 0}, {11, -1}, {11, 1}, false, {}},       // beyond the end
        {{0, 0}, {0, 0}, {0, 0}, {1, 1}, false, {}},           // no length
        {{-10, -5}, {0, 0}, {-10, 0}, {0, -5}, true, {-5, -3}},
    };
    for (const auto& c : cases) {
        CFRef<ZBLine*> first = segment(c.a, c.b);
        CFRef<ZBLine*> second = segment(c.c, c.d);
        CFRef<ZBPoint*> crossing = CFRef<ZBPoint*>::adopt(first->intersectionPointWithLine(second.get()));
        ASSERT_EQ(crossing.get() != nullptr, c.crosses) << c.c.x << "," << c.c.y;
        if (crossing) {
            EXPECT_EQ(crossing->pointValue(), c.at);
        }
    }
}

TEST(LineGeometry, CrossingsWithARectangleInEdgeOrder)
{
    const CGRect rect = CGRectMake(0, 0, 10, 10);
    const struct {
        CGPoint from, to;
        std::vector<CGPoint> crossings;
    } cases[] = {
        {{-5, 0}, {15, 10}, {{0, 3}, {10, 8}}},                       // left then right, rounded
        {{0, 0}, {10, 10}, {{0, 0}, {0, 0}, {10, 10}, {10, 10}}},     // each corner twice
        {{5, -5}, {5, 15}, {{5, 0}, {5, 10}}},                        // lower then upper
        {{2, 2}, {3, 3}, {}},
    };
    for (const auto& c : cases) {
        CFRef<ZBLine*> line = segment(c.from, c.to);
        const std::vector<CGPoint> found = pointListOf(line->intersectionPointsWithRect(rect));
        ASSERT_EQ(found.size(), c.crossings.size()) << c.from.x;
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i], c.crossings[i]) << c.from.x << " #" << i;
    }
}

TEST(LineGeometry, LinesKeepTheirPointObjectsAndArchivePointsAsFloats)
{
    CFRef<ZBPoint*> origin = CFRef<ZBPoint*>::adopt(new ZBPoint(0.1, 0.1));
    CFRef<ZBPoint*> destination = CFRef<ZBPoint*>::adopt(new ZBPoint(-3, 1e39));
    CFRef<ZBLine*> line = CFRef<ZBLine*>::adopt(new ZBLine(origin.get(), destination.get()));
    origin->setX(0.25);
    EXPECT_EQ(line->originPoint()->x(), 0.25);
    origin->setX(0.1);

    CFRef<CFDataRef> data = sketchworktest::archive(line.get());
    auto* read = static_cast<ZBLine*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBLineArchiveClass, &kZBPointArchiveClass}, data, nullptr));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->originPoint()->x(), static_cast<double>(0.1f));
    EXPECT_EQ(read->originPoint()->y(), 0.10000000149011612);
    EXPECT_EQ(read->destinationPoint()->y(), static_cast<double>(FLT_MAX));
    EXPECT_TRUE(CFEqual(data, sketchworktest::archive(read)));

    CFRef<CFDataRef> notANumber = sketchworktest::handWritten("ZBPoint", {{ZBPointXCodingKey, NAN}, {ZBPointYCodingKey, 2.0}});
    auto* point = static_cast<ZBPoint*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBPointArchiveClass}, notANumber, nullptr));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->pointValue(), CGPointMake(0, 2));
}

TEST(LineGeometry, PointListsConvertBothWaysAndNoneGivesNull)
{
    EXPECT_EQ(ZBPoint::ZBpointsFromNSValuePoints({}), nullptr);
    EXPECT_TRUE(ZBPoint::NSValuePointsFromZBPoints(nullptr).empty());
    const std::vector<CGPoint> values{{1, 2}, {3, 4}, {-5, 6}};
    EXPECT_EQ(pointListOf(ZBPoint::ZBpointsFromNSValuePoints(values)).size(), 3u);
    EXPECT_EQ(pointListOf(ZBPoint::ZBpointsFromNSValuePoints(values))[2], CGPointMake(-5, 6));
}

}  // namespace
