#include "drawing/sketchwork/line_geometry.h"
#include "drawing/sketchwork/spline.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Spline = CFRef<ZBSpline*>;

Spline splineFrom(const std::vector<CGPoint>& values, double scale)
{
    CFRef<ZBStroke*> stroke = CFRef<ZBStroke*>::adopt(new ZBStroke());
    return Spline::adopt(ZBSpline::splineWithPointsValues_originLineEndingId_destinationLineEndingId_stroke_smooth_scaled(
        values, nullptr, CFSTR("Filled Arrow"), stroke.get(), true, scale));
}

ZBSpline* readSpline(CFDataRef data)
{
    return static_cast<ZBSpline*>(NSKeyedUnarchiver::unarchivedObjectOfClasses(
        {&kZBSplineArchiveClass, &kZBStrokeArchiveClass, &kZBColorArchiveClass, &kZBLineEndingArchiveClass,
         &kZBPointArchiveClass, &kNSArrayArchiveClass},
        data, nullptr));
}

TEST(Spline, PointsScaleAndResize)
{
    Spline spline = splineFrom({{10, 20}, {30, 20}, {30, 60}}, 2);
    EXPECT_EQ(spline->originPoint(), CGPointMake(5, 10));
    EXPECT_EQ(spline->destinationPoint(), CGPointMake(15, 30));
    EXPECT_EQ(spline->relativePoints(), (std::vector<CGPoint>{{10, 0}, {10, 20}}));
    EXPECT_EQ(spline->points(), (std::vector<CGPoint>{{5, 10}, {15, 10}, {15, 30}}));
    EXPECT_EQ(spline->count(), 2u);
    EXPECT_EQ(spline->frame(), CGRectMake(5, 10, 10, 20));

    spline->setFrame(CGRectMake(5, 10, 20, 10));
    EXPECT_EQ(spline->scaleFactorX(), 2.0);
    EXPECT_EQ(spline->scaleFactorY(), 0.5);
    EXPECT_EQ(spline->points(), (std::vector<CGPoint>{{5, 10}, {25, 10}, {25, 20}}));
    EXPECT_EQ(spline->destinationPoint(), CGPointMake(25, 20));

    spline->setPosition({100, 100});
    EXPECT_EQ(spline->points(), (std::vector<CGPoint>{{100, 100}, {120, 100}, {120, 110}}));
    EXPECT_EQ(spline->relativePoints(), (std::vector<CGPoint>{{10, 0}, {10, 20}}));

    Spline negative = splineFrom({{-40, -10}, {-20, -30}, {-30, -50}}, 1);
    EXPECT_EQ(negative->frame(), CGRectMake(-40, -50, 20, 40));
    Spline flat = splineFrom({{0, 5}, {10, 5}, {20, 5}}, 1);
    flat->setFrame(CGRectMake(0, 5, 40, 30));
    EXPECT_EQ(flat->scaleFactorX(), 2.0);
    EXPECT_EQ(flat->scaleFactorY(), 1.0);
}

TEST(Spline, AddingPointsAndRefusedValues)
{
    Spline spline = Spline::adopt(new ZBSpline());
    int added = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(ZBSplineAddedPointNotification, spline.get(),
                                                                          [&](const NSNotification&) { ++added; });
    spline->addContinuousPoints_scaled({{20, 20}}, 2);
    spline->addContinuousPoints_scaled({{40, 10}, {60, 30}}, 2);
    EXPECT_EQ(spline->points(), (std::vector<CGPoint>{{10, 10}, {20, 5}, {30, 15}}));
    EXPECT_EQ(spline->position(), CGPointMake(10, 5));
    EXPECT_EQ(added, 2);

    const struct {
        std::vector<CGPoint> values;
        double scale;
    } refused[] = {{{{1, 1}}, 0}, {{{1, 1}}, -2}, {{{1, 1}}, NAN}, {{{NAN, 1}, {INFINITY, 0}}, 1}, {{}, 1}};
    for (const auto& r : refused) {
        spline->addPoints_scaled(r.values, r.scale);
        EXPECT_EQ(spline->count(), 2u) << r.scale;
    }
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    // The frame is the box of the points whatever was done to them.
    spline->addContinuousPoints_scaled({{-30, 70}, {90, -10}}, 3);
    EXPECT_EQ(spline->frame(), ZBSpline::frameWithPointsValues(spline->points()));
    spline->setFrame(CGRectMake(7, 9, 33, 0.5));
    EXPECT_EQ(spline->frame(), ZBSpline::frameWithPointsValues(spline->points()));
    spline->setNormalizedPoints_scaleFactorX_scaleFactorY(spline->relativePoints(), -2, 0.25);
    EXPECT_EQ(spline->frame(), ZBSpline::frameWithPointsValues(spline->points()));

    EXPECT_TRUE(ZBSpline::relativePointsValuesFromPointsValues({}).empty());
    spline->setPoints({});
    EXPECT_EQ(spline->count(), 0u);
    EXPECT_TRUE(CGRectIsNull(ZBSpline::frameWithPointsValues({})));
}

