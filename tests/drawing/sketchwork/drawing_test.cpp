#include "drawing/sketchwork/drawing.h"
#include "drawing/sketchwork/shaped_object.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using sketchworktest::EditedArchive;

struct Board : ZBDrawingHolder {
    double now = 0;
    double content = 60;
    std::vector<CFIndex> changes;   // the size of each reported list; -1 for null
    double currentTimeInterval() const override { return now; }
    void drawingObjectsDidChange(CFArrayRef objects) override
    {
        changes.push_back(objects ? CFArrayGetCount(objects) : -1);
    }
    double timelineContentDuration() const override { return content; }
    double timelineCurrentTime() const override { return now; }
    bool isThereFuture() const override { return false; }
};

// Counts the notifications of one name from one sender and keeps the last list of objects.
struct Posted {
    Posted(CFStringRef name, const void* sender)
        : token(NSNotificationCenter::defaultCenter()->addObserver(name, sender, [this](const NSNotification& note) {
              ++count;
              objects = CFRef<CFArrayRef>::retain(
                  static_cast<CFArrayRef>(CFDictionaryGetValue(note.userInfo(), ZBDrawingObjectsKey)));
          }))
    {
    }
    ~Posted() { NSNotificationCenter::defaultCenter()->removeObserver(token); }
    int count = 0;
    CFRef<CFArrayRef> objects;
    NSNotificationCenter::Token token;
};

CFRef<ZBShapedObject*> newShape(double x, UInt64 orderIndex = 0)
{
    CFRef<ZBShapedObject*> shape = CFRef<ZBShapedObject*>::adopt(new ZBShapedObject({{x, 5}, {20, 10}}));
    shape->setOrderIndex(orderIndex);
    return shape;
}

CFRef<CFArrayRef> listing(std::initializer_list<ZBFramedObject*> objects)
{
    std::vector<const void*> values;
    for (ZBFramedObject* object : objects)
        values.push_back(static_cast<const NSObject*>(object));
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
}

ZBFramedObject* objectAt(CFArrayRef list, CFIndex index)
{
    return dynamic_cast<ZBFramedObject*>(static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(list, index))));
}

ZBManagingTimelineEvent* eventAt(const ZBDrawing* drawing, CFIndex index)
{
    return dynamic_cast<ZBManagingTimelineEvent*>(
        static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(drawing->timeline()->events(), index))));
}

// "x:orderIndex" of each drawing object, bottom first.
std::string stacking(const ZBDrawing* drawing)
{
    std::string text;
    for (CFIndex i = 0; i < CFArrayGetCount(drawing->drawingObjects()); ++i) {
        ZBFramedObject* object = objectAt(drawing->drawingObjects(), i);
        text += (i ? " " : "") + std::to_string(int(object->frame().origin.x)) + ":" + std::to_string(object->orderIndex());
    }
    return text;
}

CFRef<NSUndoManager*> newUndoManager()
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    return undo;
}

void inGroup(NSUndoManager* undo, const std::function<void()>& edit)
{
    undo->beginUndoGrouping();
    edit();
    undo->endUndoGrouping();
}

struct BoardedDrawing {
    BoardedDrawing()
    {
        drawing->setUndoManager(undo.get());
        drawing->setBoard(&board);
    }
    Board board;
    CFRef<NSUndoManager*> undo = newUndoManager();
    CFRef<ZBDrawing*> drawing = CFRef<ZBDrawing*>::adopt(new ZBDrawing());
};

