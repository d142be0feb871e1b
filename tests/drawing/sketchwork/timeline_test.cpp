#include "drawing/sketchwork/layer_object.h"
#include "drawing/sketchwork/managing_timeline.h"
#include "drawing/sketchwork/selection_controller.h"
#include "drawing/sketchwork/stroked_object.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/number.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Clock : ZBTimelineDelegate {
    double now = 0;
    double content = 0;
    double timelineContentDuration() const override { return content; }
    double timelineCurrentTime() const override { return now; }
    bool isThereFuture() const override { return false; }
};

struct CountedTag : ZBTimelineInstanceTag {
    int count = 0;
    bool isReferred() const override { return count > 0; }
    void increaseReferenceCount() override { ++count; }
    void decreaseReferenceCount() override { --count; }
    CFTypeID typeID() const override { return 0x54414721; }
};

// Counts the notifications of one name (from any sender) and keeps the last user information.
struct Posted {
    explicit Posted(CFStringRef name)
        : token(NSNotificationCenter::defaultCenter()->addObserver(name, nullptr, [this](const NSNotification& note) {
              ++count;
              info = CFRef<CFDictionaryRef>::retain(note.userInfo());
          }))
    {
    }
    ~Posted() { NSNotificationCenter::defaultCenter()->removeObserver(token); }
    CFArrayRef list(CFStringRef key) const { return static_cast<CFArrayRef>(CFDictionaryGetValue(info.get(), key)); }
    int count = 0;
    CFRef<CFDictionaryRef> info;
    NSNotificationCenter::Token token;
};

CFRef<ZBTimelineInstance*> span(double start, double duration)
{
    return CFRef<ZBTimelineInstance*>::adopt(ZBTimelineInstance::timelineInstanceWithID_startTime_duration(0, start, duration));
}

CFRef<ZBTimelineEvent*> eventNamed(const char* name)
{
    CFRef<ZBTimelineEvent*> event = CFRef<ZBTimelineEvent*>::adopt(ZBTimelineEvent::event());
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8));
    event->setCodeName(text.get());
    return event;
}

template <typename T>
CFRef<CFArrayRef> listing(std::initializer_list<T*> objects)
{
    std::vector<const void*> values;
    for (T* object : objects)
        values.push_back(static_cast<const NSObject*>(object));
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
}

template <typename T>
T* at(CFArrayRef list, CFIndex index)
{
    return dynamic_cast<T*>(static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(list, index))));
}

// "start-end" of each instance of the event, in its order.
std::string spansOf(const ZBTimelineEvent* event)
{
    std::string text;
    for (CFIndex i = 0; i < CFArrayGetCount(event->instances()); ++i) {
        auto* instance = at<ZBTimelineInstance>(event->instances(), i);
        char item[64];
        snprintf(item, sizeof item, "%s%g-%g", i ? " " : "", instance->startTime(), instance->endTime());
        text += item;
    }
    return text;
}

// The code names of the timeline's events with their order indexes, "A1 b2".
std::string eventOrder(const ZBTimeline* timeline)
{
    std::string text;
    for (CFIndex i = 0; i < CFArrayGetCount(timeline->events()); ++i) {
        auto* event = at<ZBTimelineEvent>(timeline->events(), i);
        text += (i ? " " : "") + CFStringToUTF8(event->codeName()) + std::to_string(event->orderIndex());
    }
    return text;
}

CFRef<NSUndoManager*> newUndoManager()
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    return undo;
}

// Runs the edit as one undo group.
void inGroup(NSUndoManager* undo, const std::function<void()>& edit)
{
    undo->beginUndoGrouping();
    edit();
    undo->endUndoGrouping();
}

// A timeline with an undo manager holding one event.
struct OneEvent {
    explicit OneEvent(const char* name) : event(eventNamed(name))
    {
        timeline->setUndoManager(undo.get());
        timeline->addEvent(event.get());
    }
    CFRef<NSUndoManager*> undo = newUndoManager();
    CFRef<ZBTimeline*> timeline = CFRef<ZBTimeline*>::adopt(new ZBTimeline());
    CFRef<ZBTimelineEvent*> event;
};

TEST(TimelineInstance, ValidatesTimesAndFormatsClockTexts)
{
    Clock clock;
    clock.content = 10;
    CFRef<ZBTimeline*> timeline = CFRef<ZBTimeline*>::adopt(new ZBTimeline());
    timeline->setDelegate(&clock);
    CFRef<ZBTimelineEvent*> event = eventNamed("e");
    timeline->addEvent(event.get());
    struct Case {
        double start;
        double duration;
        double expected;
    } durations[] = {
        {0, 0.001, 0.01},      // never below the minimal interval
        {0, NAN, 0.01},        // not a number
        {0, -4, 0.01},         // negative
        {9.5, 2, 0.5},         // cut at the content's end
        {12, 2, 0.01},         // starts beyond the content: never negative
        {1, 3, 3},
    };
    for (const Case& c : durations) {
        CFRef<ZBTimelineInstance*> instance = span(c.start, 1);
        event->addInstance(instance.get());
        instance->setDurationAndNotify(c.duration);
        EXPECT_DOUBLE_EQ(instance->duration(), c.expected) << c.start << " " << c.duration;
        event->removeInstance(instance.get());
    }
    CFRef<ZBTimelineInstance*> free = span(4, 1);
    free->setStartTimeAndNotify(-3);
    EXPECT_EQ(free->startTime(), 0);
    free->setStartTimeAndNotify(INFINITY);
    EXPECT_EQ(free->startTime(), 0);

    const std::pair<double, const char*> texts[] = {{59.5, "01:00"}, {425, "07:05"}, {3599.4, "59:59"},
                                                    {3600, "1:00:00"}, {3723, "1:02:03"}, {36000, "10:00:00"},
                                                    {43200, "12:00:00"}, {-1, ""}, {NAN, ""}};
    for (const auto& [seconds, text] : texts)
        EXPECT_EQ(CFStringToUTF8(ZBTimelineInstance::formatValueShort(seconds)), text) << seconds;
}