TEST(Spline, SmoothnessUndoesAndArchives)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    Spline spline = splineFrom({{0, 0}, {30, 20}, {30, 60}}, 1);
    spline->setUndoManager(undo.get());
    int changed = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        ZBSplineSmoothnessChangedNotification, spline.get(), [&](const NSNotification&) { ++changed; });
    undo->beginUndoGrouping();
    spline->setUserSmooth(false);
    undo->endUndoGrouping();
    undo->undo();
    EXPECT_TRUE(spline->smooth());
    EXPECT_EQ(changed, 2);
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    spline->setFrame(CGRectMake(0, 0, 60, 30));
    CFRef<CFDataRef> data = sketchworktest::archive(spline.get());
    ZBSpline* read = readSpline(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->points(), spline->points());
    EXPECT_EQ(read->scaleFactorY(), 0.5);
    EXPECT_TRUE(read->smooth());
    EXPECT_TRUE(CFEqual(read->destinationLineEnding()->lineEndingId(), CFSTR("Filled Arrow")));
    EXPECT_TRUE(CFEqual(sketchworktest::withoutKey(data, ZBObjectHashCodingKey),
                        sketchworktest::withoutKey(sketchworktest::archive(read), ZBObjectHashCodingKey)));

    // Older archives without smoothness read as smooth; a missing or broken scale factor as 0.
    ZBSpline* older = readSpline(sketchworktest::handWritten(
        "ZBSpline", {{ZBObjectVersionCodingKey, SInt64{5}}, {ZBSplineScaleFactorXCodingKey, NAN}}));
    ASSERT_TRUE(older);
    EXPECT_TRUE(older->smooth());
    EXPECT_EQ(older->scaleFactorX(), 0);
    EXPECT_EQ(older->count(), 0u);
}

TEST(Spline, CopiesAndTheToolsModelObject)
{
    Spline spline = splineFrom({{10, 20}, {30, 20}, {30, 60}}, 2);
    spline->setFrame(CGRectMake(5, 10, 20, 10));
    Spline copy = Spline::adopt(static_cast<ZBSpline*>(spline->copyWithZone()));
    EXPECT_EQ(copy->points(), spline->points());
    EXPECT_EQ(copy->scaleFactorX(), 2.0);

    CFRef<ZBFreehandToolModelObject*> tool = CFRef<ZBFreehandToolModelObject*>::adopt(
        ZBSpline::splineWithPointsValues_originLineEnding_destinationLineEnding_stroke_smooth_scaled<
            ZBFreehandToolModelObject>({}, nullptr, nullptr, nullptr, ZBSplineSmoothnessDefaultValue, 1));
    EXPECT_EQ(tool->queryInterface(ZBFramedObjectInterfaceRef()), nullptr);
    EXPECT_EQ(tool->queryInterface(ZBStrokeObjectInterfaceRef()), tool.get());
    EXPECT_EQ(tool->queryInterface(ZBLineEndingsInterfaceRef()), tool.get());
    EXPECT_EQ(tool->queryInterface(ZBSplineInterfaceRef()), tool.get());
    EXPECT_TRUE(tool->smooth());
}

}  // namespace