TEST(Drawing, StacksObjectsAndAddsAndRemovesThemAsOneUndoStep)
{
    BoardedDrawing d;
    CFRef<ZBShapedObject*> a = newShape(1), b = newShape(2), c = newShape(3, 2), outsider = newShape(4);
    Posted added(ZBDrawingDidAddDrawingObjectNotification, d.drawing.get());
    Posted removed(ZBDrawingDidRemoveDrawingObjectNotification, d.drawing.get());

    inGroup(d.undo, [&] { d.drawing->addUserNotTimedDrawingObjects(listing({a.get(), b.get(), c.get()})); });
    EXPECT_EQ(stacking(d.drawing), "1:1 2:2 3:2");   // a given index is kept, even when taken
    EXPECT_EQ(added.count, 1);
    EXPECT_EQ(CFArrayGetCount(added.objects.get()), 3);
    EXPECT_EQ(d.board.changes, std::vector<CFIndex>{3});
    EXPECT_EQ(CFArrayGetCount(d.drawing->timeline()->events()), 3);
    EXPECT_EQ(a->container(), d.drawing.get());
    EXPECT_EQ(a->sortMaster(), d.drawing.get());
    EXPECT_EQ(a->undoManager(), d.undo.get());

    // The notification carries the list as given, the outsider included.
    d.drawing->removeDrawingObjectsAndNotify(listing({a.get(), outsider.get()}));
    EXPECT_EQ(CFArrayGetCount(removed.objects.get()), 2);
    EXPECT_EQ(a->container(), nullptr);
    CFRef<ZBShapedObject*> late = newShape(5);
    d.drawing->addDrawingObjectsAndNotify(listing({late.get()}));
    EXPECT_EQ(stacking(d.drawing), "2:2 3:2 5:3");   // gaps stay; the next index follows the largest
    d.drawing->removeDrawingObjectsAndNotify(listing({late.get()}));
    d.drawing->addDrawingObjectsAndNotify(listing({a.get()}));

    // The container operations of a drawing are inert; the frame stays empty.
    d.drawing->addObjects(listing({outsider.get()}));
    d.drawing->userDeleteObjects(listing({b.get()}));
    EXPECT_EQ(stacking(d.drawing), "1:1 2:2 3:2");
    EXPECT_TRUE(CGRectEqualToRect(d.drawing->objectsFrame(), CGRectZero));
    EXPECT_EQ(added.count, 3);

    // A user removal takes event and object out in one step; undo brings both back in place.
    inGroup(d.undo, [&] { d.drawing->userDeleteObject(b.get()); });
    EXPECT_EQ(stacking(d.drawing), "1:1 3:2");
    EXPECT_EQ(CFArrayGetCount(d.drawing->timeline()->events()), 2);
    d.undo->undo();
    EXPECT_EQ(stacking(d.drawing), "1:1 3:2 2:2");   // equal indexes keep their order
    EXPECT_EQ(CFArrayGetCount(d.drawing->timeline()->events()), 3);
}

TEST(Drawing, FollowsTheBoardsTimeAndReportsChangesToIt)
{
    BoardedDrawing d;
    d.board.now = 20;
    CFRef<ZBShapedObject*> shape = newShape(1);
    inGroup(d.undo, [&] { d.drawing->addUserNotTimedDrawingObjects(listing({shape.get()})); });   // shown 20 to 23
    d.board.changes.clear();

    const std::pair<double, bool> times[] = {{21, true}, {30, false}, {23, true}};
    for (const auto& [seconds, visible] : times) {
        d.drawing->updateCurrentTime(seconds);
        EXPECT_EQ(shape->isAnimatedVisible(), visible) << seconds;
    }
    d.drawing->setBoard(nullptr);   // time 0
    EXPECT_FALSE(shape->isAnimatedVisible());
    EXPECT_EQ(d.drawing->currentTimeInterval(), 0);
    d.board.now = 22;
    d.drawing->setBoard(&d.board);
    EXPECT_TRUE(shape->isAnimatedVisible());
    EXPECT_EQ(d.drawing->currentTimeInterval(), 22);

    CFRef<ZBColor*> red = CFRef<ZBColor*>::adopt(ZBColor::colorWithHue_saturation_brightness_alpha(0, 1, 1, 1));
    CFRef<ZBColor*> blue = CFRef<ZBColor*>::adopt(ZBColor::colorWithHue_saturation_brightness_alpha(0.6, 1, 1, 1));
    inGroup(d.undo, [&] {
        shape->setUserPosition({40, 40});   // frame: the object
        shape->setUserColor(red.get());     // appearance: null
        d.drawing->removeUserDrawingObjects(listing({shape.get()}));
    });
    const size_t reported = d.board.changes.size();
    inGroup(d.undo, [&] { shape->setUserColor(blue.get()); });   // no longer observed
    EXPECT_EQ(d.board.changes.size(), reported);
    EXPECT_EQ(d.board.changes, (std::vector<CFIndex>{1, -1, 1}));
}

TEST(Drawing, UndoAfterTheDrawingIsGoneTouchesNoDrawing)
{
    CFRef<NSUndoManager*> undo = newUndoManager();
    CFRef<ZBShapedObject*> shape = newShape(1);
    {
        Board board;
        CFRef<ZBDrawing*> drawing = CFRef<ZBDrawing*>::adopt(new ZBDrawing());
        drawing->setUndoManager(undo.get());
        drawing->setBoard(&board);
        inGroup(undo, [&] { drawing->addUserNotTimedDrawingObjects(listing({shape.get()})); });
    }
    EXPECT_EQ(shape->container(), nullptr);
    undo->undo();
    CFRef<ZBColor*> black = CFRef<ZBColor*>::adopt(ZBColor::blackColor());
    inGroup(undo, [&] { shape->setUserColor(black.get()); });
}

