#include "drawing/sketchwork/framed_object.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

using sketchworktest::archive;
using sketchworktest::handWritten;

// A subclass, whose copies start at z-order 0.
class PlainSubclass : public ZBFramedObject {
protected:
    ZBProtoObject* newObject() const override { return new PlainSubclass(); }
};

CFRef<ZBFramedObject*> newFramed(CGRect frame = CGRectZero)
{
    return CFRef<ZBFramedObject*>::adopt(new ZBFramedObject(frame));
}

// The names of the notifications the object posts while the block runs.
template <typename Block>
std::vector<std::string> postedBy(const ZBFramedObject* object, Block block)
{
    std::vector<std::string> names;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        nullptr, object, [&](const NSNotification& note) { names.push_back(CFStringToUTF8(note.name())); });
    block();
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    return names;
}

ZBFramedObject* unarchive(CFDataRef data)
{
    return static_cast<ZBFramedObject*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBFramedObjectArchiveClass}, data, nullptr));
}

TEST(Interfaces, LookupFollowsDeclarationsAndExtensions)
{
    CFRef<ZBFramedObject*> object = newFramed();
    const ZBInterfaceRef framed = ZBFramedObjectInterfaceRef();
    EXPECT_EQ(framed, ZBFramedObjectInterfaceRef());
    EXPECT_EQ(object->queryInterface(framed), object.get());
    for (ZBInterfaceRef extended : framed->extends)   // proto object and nested object
        EXPECT_EQ(object->queryInterface(extended), object.get()) << extended->name;
    EXPECT_EQ(object->queryInterface(ZBHeldObjectInterfaceRef()), object.get());
    EXPECT_EQ(object->queryInterface(ZBDataContainerRef()), object.get());
    EXPECT_EQ(object->queryInterface(ZBFillObjectInterfaceRef()), nullptr);
    EXPECT_EQ(object->queryInterface(ZBMovableObjectInterfaceRef()), nullptr);
    EXPECT_FALSE(object->didReturnDifferentValues());
}

TEST(FramedObject, ArchiveStoresGeometryAsFloatsAndRoundTrips)
{
    CFRef<ZBFramedObject*> object = newFramed(CGRectMake(0.1, 20, 30.5, 40));
    object->setLocked(true);
    object->setZetOrder(2.7);
    CFRef<CFDataRef> data = archive(object.get());
    ASSERT_TRUE(data);
    ZBFramedObject* read = unarchive(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->frame().origin.x, 0.10000000149011612);
    EXPECT_EQ(read->frame().size.width, 30.5);
    EXPECT_TRUE(read->isLocked());
    EXPECT_EQ(read->orderIndex(), 2u);
    EXPECT_EQ(read->objectVersion(), kZBFramedObjectVersionCurrent);
    EXPECT_EQ(read->storedHash(), object->identityHash());

    // Written again, the archive differs only in the hash, which is the new object's own.
    CFRef<CFDataRef> again = archive(read);
    EXPECT_TRUE(CFEqual(sketchworktest::withoutKey(data, ZBObjectHashCodingKey),
                        sketchworktest::withoutKey(again, ZBObjectHashCodingKey)));
    EXPECT_EQ(unarchive(again)->storedHash(), read->identityHash());
    EXPECT_TRUE(CFEqual(again, archive(read)));
}

TEST(FramedObject, ArchiveWithoutVersionReadsTheIntegerZetOrder)
{
    CFRef<CFDataRef> data = handWritten("ZBFramedObject", {{ZBObjectZetOrderCodingKey, SInt64{7}},
                                                           {ZBObjectFrameSizeWidthCodingKey, 12.0}});
    ZBFramedObject* read = unarchive(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->objectVersion(), 0);
    EXPECT_EQ(read->zetOrder(), 7);
    EXPECT_EQ(read->frame(), CGRectMake(0, 0, 12, 0));
    EXPECT_TRUE(read->isAnimatedVisible());
}