TEST(TimelineInstance, AnswersContainmentOverlapEqualityAndFitting)
{
    CFRef<ZBTimelineInstance*> twoToFive = span(2, 3);
    EXPECT_TRUE(twoToFive->containsTime(2.0));
    EXPECT_FALSE(twoToFive->containsTime(5.0));
    EXPECT_FALSE(span(-1, 0)->isOpen());
    EXPECT_TRUE(span(1, 0)->isOpen());
    EXPECT_TRUE(twoToFive->isOverlappingInstance(span(4, 3)));
    EXPECT_TRUE(twoToFive->isOverlappingInstance(span(3, 1)));
    EXPECT_FALSE(twoToFive->isOverlappingInstance(span(5, 1)));   // only touching

    CFRef<ZBTimelineInstance*> same = span(2, 3);
    EXPECT_TRUE(twoToFive->isEqualToInstance(same));
    CFRef<CountedTag*> tag = CFRef<CountedTag*>::adopt(new CountedTag());
    same->addTag(tag.get());
    EXPECT_FALSE(twoToFive->isEqualToInstance(same));

    CFRef<ZBTimelineInstance*> eightToTwelve = span(8, 4);
    CFRef<ZBTimelineInstance*> fitted = CFRef<ZBTimelineInstance*>::adopt(eightToTwelve->validInstanceWithContentDuration(10));
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->startTime(), 8);
    EXPECT_EQ(fitted->duration(), 2);
    EXPECT_EQ(span(10, 2)->validInstanceWithContentDuration(10), nullptr);
}

TEST(TimelineInstance, UserEditsUndoInOneStepOnlyWhileEditable)
{
    OneEvent row("e");
    NSUndoManager* undo = row.undo;
    ZBTimeline* timeline = row.timeline;
    ZBTimelineEvent* event = row.event;
    CFRef<ZBTimelineInstance*> instance = span(2, 3);
    event->addInstance(instance.get());

    Posted started(ZBTimelineInstanceStartTimeDidChangeNotification);
    inGroup(undo, [&] { instance->userMoveInstance(4); });
    EXPECT_EQ(instance->startTime(), 6);
    EXPECT_EQ(instance->duration(), 3);
    EXPECT_EQ(started.count, 1);
    inGroup(undo, [&] {
        instance->setUserNotes(CFSTR("corner"));
        instance->setUserNotes(CFSTR("corner"));   // same text: nothing
    });
    undo->undo();
    EXPECT_EQ(instance->notes(), nullptr);
    undo->undo();
    EXPECT_EQ(instance->startTime(), 2);
    EXPECT_FALSE(undo->canUndo());

    timeline->setEditable(false);
    instance->setUserDuration(7);
    EXPECT_EQ(instance->duration(), 3);
    EXPECT_FALSE(undo->canUndo());
}

TEST(TimelineEvent, KeepsInstancesSortedAndNotifiesEachChangeOnce)
{
    CFRef<ZBTimelineEvent*> fresh = CFRef<ZBTimelineEvent*>::adopt(ZBTimelineEvent::event());
    EXPECT_EQ(CFStringToUTF8(fresh->codeName()), "New Event");
    EXPECT_NEAR(fresh->fillColor()->hueEquivalentValue(), 205.0 / 360.0, 1e-6);
    EXPECT_EQ(fresh->fillType(), 1);
    fresh->setUserFillType(3);
    EXPECT_EQ(fresh->fillType(), 1);
    EXPECT_FALSE(fresh->canObjectBeRemoved(nullptr));   // no timeline, although editable
    EXPECT_TRUE(fresh->isEditable());

    CFRef<ZBTimeline*> timeline = CFRef<ZBTimeline*>::adopt(new ZBTimeline());
    CFRef<ZBTimelineEvent*> event = eventNamed("e");
    timeline->addEvent(event.get());
    CFRef<ZBTimelineInstance*> first = span(1, 1);
    CFRef<ZBTimelineInstance*> second = span(4, 1);
    CFRef<ZBTimelineInstance*> open = span(6, 0);
    event->addUserInstances(listing({second.get(), first.get(), open.get()}));
    EXPECT_EQ(event->numOfClosedInstance(), 2);

    Posted eventAltered(ZBTimelineEventDidAlterInstancesNotification);
    Posted timelineAltered(ZBTimelineDidAlterInstancesNotification);
    first->setStartTimeAndNotify(5);
    EXPECT_EQ(at<ZBTimelineInstance>(event->instances(), 0), second.get());
    EXPECT_EQ(at<ZBTimelineInstance>(event->instances(), 1), first.get());
    EXPECT_EQ(eventAltered.count, 1);
    EXPECT_EQ(timelineAltered.count, 1);
    EXPECT_EQ(at<ZBTimelineInstance>(timelineAltered.list(ZBTimelineInstancesKey), 0), first.get());

    // Closing the open instances ends them at the current time.
    Clock clock;
    clock.now = 9;
    timeline->setDelegate(&clock);
    EXPECT_EQ(open->endTime(), 9);
    timeline->userCloseAllOpenInstances();
    EXPECT_EQ(open->duration(), 3);
    EXPECT_FALSE(event->isOpen());
    timeline->setDelegate(nullptr);
}

TEST(TimelineEvent, ProvisionalAddingEndsAsOneUndoStep)
{
    OneEvent row("e");
    NSUndoManager* undo = row.undo;
    ZBTimeline* timeline = row.timeline;
    ZBTimelineEvent* event = row.event;
    CFRef<ZBTimelineInstance*> drawn = span(3, 2);
    Posted added(ZBTimelineEventDidAddInstancesNotification);
    Posted removed(ZBTimelineEventDidRemoveInstancesNotification);

    event->beginAddingInstance(drawn.get());
    event->rollbackAddingInstance(drawn.get());
    EXPECT_EQ(event->numberOfInstances(), 0);
    EXPECT_EQ(added.count, 1);
    EXPECT_EQ(removed.count, 1);
    EXPECT_FALSE(undo->canUndo());

    inGroup(undo, [&] {
        event->beginAddingInstance(drawn.get());
        event->commitAddingInstance(drawn.get());
    });
    EXPECT_EQ(event->numberOfInstances(), 1);
    undo->undo();
    EXPECT_EQ(event->numberOfInstances(), 0);
    EXPECT_FALSE(undo->canUndo());
    undo->redo();
    EXPECT_EQ(event->numberOfInstances(), 1);
}

