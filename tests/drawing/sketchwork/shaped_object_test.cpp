#include "drawing/sketchwork/shaped_object.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using sketchworktest::archive;
using sketchworktest::handWritten;

CFRef<ZBShapedObject*> newShape(CGRect frame, SInt32 shape = ZBShapeRoundedRectangle)
{
    CFRef<ZBShapedObject*> object = CFRef<ZBShapedObject*>::adopt(new ZBShapedObject(frame));
    object->setShape(shape);
    return object;
}

CFRef<ZBImage*> newImage(std::size_t width, std::size_t height)
{
    CGContextRef context = CGBitmapContextCreate(width, height);
    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    return CFRef<ZBImage*>::adopt(ZBImage::imageWithImageObject(image.get()));
}

ZBShapedObject* readShape(CFDataRef data)
{
    return static_cast<ZBShapedObject*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBShapedObjectArchiveClass}, data, nullptr));
}

// The names of the shape notifications the object posts while the block runs.
template <typename Block>
std::vector<std::string> shapeNotices(const ZBShapedObject* object, Block block)
{
    std::vector<std::string> names;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        nullptr, object, [&](const NSNotification& note) { names.push_back(CFStringToUTF8(note.name())); });
    block();
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    std::erase_if(names, [](const std::string& name) { return name.find("Shape") == std::string::npos; });
    return names;
}

TEST(ShapedObject, CornerRadiiStayWithinHalfTheSmallerSide)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        CGSize size;
        double asked;
        double kept;
    } cases[] = {
        {{10, 6}, 4, 3}, {{7, 20}, 4, 3}, {{100, 100}, 2.5, 2.5}, {{100, 100}, -2, 0}, {{100, 100}, nan, 0}, {{0, 0}, 4, 0},
    };
    for (const Case& c : cases) {
        CFRef<ZBShapedObject*> object = newShape({{0, 0}, c.size});
        object->setCornerRadius(c.asked);
        EXPECT_EQ(object->cornerRadius(), c.kept) << c.size.width << "x" << c.size.height << " " << c.asked;
    }
    CFRef<ZBShapedObject*> fresh = CFRef<ZBShapedObject*>::adopt(new ZBShapedObject());
    EXPECT_EQ(fresh->fillType(), ZBFillTypeColor);
    EXPECT_EQ(fresh->shape(), ZBShapeRectangle);
    EXPECT_EQ(fresh->cornerRadius(), ZBShapedObjectCornerRadiusDefault);
}

TEST(ShapedObject, AResizeClampsTheRadiusAndUndoesInOneStep)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    CFRef<ZBShapedObject*> object = newShape(CGRectMake(0, 0, 100, 100));
    object->setCornerRadius(12);
    object->setUndoManager(undo.get());
    const auto notices = shapeNotices(object.get(), [&] {
        undo->beginUndoGrouping();
        object->setUserFrame(CGRectMake(0, 0, 20, 10));
        undo->endUndoGrouping();
    });
    EXPECT_EQ(object->cornerRadius(), 5);
    EXPECT_EQ(notices, std::vector<std::string>{"ZBShapeObjectDidChangeNotification"});
    undo->beginUndoGrouping();
    object->setUserFrame(CGRectMake(0, 0, 100, 100));
    undo->endUndoGrouping();
    EXPECT_EQ(object->cornerRadius(), 5);
    undo->undo();
    EXPECT_EQ(object->frame(), CGRectMake(0, 0, 20, 10));
    undo->undo();
    EXPECT_EQ(object->frame(), CGRectMake(0, 0, 100, 100));
    EXPECT_FALSE(undo->canUndo());
    EXPECT_TRUE(shapeNotices(object.get(), [&] { object->setUserShape(object->shape()); }).empty());
}