TEST(Drawing, PastesAPictureAsAnImageShapeInOneStep)
{
    BoardedDrawing d;
    CGContextRef context = CGBitmapContextCreate(30, 20);
    CFRef<CGImageRef> picture = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);

    inGroup(d.undo, [&] { d.drawing->userPasteImage(picture.get()); });
    ASSERT_EQ(CFArrayGetCount(d.drawing->drawingObjects()), 1);
    auto* pasted = dynamic_cast<ZBShapedObject*>(objectAt(d.drawing->drawingObjects(), 0));
    ASSERT_TRUE(pasted);
    EXPECT_TRUE(CGRectEqualToRect(pasted->frame(), CGRectMake(10, 10, 30, 20)));
    EXPECT_EQ(pasted->shape(), ZBShapeOfImage);
    EXPECT_EQ(pasted->fillType(), ZBFillTypeImage);
    EXPECT_EQ(pasted->fillImage()->imageObject(), picture.get());
    EXPECT_EQ(eventAt(d.drawing, 0)->managedObject(), pasted);
    EXPECT_EQ(CFStringToUTF8(d.undo->undoActionName()), "Paste Image");
    d.undo->undo();
    EXPECT_EQ(CFArrayGetCount(d.drawing->drawingObjects()), 0);
    EXPECT_EQ(CFArrayGetCount(d.drawing->timeline()->events()), 0);
    EXPECT_FALSE(d.undo->canUndo());

    d.drawing->userPasteImage(nullptr);
    EXPECT_EQ(CFArrayGetCount(d.drawing->drawingObjects()), 0);
}

ZBDrawing* readDrawing(CFDataRef data)
{
    return dynamic_cast<ZBDrawing*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&kZBDrawingArchiveClass}, data, nullptr));
}

// Two shapes, the second above, both shown from 0 to 3.
CFRef<ZBDrawing*> sampleDrawing()
{
    BoardedDrawing d;
    CFRef<ZBShapedObject*> low = newShape(1), high = newShape(2);
    inGroup(d.undo, [&] { d.drawing->addUserNotTimedDrawingObjects(listing({low.get(), high.get()})); });
    d.drawing->setBoard(nullptr);
    d.drawing->setUndoManager(nullptr);
    return d.drawing;
}

CFRef<CFPropertyListRef> withoutHashes(CFDataRef data)
{
    const CFStringRef keys[] = {ZBObjectHashCodingKey, ZBTimelineEventHashCodingKey, ZBManagingTimelineEventObjectHashCodingKey};
    CFRef<CFDataRef> bytes = CFRef<CFDataRef>::retain(data);
    CFRef<CFPropertyListRef> plist;
    for (CFStringRef key : keys) {
        plist = sketchworktest::withoutKey(bytes.get(), key);
        bytes = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, plist.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
    }
    return plist;
}

// The index in the drawing of each event's object, in timeline order ("-" for none).
std::string links(const ZBDrawing* drawing)
{
    std::string text;
    CFArrayRef objects = drawing->drawingObjects();
    for (CFIndex e = 0; e < CFArrayGetCount(drawing->timeline()->events()); ++e) {
        const NSObject* managed = eventAt(drawing, e)->managedObject();
        const CFIndex index = managed ? CFArrayGetFirstIndexOfValue(objects, CFRangeMake(0, CFArrayGetCount(objects)), managed) : -1;
        text += (e ? " " : "") + (index < 0 ? std::string("-") : std::to_string(index));
    }
    return text;
}