TEST(TimelineEvent, MergesOverlappingInstancesWithTheirTags)
{
    OneEvent row("e");
    NSUndoManager* undo = row.undo;
    ZBTimeline* timeline = row.timeline;
    ZBTimelineEvent* event = row.event;
    CFRef<CountedTag*> a = CFRef<CountedTag*>::adopt(new CountedTag());
    CFRef<CountedTag*> b = CFRef<CountedTag*>::adopt(new CountedTag());
    CFRef<ZBTimelineInstance*> oneToThree = span(1, 2);
    CFRef<ZBTimelineInstance*> fourToSix = span(4, 2);
    oneToThree->addTag(a.get());
    fourToSix->addTag(b.get());
    inGroup(undo, [&] { event->addUserInstances(listing({oneToThree.get(), fourToSix.get()})); });
    EXPECT_EQ(CFArrayGetCount(timeline->timelineInstanceTags()), 2);
    undo->removeAllActions();

    Posted removed(ZBTimelineEventDidRemoveInstancesNotification);
    CFRef<ZBTimelineInstance*> twoToFive = span(2, 3);
    inGroup(undo, [&] { event->mergeUserInstances(listing({twoToFive.get()})); });
    EXPECT_EQ(spansOf(event), "1-6");
    EXPECT_EQ(twoToFive->countOfTags(), 2);
    EXPECT_EQ(removed.count, 2);
    EXPECT_EQ(a->count, 1);
    undo->undo();
    EXPECT_EQ(spansOf(event), "1-3 4-6");

    // An instance equal to one of the event changes nothing.
    CFRef<ZBTimelineInstance*> equal = span(1, 2);
    equal->addTag(a.get());
    event->mergeUserInstances(listing({equal.get()}));
    EXPECT_EQ(spansOf(event), "1-3 4-6");
}

TEST(TimelineEvent, CodeNameChangesNotifyTheEventThenTheTimeline)
{
    OneEvent row("Pass");
    NSUndoManager* undo = row.undo;
    ZBTimeline* timeline = row.timeline;
    ZBTimelineEvent* event = row.event;
    std::vector<const void*> senders;
    std::string formerName;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        ZBCodeNameDidChangeNotification, nullptr, [&](const NSNotification& note) {
            senders.push_back(note.object());
            if (note.userInfo())
                formerName = CFStringToUTF8(
                    static_cast<CFStringRef>(CFDictionaryGetValue(note.userInfo(), ZBTimelineEventOldCodeNameKey)));
        });
    event->setUserCodeName(CFSTR("Pass"));
    EXPECT_TRUE(senders.empty());
    EXPECT_FALSE(undo->canUndo());
    inGroup(undo, [&] { event->setUserCodeName(CFSTR("Shot")); });
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_EQ(senders[0], static_cast<const NSObject*>(event));
    EXPECT_EQ(senders[1], static_cast<const NSObject*>(timeline));
    EXPECT_EQ(formerName, "Pass");
    EXPECT_EQ(CFStringToUTF8(undo->undoActionName()), "Code Name");
    undo->undo();
    EXPECT_EQ(CFStringToUTF8(event->codeName()), "Pass");
}

TEST(Timeline, SortsByDescriptorsOrKeepsTheCustomOrder)
{
    CFRef<ZBTimelineEvent*> b = eventNamed("b");
    CFRef<ZBTimelineEvent*> A = eventNamed("A");
    CFRef<ZBTimelineEvent*> c = eventNamed("c");
    CFRef<ZBTimeline*> sorted = CFRef<ZBTimeline*>::adopt(new ZBTimeline());
    for (ZBTimelineEvent* event : {b.get(), A.get(), c.get()})
        sorted->addEvent(event);
    EXPECT_EQ(eventOrder(sorted), "A1 b2 c3");

    // Moving an event drops every descriptor, each as its own step; undoing them all sorts again.
    CFRef<NSUndoManager*> undo = newUndoManager();
    sorted->setUndoManager(undo.get());
    inGroup(undo, [&] { sorted->placeUserEvents_afterEvent(listing({A.get()}), c.get()); });
    EXPECT_EQ(eventOrder(sorted), "b1 c2 A3");
    CFRef<CFArrayRef> descriptors = CFRef<CFArrayRef>::adopt(sorted->copySortDescriptors());
    EXPECT_EQ(CFArrayGetCount(descriptors), 0);
    undo->undo();
    EXPECT_EQ(eventOrder(sorted), "A1 b2 c3");

    // Events added together to a custom order get indexes of their own.
    CFRef<ZBTimelineEvent*> x = eventNamed("x");
    CFRef<ZBTimelineEvent*> y = eventNamed("y");
    CFRef<ZBTimeline*> custom = CFRef<ZBTimeline*>::adopt(new ZBTimeline(listing<ZBTimelineEvent>({})));
    custom->addEvents(listing({y.get(), x.get()}));
    EXPECT_EQ(eventOrder(custom), "y1 x2");
}

TEST(Timeline, ReplacesDescriptorsAndFindsTheAvailableOnes)
{
    EXPECT_EQ(ZBTimeline::indexOfAvailableDescriptorWithName(CFSTR("by color")), 1);
    EXPECT_EQ(ZBTimeline::indexOfAvailableDescriptorWithName(CFSTR("by size")), -1);

    CFRef<ZBTimeline*> timeline = CFRef<ZBTimeline*>::adopt(new ZBTimeline());
    CFArrayRef available = ZBTimeline::availableSortDescriptors();
    CFRef<ZBSortDescriptor*> byColor = CFRef<ZBSortDescriptor*>::adopt(at<ZBSortDescriptor>(available, 1)->copyWithZone());
    CFRef<ZBSortDescriptor*> byCount = CFRef<ZBSortDescriptor*>::adopt(at<ZBSortDescriptor>(available, 2)->copyWithZone());
    timeline->addUserSortDescriptor(byColor.get());
    timeline->addUserSortDescriptor(byCount.get());
    CFRef<ZBSortDescriptor*> secondByCode = CFRef<ZBSortDescriptor*>::adopt(at<ZBSortDescriptor>(available, 0)->copyWithZone());
    timeline->replaceUserDescriptorAtIndex_withDescriptor(2, secondByCode.get());   // "by code" is at 0 too
    CFRef<CFArrayRef> active = CFRef<CFArrayRef>::adopt(timeline->copySortDescriptors());
    ASSERT_EQ(CFArrayGetCount(active), 2);
    EXPECT_EQ(at<ZBSortDescriptor>(active, 0), byColor.get());
    EXPECT_EQ(at<ZBSortDescriptor>(active, 1), secondByCode.get());
}