TEST(ShapedObject, ArchivesRoundTripInSinglePrecision)
{
    CFRef<ZBShapedObject*> object = newShape(CGRectMake(3, 4, 50, 40), ZBShapeEllipse);
    object->setCornerRadius(4.3);
    object->setUserFillType(ZBFillTypeGradient);
    object->setUserStrokeWidth(2);
    CFRef<CFDataRef> data = archive(object.get());
    ZBShapedObject* read = readShape(data.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->cornerRadius(), 4.300000190734863);
    EXPECT_EQ(read->shape(), ZBShapeEllipse);
    EXPECT_EQ(read->fillType(), ZBFillTypeGradient);
    ASSERT_TRUE(read->gradientEndcolor());
    EXPECT_EQ(read->strokeWidth(), 2);
    EXPECT_TRUE(CFEqual(sketchworktest::withoutKey(data.get(), ZBObjectHashCodingKey),
                        sketchworktest::withoutKey(archive(read), ZBObjectHashCodingKey)));

    CFRef<CFDataRef> older = handWritten("ZBShapedObject", {{ZBObjectVersionCodingKey, SInt64{3}},
                                                            {ZBObjectFrameSizeWidthCodingKey, 30.0},
                                                            {ZBObjectFrameSizeHeightCodingKey, 30.0},
                                                            {ZBObjectFillTypeCodingKey, SInt64{ZBFillTypeNone}},
                                                            {ZBObjectShapeCodingKey, SInt64{ZBShapeEllipse}},
                                                            {ZBShapedObjectCornerRadiusCodingKey, 9.0}});
    ZBShapedObject* old = readShape(older.get());
    ASSERT_TRUE(old);
    EXPECT_EQ(old->fillType(), ZBFillTypeNone);
    EXPECT_EQ(old->shape(), ZBShapeEllipse);
    EXPECT_EQ(old->cornerRadius(), ZBShapedObjectCornerRadiusDefault);
    ASSERT_TRUE(old->color());
}

TEST(ShapedObject, FillTypeDecidesTheGenericColourAndTheImageShape)
{
    CFRef<ZBShapedObject*> object = newShape(CGRectMake(0, 0, 200, 100), ZBShapeRectangle);
    const std::pair<SInt32, bool> generic[] = {
        {ZBFillTypeNone, false}, {ZBFillTypeColor, true}, {ZBFillTypeImage, false}, {ZBFillTypeGradient, true}};
    for (auto [type, answers] : generic) {
        object->setUserFillType(type);
        EXPECT_EQ(object->queryInterface(ZBGenericColorInterfaceRef()) != nullptr, answers) << type;
    }
    EXPECT_EQ(object->shape(), ZBShapeRectangle) << "a gradient leaves a rectangle alone";

    object->setUserFillType(ZBFillTypeImage);
    object->setUserFillImage(newImage(200, 100).get());
    object->setUserShape(ZBShapeOfImage);
    EXPECT_EQ(CFArrayGetCount(object->availableImageFillTypes()), 2);
    EXPECT_EQ(object->imageFillType(), ZBImageFillTypeOriginal);
    object->setUserFrame(CGRectMake(0, 0, 300, 100));
    EXPECT_EQ(object->imageFillType(), ZBImageFillTypeStretch);
    object->setUserImageFillType(ZBImageFillTypeOriginal);
    EXPECT_EQ(object->frame().size, CGSizeMake(200, 100));
    object->setUserFillType(ZBFillTypeColor);
    EXPECT_EQ(object->shape(), ZBShapeRectangle);
}

