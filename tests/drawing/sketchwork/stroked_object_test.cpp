#include "drawing/sketchwork/layer_object.h"
#include "drawing/sketchwork/stroked_object.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

namespace {

ZBStrokedObject* readStroked(CFDataRef data)
{
    return static_cast<ZBStrokedObject*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBStrokedObjectArchiveClass}, data, nullptr));
}

TEST(StrokedObject, OnlyDeclaringClassesAreFoundForTheStrokeOperations)
{
    CFRef<ZBStrokedObject*> stroked = CFRef<ZBStrokedObject*>::adopt(new ZBStrokedObject());
    CFRef<ZBFramedObject*> plain = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject());
    EXPECT_EQ(stroked->queryInterface(ZBStrokeObjectInterfaceRef()), stroked.get());
    EXPECT_EQ(stroked->queryInterface(ZBGenericColorInterfaceRef()), stroked.get());
    EXPECT_EQ(plain->queryInterface(ZBStrokeObjectInterfaceRef()), nullptr);
    EXPECT_EQ(plain->strokeColor(), nullptr);
    EXPECT_EQ(stroked->strokeWidth(), 0);
    EXPECT_FALSE(stroked->isStrokeHidden());
    double red = -1;
    stroked->strokeColor()->getRed_green_blue_alpha(&red, nullptr, nullptr, nullptr);
    EXPECT_EQ(red, 0);
}

TEST(StrokedObject, UserStrokeEditsTakeOnlyWidthsOfTheRangeAndUndo)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    CFRef<ZBStrokedObject*> object = CFRef<ZBStrokedObject*>::adopt(new ZBStrokedObject());
    object->setUndoManager(undo.get());
    int posted = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        ZBStrokeObjectDidChangeNotification, object.get(), [&](const NSNotification&) { ++posted; });

    const std::pair<double, double> widths[] = {{75, 0}, {60, 60}, {-1, 60}};
    for (auto [asked, kept] : widths) {
        undo->beginUndoGrouping();
        object->setUserStrokeWidth(asked);
        undo->endUndoGrouping();
        EXPECT_EQ(object->strokeWidth(), kept) << asked;
    }
    EXPECT_EQ(posted, 3);
    CFRef<ZBColor*> sameBlack = CFRef<ZBColor*>::adopt(ZBColor::blackColor());
    undo->beginUndoGrouping();
    object->setUserStrokeColor(object->strokeColor());
    object->setUserStrokeColor(sameBlack.get());
    undo->endUndoGrouping();
    EXPECT_EQ(posted, 4);
    undo->undo();
    EXPECT_NE(object->strokeColor(), sameBlack.get());
    undo->undo();
    undo->undo();
    EXPECT_EQ(object->strokeWidth(), 0);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST(StrokedObject, AGroupAnswersTheLastMembersStrokeColour)
{
    CFRef<ZBStrokedObject*> red = CFRef<ZBStrokedObject*>::adopt(new ZBStrokedObject());
    CFRef<ZBStrokedObject*> blue = CFRef<ZBStrokedObject*>::adopt(new ZBStrokedObject());
    red->setStrokeColor(CFRef<ZBColor*>::adopt(ZBColor::redColor()).get());
    blue->setStrokeColor(CFRef<ZBColor*>::adopt(ZBColor::blueColor()).get());
    const void* members[] = {static_cast<const NSObject*>(red.get()), static_cast<const NSObject*>(blue.get())};
    CFRef<CFArrayRef> list = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, members, 2, &kCFTypeArrayCallBacks));
    CFRef<ZBLayerObject*> group = CFRef<ZBLayerObject*>::adopt(new ZBLayerObject(list));
    auto* strokes = dynamic_cast<ZBLayerObject*>(group->queryInterface(ZBStrokeObjectInterfaceRef()));
    ASSERT_TRUE(strokes);
    EXPECT_EQ(strokes->forward(&ZBStrokeObjectInterface::strokeColor), blue->strokeColor());
    EXPECT_FALSE(strokes->didReturnDifferentValues());
    strokes->forward(&ZBStrokeObjectInterface::setStrokeWidth, 3.0);
    EXPECT_EQ(red->strokeWidth(), 3);
}

TEST(StrokedObject, ArchivesTheStrokeAsOneValueAndReadsOlderSeparateKeys)
{
    CFRef<ZBStrokedObject*> object = CFRef<ZBStrokedObject*>::adopt(new ZBStrokedObject(CGRectMake(1, 2, 3, 4)));
    object->setStrokeWidth(2.5);
    object->setStrokePatternType(3);
    object->setStrokeHidden(true);
    CFRef<CFDataRef> data = sketchworktest::archive(object.get());
    ZBStrokedObject* read = readStroked(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->strokeWidth(), 2.5);
    EXPECT_EQ(read->strokePatternType(), 3);
    EXPECT_TRUE(read->isStrokeHidden());
    EXPECT_TRUE(CFEqual(sketchworktest::withoutKey(data, ZBObjectHashCodingKey),
                        sketchworktest::withoutKey(sketchworktest::archive(read), ZBObjectHashCodingKey)));

    ZBStrokedObject* older = readStroked(sketchworktest::handWritten(
        "ZBStrokedObject", {{ZBObjectVersionCodingKey, SInt64{3}}, {ZBObjectZetOrderCodingKey, SInt64{2}},
                            {ZBObjectStrokeWidthCodingKey, 4.0}, {ZBObjectStrokePatternTypeCodingKey, SInt64{2}},
                            {ZBObjectStrokeIsHiddenCodingKey, true}, {ZBStrokedObjectCodingKey, SInt64{9}}}));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->zetOrder(), 2);
    EXPECT_EQ(older->strokeWidth(), 4);
    EXPECT_EQ(older->strokePatternType(), 2);
    EXPECT_TRUE(older->isStrokeHidden());
    EXPECT_TRUE(older->strokeColor());

    ZBStrokedObject* wide = readStroked(sketchworktest::handWritten(
        "ZBStrokedObject", {{ZBObjectVersionCodingKey, SInt64{3}}, {ZBObjectStrokeWidthCodingKey, 1e9}}));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->strokeWidth(), 0);
}

}  // namespace