TEST(Timeline, CountsTagsAndAnnouncesEventChanges)
{
    CFRef<NSUndoManager*> undo = newUndoManager();
    CFRef<ZBTimeline*> timeline = CFRef<ZBTimeline*>::adopt(new ZBTimeline());
    timeline->setUndoManager(undo.get());
    CFRef<CountedTag*> tag = CFRef<CountedTag*>::adopt(new CountedTag());
    CFRef<ZBTimelineEvent*> event = eventNamed("e");
    CFRef<ZBTimelineInstance*> one = span(1, 1);
    CFRef<ZBTimelineInstance*> two = span(3, 1);
    one->addTag(tag.get());
    two->addTag(tag.get());
    event->addInstance(one.get());
    event->addInstance(two.get());
    EXPECT_EQ(timeline->queryInterface(ZBTimelineInstanceInterfaceRef()), nullptr);

    Posted added(ZBTimelineDidAddEventsNotification);
    Posted removed(ZBTimelineDidRemoveEventsNotification);
    inGroup(undo, [&] { timeline->addUserEvent(event.get()); });
    EXPECT_EQ(CFArrayGetCount(timeline->timelineInstanceTags()), 1);
    EXPECT_EQ(tag->count, 2);
    auto* group = dynamic_cast<ZBLayerObject*>(timeline->queryInterface(ZBTimelineInstanceInterfaceRef()));
    ASSERT_TRUE(group);
    EXPECT_EQ(CFArrayGetCount(group->array()), 2);

    inGroup(undo, [&] { event->removeUserInstance(one.get()); });
    EXPECT_EQ(CFArrayGetCount(timeline->timelineInstanceTags()), 1);
    inGroup(undo, [&] { timeline->removeUserEvent(event.get()); });
    EXPECT_EQ(CFArrayGetCount(timeline->timelineInstanceTags()), 0);
    EXPECT_EQ(removed.count, 1);
    EXPECT_EQ(at<ZBTimelineEvent>(removed.list(ZBTimelineEventsKey), 0), event.get());
    undo->undo();
    EXPECT_EQ(added.count, 2);
    EXPECT_EQ(CFArrayGetCount(timeline->events()), 1);
    EXPECT_EQ(tag->count, 1);
}

struct Selectable : ZBQueryableObject, ZBSelectableObjectInterface {
    bool selected = false;
    bool isSelected() const override { return selected; }
    void setSelected(bool value) override { selected = value; }
    bool conformsToInterface(ZBInterfaceRef interface) const override
    {
        return interface == ZBSelectableObjectInterfaceRef();
    }
    CFTypeID typeID() const override { return 0x53454c21; }
};

TEST(SelectionController, ChangesTheSelectionAndAnnouncesWhatChanged)
{
    CFRef<Selectable*> objects[4];
    for (auto& object : objects)
        object = CFRef<Selectable*>::adopt(new Selectable());
    Selectable* A = objects[0].get();
    Selectable* B = objects[1].get();
    Selectable* C = objects[2].get();
    Selectable* D = objects[3].get();
    auto names = [&](CFArrayRef list) {
        std::string text;
        for (CFIndex i = 0; i < CFArrayGetCount(list); ++i)
            for (int k = 0; k < 4; ++k)
                if (CFArrayGetValueAtIndex(list, i) == static_cast<const NSObject*>(objects[k].get()))
                    text += static_cast<char>('A' + k);
        return text;
    };
    struct Case {
        const char* what;
        std::function<void(ZBSelectionController*)> act;
        const char* selection;
        int posts;
        const char* added;
        const char* removed;
    } cases[] = {
        {"narrowing", [&](ZBSelectionController* s) { s->selectObjects_byExtendingSelection(listing({A}), false); }, "A", 1, "", "B"},
        {"extending with a selected object", [&](ZBSelectionController* s) { s->selectObjects_byExtendingSelection(listing({A}), true); }, "AB", 0, "", ""},
        {"replacing", [&](ZBSelectionController* s) { s->selectObjects_byExtendingSelection(listing({C, A}), false); }, "AC", 1, "C", "B"},
        {"deselecting an unselected object", [&](ZBSelectionController* s) { s->deselectObjects(listing({D})); }, "AB", 1, "", "D"},
        {"adding twice", [&](ZBSelectionController* s) { s->addObjectToSelection(C); s->addObjectToSelection(C); }, "ABCC", 0, "", ""},
    };
    for (const Case& c : cases) {
        ZBSelectionController controller;
        controller.selectObjects_byExtendingSelection(listing({A, B}), false);
        Posted posted(ZBSelectionDidChangeNotification);
        c.act(&controller);
        CFRef<CFArrayRef> selection = CFRef<CFArrayRef>::adopt(controller.copySelectedObjects());
        EXPECT_EQ(names(selection), c.selection) << c.what;
        EXPECT_EQ(posted.count, c.posts) << c.what;
        if (posted.count) {
            EXPECT_EQ(names(posted.list(ZBObjectsAddedToSelectionKey)), c.added) << c.what;
            EXPECT_EQ(names(posted.list(ZBObjectsRemovedFromSelectionKey)), c.removed) << c.what;
        }
        EXPECT_EQ(A->selected, names(selection).find('A') != std::string::npos) << c.what;
        EXPECT_FALSE(D->selected) << c.what;
        controller.removeAllObjectsFromSelection();
    }
    ZBSelectionController empty;
    Posted posted(ZBSelectionDidChangeNotification);
    empty.deselectAll();
    EXPECT_EQ(posted.count, 1);
    EXPECT_EQ(CFArrayGetCount(posted.list(ZBObjectsRemovedFromSelectionKey)), 0);
}

