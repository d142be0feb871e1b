#include "drawing/sketchwork/angle.h"
#include "drawing/sketchwork/text_box.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/text/font_metrics.h"
#include "platform/appkit/services/undo_manager.h"
#include "archive_fixture.h"
#include "notification_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace angletest {

using Angle = CFRef<ZBAngle*>;
constexpr double kPi = std::numbers::pi;

Angle angleOf(CGPoint origin, CGPoint middle, CGPoint destination)
{
    Angle angle = Angle::adopt(new ZBAngle());
    angle->setOrigin_destination(origin, destination);
    angle->setMiddlePoint(middle);
    return angle;
}

using Counter = sketchworktest::NotificationCounter;

void expectNear(CGPoint actual, CGPoint expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

TEST(Angle, DegreesRaysAndLabelPoints)
{
    const struct {
        const char* name;
        CGPoint o, m, d;
        double degrees;
        std::array<double, 2> rays;
        double smallBisector, bigBisector;
    } cases[] = {
        {"right", {0, 0}, {10, 0}, {10, 10}, 90, {kPi, kPi / 2}, 3 * kPi / 4, -kPi / 4},
        {"straight", {0, 0}, {1, 0}, {2, 0}, 180, {2 * kPi, kPi}, 3 * kPi / 2, kPi / 2},
        {"reflex side", {10, 10}, {10, 0}, {0, 0}, 90, {kPi, kPi / 2}, 3 * kPi / 4, -kPi / 4},
        {"vertex on origin", {10, 0}, {10, 0}, {10, 10}, 0, {kPi / 2, kPi / 2}, kPi / 2, -kPi / 2},
        {"vertex on both", {3, 3}, {3, 3}, {3, 3}, 0, {kPi, kPi}, kPi, 0},
    };
    for (const auto& c : cases) {
        Angle angle = angleOf(c.o, c.m, c.d);
        EXPECT_NEAR(angle->minimalAngleInDegree(), c.degrees, 1e-9) << c.name;
        const std::array<double, 2> rays = angle->minimalAngleRaysAngles();
        EXPECT_NEAR(rays[0], c.rays[0], 1e-9) << c.name;
        EXPECT_NEAR(rays[1], c.rays[1], 1e-9) << c.name;
        const std::array<CGPoint, 2> labels = angle->anglePointsWithSmallAngleRadius_bigAngleRadius(2, 5);
        expectNear(labels[0], {c.m.x + 2 * std::cos(c.smallBisector), c.m.y + 2 * std::sin(c.smallBisector)}, c.name);
        expectNear(labels[1], {c.m.x + 5 * std::cos(c.bigBisector), c.m.y + 5 * std::sin(c.bigBisector)}, c.name);
    }

    Angle straight = angleOf({0, 0}, {1, 0}, {2, 0});
    EXPECT_EQ(straight->alphaOrigin(), 0);
    EXPECT_DOUBLE_EQ(straight->alphaDestination(), kPi);
    bool beyond = true;
    EXPECT_DOUBLE_EQ(straight->bissectriceRadians(&beyond), kPi / 2);
    EXPECT_FALSE(beyond);
    EXPECT_TRUE(straight->isToFixSmallAnglePoint());
}

TEST(Angle, SmallAngleLabelLiesBetweenTheRays)
{
    Angle angle = angleOf({0, 0}, {10, 0}, {0, 1});
    EXPECT_NEAR(angle->minimalAngleInDegree(), ZBAngle::radiansToDegree(std::atan(0.1)), 1e-9);
    const std::array<CGPoint, 2> labels = angle->anglePointsWithSmallAngleRadius_bigAngleRadius(5, 5);
    EXPECT_LT(labels[0].x, 10);
    EXPECT_GT(labels[0].y, 0);
    EXPECT_LT(labels[0].y, (10 - labels[0].x) / 10) << "below the ray to (0, 1)";
    EXPECT_GT(labels[1].x, 10) << "the other label on the far side of the vertex";
}

TEST(Angle, FrameMovesAndMiddlePointChanges)
{
    Angle angle = angleOf({-30, -5}, {-10, -20}, {-2, -1});
    EXPECT_EQ(angle->frame(), CGRectMake(-30, -20, 28, 19));
    angle->setPosition({0, 0});
    EXPECT_EQ(angle->originPoint(), CGPointMake(0, 15));
    EXPECT_EQ(angle->middlePoint(), CGPointMake(20, 0));
    EXPECT_EQ(angle->destinationPoint(), CGPointMake(28, 19));

    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    angle->setUndoManager(undo.get());
    Counter moving(ZBFramedObjectPositionIsChangingNotification, angle.get());
    angle->setMiddlePointChanging({20, 0});
    EXPECT_EQ(moving.count, 0);
    undo->beginUndoGrouping();
    angle->setUserMiddlePoint({40, -10});
    undo->endUndoGrouping();
    EXPECT_EQ(moving.count, 1);
    EXPECT_EQ(angle->frame(), CGRectMake(0, -10, 40, 29));
    undo->undo();
    EXPECT_EQ(angle->middlePoint(), CGPointMake(20, 0));
}

TEST(Angle, TextAttributeEditsUndoAndNotify)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    Angle angle = angleOf({0, 0}, {10, 0}, {10, 10});
    angle->setUndoManager(undo.get());
    Counter changed(ZBTextObjectDidChangeNotification, angle.get());
    EXPECT_EQ(angle->textFontSize(), 10);

    angle->setUserTextFontSize(10);
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(changed.count, 0);
    undo->beginUndoGrouping();
    angle->setUserTextColor(angle->textColor());
    undo->endUndoGrouping();
    EXPECT_TRUE(undo->canUndo());
    EXPECT_EQ(changed.count, 1);

    CFRef<CFStringRef> before = CFRef<CFStringRef>::retain(angle->textFontName());
    const void* keys[] = {NSFontNameAttribute, NSFontAttributeName};
    const void* fonts[] = {NSFont::fontWithName_size(NSSystemFontName(), 20), NSFont::fontWithName_size(CFSTR("Other"), 30)};
    ASSERT_TRUE(fonts[0] && fonts[1]);
    CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, fonts, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    undo->beginUndoGrouping();
    angle->setUserTextAttributes(attributes.get());
    undo->endUndoGrouping();
    EXPECT_TRUE(CFEqual(angle->textFontName(), NSSystemFontName()));
    EXPECT_EQ(angle->textFontSize(), 20);
    EXPECT_TRUE(CFEqual(undo->undoActionName(), CFSTR("Change Text")));
    undo->undo();
    EXPECT_TRUE(CFEqual(angle->textFontName(), before.get())) << "the stored name, installed or not";
    EXPECT_EQ(angle->textFontSize(), 10);
    EXPECT_EQ(angle->queryInterface(ZBLineEndingsInterfaceRef()), nullptr);
    EXPECT_EQ(angle->queryInterface(ZBTextAttributesInterfaceRef()), angle.get());
}