TEST(FramedObject, HostileArchivesReadAsSafeObjectsOrNothing)
{
    // Non-finite and out-of-range values become 0, negative sizes 0.
    ZBFramedObject* read = unarchive(handWritten("ZBFramedObject", {{ZBObjectVersionCodingKey, SInt64{5}},
                                                                    {ZBObjectFrameOriginXCodingKey, NAN},
                                                                    {ZBObjectFrameOriginYCodingKey, 1e39},
                                                                    {ZBObjectFrameSizeWidthCodingKey, -5.0},
                                                                    {ZBObjectFrameSizeHeightCodingKey, INFINITY},
                                                                    {ZBObjectZetOrderCodingKey, -INFINITY}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->frame(), CGRectZero);
    EXPECT_EQ(read->zetOrder(), 0);
    // A class outside the allow-list is never made.
    EXPECT_EQ(unarchive(handWritten("NSTask", {{ZBObjectVersionCodingKey, SInt64{5}}})), nullptr);
}

TEST(FramedObject, PositionsStayInsideTheField)
{
    struct Case {
        CGRect frame;
        CGRect expected;
    };
    const double field = FLT_MAX;
    const Case cases[] = {
        {CGRectMake(-10, -3, 5, 5), CGRectMake(0, 0, 5, 5)},
        {CGRectMake(NAN, 4, NAN, -1), CGRectMake(0, 4, 0, 0)},
        {CGRectMake(INFINITY, 1, INFINITY, 2), CGRectMake(0, 1, 0, 2)},
        {CGRectMake(5, 1, 1e39, 2), CGRectMake(0, 1, field, 2)},
        {CGRectMake(field, 0, 10, 10), CGRectMake(std::round(field - 10), 0, 10, 10)},
    };
    for (const Case& c : cases) {
        CFRef<ZBFramedObject*> object = newFramed();
        object->setFrame(c.frame);
        EXPECT_EQ(object->frame(), c.expected) << c.frame.origin.x << " " << c.frame.size.width;
    }
}

TEST(FramedObject, UserOperationsNotifyAndUndo)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    CFRef<ZBFramedObject*> object = newFramed(CGRectMake(1, 2, 3, 4));
    object->setUndoManager(undo.get());

    EXPECT_EQ(postedBy(object.get(), [&] { object->setUserLocked(false); }), std::vector<std::string>{});
    EXPECT_FALSE(undo->canUndo());

    EXPECT_EQ(postedBy(object.get(), [&] { object->setUserFrame(object->frame()); }),
              (std::vector<std::string>{"ZBFramedObjectBoundsDidChangeNotification",
                                        "ZBFramedObjectPositionDidChangeNotification"}));
    EXPECT_TRUE(undo->canUndo());
    EXPECT_EQ(CFStringToUTF8(undo->undoActionName()), "Resize");
    undo->undo();

    object->setUserLocked(true);
    EXPECT_EQ(CFStringToUTF8(undo->undoActionName()), "Lock");
    undo->undo();
    EXPECT_FALSE(object->isLocked());
    EXPECT_EQ(CFStringToUTF8(undo->redoActionName()), "Lock");
}

TEST(FramedObject, DragUndoesInOneStep)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    CFRef<ZBFramedObject*> object = newFramed(CGRectMake(10, 10, 20, 20));
    object->setUndoManager(undo.get());
    const CGRect start = object->frame();

    const auto names = postedBy(object.get(), [&] {
        for (int step = 1; step <= 3; ++step)
            object->setFrameResizing(CGRectMake(10 + step, 10, 20 + step, 20));
    });
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(names.front(), "ZBFramedObjectPositionIsChangingNotification");
    EXPECT_FALSE(undo->canUndo());

    undo->beginUndoGrouping();
    object->setUserFrame_previousFrame(object->frame(), start);
    undo->endUndoGrouping();
    undo->undo();
    EXPECT_EQ(object->frame(), start);
    EXPECT_FALSE(undo->canUndo());
    undo->redo();
    EXPECT_EQ(object->frame(), CGRectMake(13, 10, 23, 20));
}

TEST(FramedObject, CopiesKeepTheZetOrderOnlyForThePlainClass)
{
    CFRef<ZBFramedObject*> plain = newFramed(CGRectMake(1, 2, 3, 4));
    plain->setZetOrder(4);
    plain->setLocked(true);
    CFRef<ZBProtoObject*> plainCopy = CFRef<ZBProtoObject*>::adopt(plain->copyWithZone());
    auto* copied = static_cast<ZBFramedObject*>(plainCopy.get());
    EXPECT_EQ(copied->zetOrder(), 4);
    EXPECT_TRUE(copied->isLocked());
    EXPECT_EQ(copied->frame(), plain->frame());
    EXPECT_NE(copied->storedHash(), plain->storedHash());

    CFRef<ZBFramedObject*> sub = CFRef<ZBFramedObject*>::adopt(new PlainSubclass());
    sub->setZetOrder(4);
    CFRef<ZBProtoObject*> subCopy = CFRef<ZBProtoObject*>::adopt(sub->copyWithZone());
    EXPECT_NE(dynamic_cast<PlainSubclass*>(subCopy.get()), nullptr);
    EXPECT_EQ(static_cast<ZBFramedObject*>(subCopy.get())->zetOrder(), 0);
}

}  // namespace