struct Board : Clock, ZBManagingTimelineDrawing {
    std::vector<std::string> calls;
    void addDrawingObjectsAndNotify(CFArrayRef objects) override
    {
        calls.push_back("add " + std::to_string(CFArrayGetCount(objects)));
    }
    void removeDrawingObjectsAndNotify(CFArrayRef objects) override
    {
        calls.push_back("remove " + std::to_string(CFArrayGetCount(objects)));
    }
    void timingAlteredForManagedObject(ZBFramedObject*) override { calls.push_back("timing"); }
};

struct ManagedDrawing {
    Board board;
    CFRef<NSUndoManager*> undo = newUndoManager();
    CFRef<ZBManagingTimeline*> timeline = CFRef<ZBManagingTimeline*>::adopt(new ZBManagingTimeline());
    ManagedDrawing()
    {
        timeline->setDelegate(&board);
        timeline->setDrawing(&board);
        timeline->setUndoManager(undo.get());
    }
    ZBManagingTimelineEvent* eventAt(CFIndex index) { return at<ZBManagingTimelineEvent>(timeline->events(), index); }
};

TEST(ManagingTimeline, ShowsEachObjectWithinItsSpans)
{
    ManagedDrawing drawing;
    drawing.board.content = 60;
    CFRef<ZBFramedObject*> object = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject());
    CFRef<ZBManagingTimelineEvent*> event =
        CFRef<ZBManagingTimelineEvent*>::adopt(ZBManagingTimelineEvent::eventWithManagedObject(object.get()));
    event->addInstance(span(0, 1));
    event->addInstance(span(2, 1));
    drawing.timeline->addEvent(event.get());
    const std::pair<double, bool> times[] = {{1.0, true}, {2.0, true}, {1.5, false}, {3.0001, false}, {0, true}};
    for (const auto& [seconds, visible] : times) {
        drawing.timeline->updateCurrentTime(seconds);
        EXPECT_EQ(object->isAnimatedVisible(), visible) << seconds;
    }
    EXPECT_TRUE(event->canObjectBeRemoved(at<ZBTimelineInstance>(event->instances(), 0)));
    drawing.timeline->setEditable(false);
    EXPECT_FALSE(event->canObjectBeRemoved(at<ZBTimelineInstance>(event->instances(), 0)));

    // An event whose object is unknown changes no visibility.
    CFRef<ZBManagingTimelineEvent*> orphan = CFRef<ZBManagingTimelineEvent*>::adopt(new ZBManagingTimelineEvent());
    orphan->addInstance(span(0, 100));
    drawing.timeline->addEvent(orphan.get());
    drawing.timeline->updateCurrentTime(50);
    EXPECT_FALSE(object->isAnimatedVisible());
}

TEST(ManagingTimeline, GivesANewObjectOneSpanAndAddsObjectsInOneStep)
{
    struct Case {
        double now;
        double content;
        double start;
        double duration;
    } cases[] = {{10, 60, 10, 3}, {10, 11, 10, 1}, {10.95, 11, 10.9, 0.1}, {0, 0, -0.1, 0.1}};
    for (const Case& c : cases) {
        ManagedDrawing drawing;
        drawing.board.now = c.now;
        drawing.board.content = c.content;
        CFRef<ZBFramedObject*> object = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject());
        CFRef<ZBManagingTimelineEvent*> event = CFRef<ZBManagingTimelineEvent*>::adopt(
            drawing.timeline->managingTimelineEventWithManagableObject(object.get()));
        ASSERT_EQ(event->numberOfInstances(), 1);
        auto* only = at<ZBTimelineInstance>(event->instances(), 0);
        EXPECT_NEAR(only->startTime(), c.start, 1e-9) << c.now << " of " << c.content;
        EXPECT_NEAR(only->duration(), c.duration, 1e-9) << c.now << " of " << c.content;
        EXPECT_FALSE(event->canObjectBeRemoved(only));
    }

    ManagedDrawing drawing;
    drawing.board.content = 60;
    CFRef<ZBFramedObject*> first = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject());
    CFRef<ZBFramedObject*> second = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject());
    EXPECT_FALSE(drawing.timeline->canAddBlankEvent());
    drawing.timeline->addUserBlankEvent();
    inGroup(drawing.undo, [&] { drawing.timeline->addUserNotTimedManagableObjects(listing({first.get(), second.get()})); });
    ASSERT_EQ(CFArrayGetCount(drawing.timeline->events()), 2);
    EXPECT_EQ(drawing.board.calls, std::vector<std::string>{"add 2"});
    EXPECT_TRUE(first->isAnimatedVisible());
    drawing.timeline->updateCurrentTime(30);
    EXPECT_FALSE(first->isAnimatedVisible());

    inGroup(drawing.undo, [&] { drawing.eventAt(0)->mergeUserInstances(listing({span(2, 30).get()})); });
    drawing.timeline->updateCurrentTime(30);
    EXPECT_TRUE(drawing.eventAt(0)->managedObject()->isAnimatedVisible());
    drawing.undo->undo();
    drawing.undo->undo();
    EXPECT_EQ(CFArrayGetCount(drawing.timeline->events()), 0);
    EXPECT_EQ(drawing.board.calls.back(), "remove 2");
}