TEST(ShapedObject, StyleComesOnlyFromShapesAndUndoesInOneStep)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    CFRef<ZBShapedObject*> object = newShape(CGRectMake(0, 0, 50, 50), ZBShapeRectangle);
    object->setUndoManager(undo.get());
    CFRef<ZBStrokedObject*> line = CFRef<ZBStrokedObject*>::adopt(new ZBStrokedObject());
    line->setStrokeWidth(7);
    object->applyUserStyleWithObject(line.get());
    EXPECT_FALSE(undo->canUndo());

    CFRef<ZBShapedObject*> model = newShape(CGRectMake(0, 0, 80, 80), ZBShapeRoundedRectangle);
    model->setCornerRadius(9);
    model->setColor(CFRef<ZBColor*>::adopt(ZBColor::redColor()).get());
    model->setStrokeWidth(3);
    undo->beginUndoGrouping();
    object->applyUserStyleWithObject(model.get());
    undo->endUndoGrouping();
    EXPECT_EQ(object->shape(), ZBShapeRoundedRectangle);
    EXPECT_EQ(object->cornerRadius(), 9);
    EXPECT_EQ(object->strokeWidth(), 3);
    EXPECT_EQ(object->color(), model->color());
    undo->undo();
    EXPECT_EQ(object->shape(), ZBShapeRectangle);
    EXPECT_EQ(object->strokeWidth(), 0);
    EXPECT_EQ(object->cornerRadius(), ZBShapedObjectCornerRadiusDefault);

    CFRef<ZBShapedObject*> imageless = newShape(CGRectMake(0, 0, 80, 80), ZBShapeRectangle);
    imageless->setUserFillType(ZBFillTypeImage);
    object->applyUserStyleWithObject(imageless.get());
    EXPECT_EQ(object->fillType(), ZBFillTypeImage);
    EXPECT_EQ(object->frame().size, CGSizeMake(50, 50)) << "an image fill without an image keeps the size";
}

TEST(Fill, UserEditsActOnChangesOnlyAndUndo)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    CFRef<ZBShapedObject*> object = newShape(CGRectMake(0, 0, 10, 10), ZBShapeRectangle);
    object->setUndoManager(undo.get());
    int posted = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        ZBFillObjectDidChangeNotification, object.get(), [&](const NSNotification&) { ++posted; });
    ZBColor* white = object->color();
    CFRef<ZBColor*> otherWhite = CFRef<ZBColor*>::adopt(ZBColor::whiteColor());
    undo->beginUndoGrouping();
    object->setUserColor(white);
    object->setUserGradientAngle(object->gradientAngle());
    object->setUserColor(otherWhite.get());
    object->setUserGradientAngle(ZBGradientAngleHorizontal);
    undo->endUndoGrouping();
    EXPECT_EQ(posted, 2);
    undo->undo();
    EXPECT_EQ(object->color(), white);
    EXPECT_EQ(object->gradientAngle(), ZBGradientAngleVertical);
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    CFRef<ZBFramedObject*> plain = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject());
    plain->setUserColor(otherWhite.get());
    EXPECT_EQ(plain->color(), nullptr);
    EXPECT_EQ(plain->fillType(), 0);
    EXPECT_EQ(plain->queryInterface(ZBFillObjectInterfaceRef()), nullptr);
    EXPECT_EQ(object->queryInterface(ZBFillObjectInterfaceRef()), object.get());
}

TEST(Fill, AGradientWithoutEndColourDerivesOneAndKeepsIt)
{
    CFRef<ZBFill*> fill = CFRef<ZBFill*>::adopt(new ZBFill());
    fill->setFillColor(CFRef<ZBColor*>::adopt(ZBColor::whiteColor()).get());
    fill->setFillType(ZBFillTypeGradient);
    ZBColor* derived = fill->fillGradientEndColor();
    ASSERT_TRUE(derived);
    double red = 0;
    derived->getRed_green_blue_alpha(&red, nullptr, nullptr, nullptr);
    EXPECT_NEAR(red, 0.7, 1e-9);
    fill->setFillType(ZBFillTypeColor);
    fill->setFillType(ZBFillTypeGradient);
    EXPECT_EQ(fill->fillGradientEndColor(), derived);
    CFRef<CFDataRef> data = archive(fill.get());
    auto* read = static_cast<ZBFill*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBFillArchiveClass}, data.get(), nullptr));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fillGradientAngle(), ZBGradientAngleVertical);
    EXPECT_TRUE(CFEqual(archive(read), data));
}

}  // namespace