TEST(DrawingArchive, RoundTripsByteForByteAndRelinksEvents)
{
    CFRef<ZBDrawing*> drawing = sampleDrawing();
    CFRef<CFDataRef> data = sketchworktest::archive(drawing.get());
    ZBDrawing* read = readDrawing(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(stacking(read), stacking(drawing));
    EXPECT_EQ(links(read), "0 1");
    EXPECT_EQ(read->timeline()->drawing(), read);
    EXPECT_EQ(objectAt(read->drawingObjects(), 0)->container(), read);
    CFRef<CFDataRef> again = sketchworktest::archive(read);
    EXPECT_TRUE(CFEqual(withoutHashes(data), withoutHashes(again)));

    // Removal through a read drawing reaches its objects.
    Posted removed(ZBDrawingDidRemoveDrawingObjectNotification, read);
    read->removeUserDrawingObjects(listing({objectAt(read->drawingObjects(), 1)}));
    EXPECT_EQ(removed.count, 1);
    EXPECT_EQ(stacking(read), "1:1");
}

TEST(DrawingArchive, HostileArchivesReadWithoutThrowing)
{
    CFRef<CFDataRef> data = sketchworktest::archive(sampleDrawing().get());
    auto objectsList = [](const EditedArchive& a) { return a.listMembers(a.uidsOfClass("ZBDrawing")[0], ZBDrawingObjectsCodingKey); };
    auto copyHash = [](const EditedArchive& a, CFIndex from, CFIndex to, CFStringRef fromKey, CFStringRef toKey) {
        CFDictionarySetValue(a.entry(to), toKey, CFDictionaryGetValue(a.entry(from), fromKey));
    };
    struct Case {
        const char* what;
        std::function<void(const EditedArchive&)> edit;
        bool reads;
        const char* stacking;
        const char* links;
    } cases[] = {
        {"an object listed twice",
         [&](const EditedArchive& a) {
             CFMutableArrayRef list = objectsList(a);
             CFArrayAppendValue(list, CFArrayGetValueAtIndex(list, 0));
         },
         true, "1:1 2:2", "0 1"},
        {"an event naming a missing object",
         [](const EditedArchive& a) {
             a.setNumber(a.uidsOfClass("ZBManagingTimelineEvent")[0], ZBManagingTimelineEventObjectHashCodingKey, 12345);
         },
         true, "1:1 2:2", "- 1"},
        {"two events naming one object: the first takes it",
         [&](const EditedArchive& a) {
             const std::vector<CFIndex> events = a.uidsOfClass("ZBManagingTimelineEvent");
             copyHash(a, events[0], events[1], ZBManagingTimelineEventObjectHashCodingKey, ZBManagingTimelineEventObjectHashCodingKey);
         },
         true, "1:1 2:2", "0 -"},
        {"two objects and two events sharing one hash: one event each",
         [&](const EditedArchive& a) {
             const std::vector<CFIndex> events = a.uidsOfClass("ZBManagingTimelineEvent");
             const std::vector<CFIndex> shapes = a.uidsOfClass("ZBShapedObject");
             copyHash(a, shapes[0], shapes[1], ZBObjectHashCodingKey, ZBObjectHashCodingKey);
             copyHash(a, shapes[0], events[0], ZBObjectHashCodingKey, ZBManagingTimelineEventObjectHashCodingKey);
             copyHash(a, shapes[0], events[1], ZBObjectHashCodingKey, ZBManagingTimelineEventObjectHashCodingKey);
         },
         true, "1:1 2:2", "0 1"},
        {"an event in place of an object",
         [&](const EditedArchive& a) {
             CFArraySetValueAtIndex(objectsList(a), 0, EditedArchive::reference(a.uidsOfClass("ZBManagingTimelineEvent")[0]).get());
         },
         true, "2:2", "- 0"},
        {"no timeline",
         [](const EditedArchive& a) {
             CFDictionaryRemoveValue(a.entry(a.uidsOfClass("ZBDrawing")[0]), ZBDrawingTimelineCodingKey);
         },
         true, "1:1 2:2", ""},
        {"a plain timeline",
         [](const EditedArchive& a) {
             CFMutableDictionaryRef timeline = a.entry(a.uidsOfClass("ZBManagingTimeline")[0]);
             CFMutableDictionaryRef classEntry = a.entry(EditedArchive::uidOf(CFDictionaryGetValue(timeline, CFSTR("$class"))));
             CFDictionarySetValue(classEntry, CFSTR("$classname"), CFSTR("ZBTimeline"));
         },
         false, "", ""},
        {"a foreign class in place of an object",
         [](const EditedArchive& a) {
             CFMutableDictionaryRef shape = a.entry(a.uidsOfClass("ZBShapedObject")[0]);
             CFMutableDictionaryRef classEntry = a.entry(EditedArchive::uidOf(CFDictionaryGetValue(shape, CFSTR("$class"))));
             CFDictionarySetValue(classEntry, CFSTR("$classname"), CFSTR("NSTask"));
         },
         false, "", ""},
        {"the drawing among its own objects",
         [&](const EditedArchive& a) {
             CFArrayAppendValue(objectsList(a), EditedArchive::reference(a.uidsOfClass("ZBDrawing")[0]).get());
         },
         false, "", ""},
    };
    for (const Case& c : cases) {
        EditedArchive edited(data);
        c.edit(edited);
        ZBDrawing* read = readDrawing(edited.data());
        EXPECT_EQ(read != nullptr, c.reads) << c.what;
        if (!read)
            continue;
        EXPECT_EQ(stacking(read), c.stacking) << c.what;
        EXPECT_EQ(links(read), c.links) << c.what;
        EXPECT_EQ(read->timeline()->drawing(), read) << c.what;
    }
}

}  // namespace