// Each update after a change of the timing shows the objects by their spans as they are now.
TEST(ManagingTimeline, AnUpdateFollowsEveryChangeOfTheSpansEventsAndObjects)
{
    struct Case {
        const char* what;
        std::function<void(ManagedDrawing&, ZBManagingTimelineEvent*, ZBFramedObject* other)> change;
        double at;
        bool firstShown;
        bool otherShown;
    };
    const Case cases[] = {
        {"nothing", [](ManagedDrawing&, ZBManagingTimelineEvent*, ZBFramedObject*) {}, 10, true, false},
        {"a start moved",
         [](ManagedDrawing&, ZBManagingTimelineEvent* e, ZBFramedObject*) { at<ZBTimelineInstance>(e->instances(), 0)->setStartTime(11); },
         10, false, false},
        {"a duration cut",
         [](ManagedDrawing&, ZBManagingTimelineEvent* e, ZBFramedObject*) { at<ZBTimelineInstance>(e->instances(), 0)->setDuration(1); },
         10, false, false},
        {"an end moved",
         [](ManagedDrawing&, ZBManagingTimelineEvent* e, ZBFramedObject*) { at<ZBTimelineInstance>(e->instances(), 0)->setEndTime(9.5); },
         10, false, false},
        {"a span added", [](ManagedDrawing&, ZBManagingTimelineEvent* e, ZBFramedObject*) { e->addInstance(span(20, 5).get()); }, 22,
         true, false},
        {"a span removed",
         [](ManagedDrawing&, ZBManagingTimelineEvent* e, ZBFramedObject*) { e->removeInstance(at<ZBTimelineInstance>(e->instances(), 0)); },
         10, false, false},
        {"another object managed", [](ManagedDrawing&, ZBManagingTimelineEvent* e, ZBFramedObject* other) { e->setManagedObject(other); },
         10, false, true},
        {"the event removed", [](ManagedDrawing& d, ZBManagingTimelineEvent* e, ZBFramedObject*) { d.timeline->removeEvent(e); }, 10,
         false, false},
        {"all events removed", [](ManagedDrawing& d, ZBManagingTimelineEvent*, ZBFramedObject*) { d.timeline->removeAllEvents(); },
         10, false, false},
    };
    for (const Case& c : cases) {
        ManagedDrawing drawing;
        CFRef<ZBFramedObject*> first = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject());
        CFRef<ZBFramedObject*> other = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject());
        other->setAnimatedVisible(false);
        CFRef<ZBManagingTimelineEvent*> event =
            CFRef<ZBManagingTimelineEvent*>::adopt(ZBManagingTimelineEvent::eventWithManagedObject(first.get()));
        event->addInstance(span(8, 4).get());
        event->addInstance(span(30, 5).get());
        drawing.timeline->addEvent(event.get());
        drawing.timeline->updateCurrentTime(10);
        ASSERT_TRUE(first->isAnimatedVisible()) << c.what;
        drawing.timeline->updateCurrentTime(1);
        ASSERT_FALSE(first->isAnimatedVisible()) << c.what;
        c.change(drawing, event.get(), other.get());
        // An object no longer managed keeps the visibility it was last given.
        first->setAnimatedVisible(false);
        drawing.timeline->updateCurrentTime(c.at);
        EXPECT_EQ(first->isAnimatedVisible(), c.firstShown) << c.what;
        EXPECT_EQ(other->isAnimatedVisible(), c.otherShown) << c.what;
    }
}

// An object told of its visibility may change the timeline: the events after it are updated as
// they are then, and those removed are not.
TEST(ManagingTimeline, AnUpdateGoesOnOverTheEventsAsAnObjectLeavesThem)
{
    ManagedDrawing drawing;
    std::vector<CFRef<ZBFramedObject*>> objects;
    std::vector<CFRef<ZBManagingTimelineEvent*>> events;
    for (int i = 0; i < 4; ++i) {
        objects.push_back(CFRef<ZBFramedObject*>::adopt(new ZBFramedObject()));
        events.push_back(CFRef<ZBManagingTimelineEvent*>::adopt(ZBManagingTimelineEvent::eventWithManagedObject(objects.back().get())));
        events.back()->addInstance(span(0, 5).get());
        drawing.timeline->addEvent(events.back().get());
    }
    drawing.timeline->updateCurrentTime(1);
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        ZBAnimatedVisibleDidChangeNotification, objects[0].get(), [&](const NSNotification&) {
            drawing.timeline->removeEvent(events[2].get());
            at<ZBTimelineInstance>(events[3]->instances(), 0)->setStartTime(20);
        });
    drawing.timeline->updateCurrentTime(10);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_FALSE(objects[0]->isAnimatedVisible());
    EXPECT_FALSE(objects[1]->isAnimatedVisible());
    EXPECT_TRUE(objects[2]->isAnimatedVisible());   // removed before its turn
    EXPECT_FALSE(objects[3]->isAnimatedVisible());
    drawing.timeline->updateCurrentTime(21);
    EXPECT_TRUE(objects[3]->isAnimatedVisible());
    EXPECT_FALSE(objects[1]->isAnimatedVisible());
}

TEST(ManagingTimeline, KeepsTheEventColourInStepWithTheObject)
{
    ManagedDrawing drawing;
    CFRef<ZBStrokedObject*> line = CFRef<ZBStrokedObject*>::adopt(new ZBStrokedObject());
    line->setUndoManager(drawing.undo.get());
    inGroup(drawing.undo, [&] { drawing.timeline->addUserNotTimedManagableObjects(listing({line.get()})); });
    ZBManagingTimelineEvent* event = drawing.eventAt(0);
    drawing.undo->removeAllActions();

    Posted strokeChanges(ZBStrokeObjectDidChangeNotification);
    CFRef<ZBColor*> dark = CFRef<ZBColor*>::adopt(ZBColor::colorWithHue_saturation_brightness_alpha(0.3, 1, 0.2, 1));
    inGroup(drawing.undo, [&] { line->setUserStrokeColor(dark.get()); });
    EXPECT_EQ(event->fillColor(), dark.get());
    EXPECT_EQ(strokeChanges.count, 1);   // the copy is not sent back to the line
    CFRef<ZBColor*> white = CFRef<ZBColor*>::adopt(ZBColor::whiteColor());
    EXPECT_TRUE(event->codeNameColor()->isEqualToColor(white));

    // From the event to the line; a brightness of exactly 0.5 gives black text.
    CFRef<ZBColor*> middle = CFRef<ZBColor*>::adopt(ZBColor::colorWithHue_saturation_brightness_alpha(0.6, 1, 0.5, 1));
    inGroup(drawing.undo, [&] { event->setUserColor(middle.get()); });
    EXPECT_EQ(line->strokeColor(), middle.get());
    CFRef<ZBColor*> black = CFRef<ZBColor*>::adopt(ZBColor::blackColor());
    EXPECT_TRUE(event->codeNameColor()->isEqualToColor(black));
    drawing.undo->undo();
    EXPECT_EQ(event->fillColor(), dark.get());
    EXPECT_EQ(line->strokeColor(), dark.get());
}