TEST(Angle, ScaledCopiesHaveTheirOwnTextObject)
{
    Angle angle = angleOf({10, 20}, {4, 8}, {-6, 2});
    Angle copy = Angle::adopt(new ZBAngle());
    angle->setUpObjectWithSelf_scaled(copy.get(), 2);
    EXPECT_EQ(copy->originPoint(), CGPointMake(5, 10));
    EXPECT_EQ(copy->middlePoint(), CGPointMake(2, 4));
    EXPECT_EQ(copy->destinationPoint(), CGPointMake(-3, 1));
    EXPECT_NE(copy->textObject(), angle->textObject());
    EXPECT_EQ(copy->textFontSize(), angle->textFontSize());

    // A scale that cannot divide leaves the points as they are rather than infinite.
    for (double unusable : {0.0, -1.0, std::nan("")}) {
        Angle unscaled = Angle::adopt(new ZBAngle());
        angle->setUpObjectWithSelf_scaled(unscaled.get(), unusable);
        EXPECT_EQ(unscaled->originPoint(), CGPointMake(10, 20)) << unusable;
        EXPECT_EQ(unscaled->middlePoint(), CGPointMake(4, 8)) << unusable;
        EXPECT_EQ(unscaled->destinationPoint(), CGPointMake(-6, 2)) << unusable;
    }
}

TEST(Angle, ArchivesRoundTripAndReadAMissingVertexAsZero)
{
    Angle angle = angleOf({1, 2}, {30.5, 40}, {-3, 4});
    angle->setUserTextFontSize(14);
    CFRef<CFDataRef> data = sketchworktest::archive(angle.get());
    auto read = [](CFDataRef bytes) {
        return static_cast<ZBAngle*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBAngleArchiveClass}, bytes, nullptr));
    };
    ZBAngle* back = read(data.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->middlePoint(), CGPointMake(30.5, 40));
    EXPECT_EQ(back->textFontSize(), 14);
    EXPECT_TRUE(CFEqual(sketchworktest::withoutKey(data.get(), ZBObjectHashCodingKey),
                        sketchworktest::withoutKey(sketchworktest::archive(back), ZBObjectHashCodingKey)));

    CFRef<CFPropertyListRef> withoutVertex = sketchworktest::withoutKey(data.get(), ZBAngleMiddlePointCodingKey);
    CFRef<CFDataRef> bytes = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, withoutVertex.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
    ZBAngle* noVertex = read(bytes.get());
    ASSERT_TRUE(noVertex);
    EXPECT_EQ(noVertex->middlePoint(), CGPointMake(0, 0));
    EXPECT_EQ(noVertex->originPoint(), CGPointMake(1, 2));
}

}  // namespace angletest