using sketchworktest::EditedArchive;

ZBTimeline* readTimeline(CFDataRef data)
{
    return dynamic_cast<ZBTimeline*>(NSKeyedUnarchiver::unarchivedObjectOfClasses(
        {&kZBTimelineArchiveClass, &kZBManagingTimelineArchiveClass}, data, nullptr));
}

// Two events (one managing), three spans with notes and ids, a custom second descriptor.
CFRef<ZBTimeline*> sampleTimeline()
{
    CFRef<ZBTimeline*> timeline = CFRef<ZBTimeline*>::adopt(new ZBTimeline());
    CFRef<ZBTimelineEvent*> shot = eventNamed("Shot");
    CFRef<ZBTimelineInstance*> long_ = CFRef<ZBTimelineInstance*>::adopt(
        ZBTimelineInstance::timelineInstanceWithID_startTime_duration(5000000000, 12.25, 0.1));
    long_->setNotes(CFSTR("far post"));
    shot->addInstance(long_.get());
    shot->addInstance(span(1.5, 2));
    CFRef<ZBManagingTimelineEvent*> managing = CFRef<ZBManagingTimelineEvent*>::adopt(new ZBManagingTimelineEvent());
    managing->addInstance(span(0, 3));
    timeline->addEvents(listing<ZBTimelineEvent>({shot.get(), managing.get()}));
    CFRef<ZBSortDescriptor*> byCount = CFRef<ZBSortDescriptor*>::adopt(
        at<ZBSortDescriptor>(ZBTimeline::availableSortDescriptors(), 2)->copyWithZone());
    byCount->setAscending(false);
    timeline->addSortDescriptor(byCount.get());
    return timeline;
}

CFRef<CFPropertyListRef> withoutHashes(CFDataRef data)
{
    CFRef<CFPropertyListRef> plist = sketchworktest::withoutKey(data, ZBObjectHashCodingKey);
    CFRef<CFDataRef> rewritten = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, plist.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
    return sketchworktest::withoutKey(rewritten, ZBTimelineEventHashCodingKey);
}

TEST(TimelineArchive, RoundTripsByteForByteApartFromIdentityHashes)
{
    CFRef<ZBTimeline*> timeline = sampleTimeline();
    CFRef<CFDataRef> data = sketchworktest::archive(timeline.get());
    ZBTimeline* read = readTimeline(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(eventOrder(read), eventOrder(timeline));
    auto* shot = at<ZBTimelineEvent>(read->events(), 1);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->timeline(), read);
    EXPECT_EQ(spansOf(shot), "1.5-3.5 12.25-12.35");
    auto* far = at<ZBTimelineInstance>(shot->instances(), 1);
    EXPECT_EQ(far->instanceID(), 5000000000);
    EXPECT_EQ(CFStringToUTF8(far->notes()), "far post");
    EXPECT_EQ(far->timelineEvent(), shot);
    EXPECT_NE(shot->storedHash(), 0u);
    EXPECT_TRUE(dynamic_cast<ZBManagingTimelineEvent*>(at<NSObject>(read->events(), 0)));

    CFRef<CFDataRef> again = sketchworktest::archive(read);
    EXPECT_TRUE(CFEqual(withoutHashes(data), withoutHashes(again)));

    // Without descriptors: sorted by code name, the archived order kept until the next sorting.
    EditedArchive edited(data);
    CFDictionaryRemoveValue(edited.entry(edited.uidsOfClass("ZBTimeline")[0]), ZBTimelineSortDescriptorsKey);
    ZBTimeline* defaulted = readTimeline(edited.data());
    ASSERT_TRUE(defaulted);
    CFRef<CFArrayRef> descriptors = CFRef<CFArrayRef>::adopt(defaulted->copySortDescriptors());
    EXPECT_EQ(CFArrayGetCount(descriptors), 1);
    EXPECT_EQ(eventOrder(defaulted), eventOrder(timeline));
}

TEST(TimelineArchive, HostileArchivesAreRefusedOrClampedWithoutThrowing)
{
    CFRef<CFDataRef> data = sketchworktest::archive(sampleTimeline().get());
    struct Case {
        const char* what;
        std::function<void(const EditedArchive&)> edit;
        bool reads;
        const char* shotSpans;   // the "Shot" event's spans after reading
    } cases[] = {
        {"a start that is not a number",
         [](const EditedArchive& a) { a.setNumber(a.instanceStartingAt(12.25), ZBTimelineInstanceStartTimeKey, NAN); },
         true, "0-0.1 1.5-3.5"},
        {"an infinite duration",
         [](const EditedArchive& a) { a.setNumber(a.instanceStartingAt(1.5), ZBTimelineInstanceDurationKey, INFINITY); },
         true, "12.25-12.35"},
        {"a negative duration",
         [](const EditedArchive& a) { a.setNumber(a.instanceStartingAt(1.5), ZBTimelineInstanceDurationKey, -2); },
         true, "12.25-12.35"},
        {"an id outside the archive",
         [](const EditedArchive& a) { a.setReference(a.uidsOfClass("ZBTimeline")[0], ZBTimelineEventsKey, 99999); },
         false, ""},
        {"an event holding itself among its instances",
         [](const EditedArchive& a) {
             const CFIndex shot = a.uidsOfClass("ZBTimelineEvent")[0];
             CFArrayAppendValue(a.listMembers(shot, ZBTimelineEventInstancesKey), EditedArchive::reference(shot).get());
         },
         false, ""},
        {"a span shared by two events (the first read keeps it)",
         [](const EditedArchive& a) {
             const CFIndex managing = a.uidsOfClass("ZBManagingTimelineEvent")[0];
             CFArrayAppendValue(a.listMembers(managing, ZBTimelineEventInstancesKey),
                                EditedArchive::reference(a.instanceStartingAt(1.5)).get());
         },
         true, "12.25-12.35"},
        {"a foreign class in place of the instances",
         [](const EditedArchive& a) {
             const CFIndex instance = a.uidsOfClass("ZBTimelineInstance")[0];
             CFMutableDictionaryRef classEntry = a.entry(EditedArchive::uidOf(CFDictionaryGetValue(a.entry(instance), CFSTR("$class"))));
             CFDictionarySetValue(classEntry, CFSTR("$classname"), CFSTR("NSTask"));
         },
         false, ""},
        {"a sort descriptor in place of an instance",
         [](const EditedArchive& a) {
             const CFIndex shot = a.uidsOfClass("ZBTimelineEvent")[0];
             CFMutableArrayRef members = a.listMembers(shot, ZBTimelineEventInstancesKey);
             CFArraySetValueAtIndex(members, 0, EditedArchive::reference(a.uidsOfClass("ZBSortDescriptor")[0]).get());
         },
         true, "12.25-12.35"},
    };
    for (const Case& c : cases) {
        EditedArchive edited(data);
        c.edit(edited);
        ZBTimeline* read = readTimeline(edited.data());
        EXPECT_EQ(read != nullptr, c.reads) << c.what;
        if (!read)
            continue;
        ZBTimelineEvent* shot = nullptr;
        for (CFIndex i = 0; i < CFArrayGetCount(read->events()); ++i)
            if (auto* event = at<ZBTimelineEvent>(read->events(), i); CFStringToUTF8(event->codeName()) == "Shot")
                shot = event;
        ASSERT_TRUE(shot) << c.what;
        EXPECT_EQ(spansOf(shot), c.shotSpans) << c.what;
    }
}

// A host's tag as it is archived: its name.
struct NamedTag : CountedTag, NSCoding {
    CFRef<CFStringRef> name;
    const char* classNameForKeyedArchiver() const override { return "QuillTestNamedTag"; }
    void encodeWithCoder(NSCoder* coder) const override { coder->encodeObject_forKey(name.get(), CFSTR("name")); }
};

NSObject* decodeNamedTag(NSCoder* decoder)
{
    auto* tag = new NamedTag();
    tag->name = CFRef<CFStringRef>::retain(
        static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, CFSTR("name"))));
    return tag;
}

const NSKeyedArchiveClass kNamedTagArchiveClass{"QuillTestNamedTag", decodeNamedTag};

ZBTimelineEvent* eventWithCode(const ZBTimeline* timeline, const char* code)
{
    for (CFIndex i = 0; i < CFArrayGetCount(timeline->events()); ++i)
        if (auto* event = at<ZBTimelineEvent>(timeline->events(), i); CFStringToUTF8(event->codeName()) == code)
            return event;
    return nullptr;
}

TEST(TimelineArchive, KeepsTheCaptionsLookAndTheTagsInUseByteForByte)
{
    CFRef<ZBTimeline*> timeline = sampleTimeline();
    ZBTimelineEvent* shot = eventWithCode(timeline.get(), "Shot");
    ASSERT_TRUE(shot);
    shot->setCodeNameFontName(CFSTR("DejaVu Serif"));
    shot->setCodeNameFontSize(17);
    shot->setCodeNameColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, 0, 0, 1)).get());
    CFRef<NamedTag*> tag = CFRef<NamedTag*>::adopt(new NamedTag());
    tag->name = CFRef<CFStringRef>::retain(CFSTR("far post"));
    at<ZBTimelineInstance>(shot->instances(), 1)->addTag(tag.get());
    CFRef<CFDataRef> data = sketchworktest::archive(timeline.get());

    ZBTimeline::setInstanceTagArchiveClass(&kNamedTagArchiveClass);
    ZBTimeline* read = readTimeline(data);
    ASSERT_TRUE(read);
    ZBTimelineEvent* readShot = eventWithCode(read, "Shot");
    ASSERT_TRUE(readShot);
    EXPECT_EQ(CFStringToUTF8(readShot->codeNameFontName()), "DejaVu Serif");
    EXPECT_EQ(readShot->codeNameFontSize(), 17);
    ASSERT_TRUE(readShot->codeNameColor());
    EXPECT_TRUE(readShot->codeNameColor()->isEqualToColor(shot->codeNameColor()));
    ASSERT_EQ(CFArrayGetCount(read->timelineInstanceTags()), 1);
    EXPECT_EQ(CFStringToUTF8(at<NamedTag>(read->timelineInstanceTags(), 0)->name.get()), "far post");
    CFRef<CFDataRef> again = sketchworktest::archive(read);
    EXPECT_TRUE(CFEqual(withoutHashes(data), withoutHashes(again)));

    // A host that names no tag class still reads the rest.
    ZBTimeline::setInstanceTagArchiveClass(nullptr);
    ZBTimeline* untagged = readTimeline(data);
    ASSERT_TRUE(untagged);
    EXPECT_EQ(CFArrayGetCount(untagged->timelineInstanceTags()), 0);
    EXPECT_EQ(CFStringToUTF8(eventWithCode(untagged, "Shot")->codeNameFontName()), "DejaVu Serif");
}

TEST(TimelineArchive, AManagingEventKeepsASpanWhenAllItsSpansWereOpen)
{
    CFRef<ZBManagingTimelineEvent*> event = CFRef<ZBManagingTimelineEvent*>::adopt(new ZBManagingTimelineEvent());
    event->addInstance(span(4, 0));
    CFRef<ZBTimelineEvent*> plain = eventNamed("plain");
    plain->addInstance(span(4, 0));
    plain->addInstance(span(8, 1));
    CFRef<ZBTimeline*> timeline = CFRef<ZBTimeline*>::adopt(new ZBTimeline());
    timeline->addEvents(listing<ZBTimelineEvent>({event.get(), plain.get()}));
    ZBTimeline* read = readTimeline(sketchworktest::archive(timeline.get()));
    ASSERT_TRUE(read);
    EXPECT_EQ(spansOf(at<ZBTimelineEvent>(read->events(), 0)), "4-7");
    EXPECT_EQ(spansOf(at<ZBTimelineEvent>(read->events(), 1)), "8-9");
}

}  // namespace
