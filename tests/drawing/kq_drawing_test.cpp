// The timed drawing: its class values, time, temporary objects, combining and archives.
#include "drawing/kq_drawing.h"
#include "drawing/instance_drawings.h"
#include "drawing/sketchwork/archive_fixture.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/undo_manager.h"
#include "support/timed_drawing.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <sstream>
#include <string>
#include <vector>

namespace {

using timeddrawing::addTimed;
using timeddrawing::filledShape;

CFRef<KQDrawing*> newDrawing(double duration = KQDrawingDurationUnlimited)
{
    auto drawing = CFRef<KQDrawing*>::adopt(new KQDrawing());
    drawing->setDuration(duration);
    return drawing;
}

CFRef<ZBShapedObject*> box(double left = 0) { return filledShape(CGRectMake(left, 0, 10, 10), 1, 0, 0); }

// The drawing read back from its archive; null when refused.
CFRef<KQDrawing*> readBack(CFDataRef data)
{
    auto* read = dynamic_cast<KQDrawing*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&KQDrawing::kArchiveClass}, data, nullptr));
    return CFRef<KQDrawing*>::retain(read);
}

// The fill's colour as "r g b".
std::string colourOf(const ZBFill* fill)
{
    double red = 0, green = 0, blue = 0;
    fill->fillColor()->getRed_green_blue_alpha(&red, &green, &blue, nullptr);
    return std::to_string(int(red)) + " " + std::to_string(int(green)) + " " + std::to_string(int(blue));
}

struct Announcements : NSKeyValueObserver {
    int count = 0;
    void observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef, void*) override { ++count; }
};

class TimedDrawing : public ::testing::Test {
protected:
    NSAutoreleasePool pool;
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    void SetUp() override { undo->setGroupsByEvent(false); }
};

TEST_F(TimedDrawing, StartsWithTheClassValuesAndKeepsSizesAboveTheMinimum)
{
    const auto drawing = newDrawing();
    EXPECT_EQ(drawing->size().width, 600);
    EXPECT_EQ(drawing->size().height, 480);
    EXPECT_EQ(drawing->duration(), KQDrawingDurationUnlimited);
    EXPECT_TRUE(drawing->maintainAspectRatio());
    EXPECT_EQ(drawing->backgroundFill()->fillType(), ZBFillTypeColor);
    EXPECT_EQ(colourOf(drawing->backgroundFill()), "1 1 1");
    EXPECT_EQ(drawing->effectiveDuration(), 0);
    EXPECT_TRUE(drawing->isEmpty());

    const struct {
        CGSize given;
        CGSize stored;
    } cases[] = {{{50, 10}, {100, 20}}, {{50, 500}, {100, 500}}, {{0, 0}, {0, 0}}, {{800, 30}, {800, 30}}};
    for (const auto& c : cases) {
        drawing->setSize(c.given);
        EXPECT_EQ(drawing->size().width, c.stored.width) << c.given.width;
        EXPECT_EQ(drawing->size().height, c.stored.height) << c.given.height;
    }

    ZBFill* own = drawing->backgroundFill();
    const auto blue = CFRef<ZBFill*>::adopt(new ZBFill());
    blue->setFillColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0, 0, 1, 1)).get());
    drawing->setBackgroundFill(blue.get());
    EXPECT_EQ(drawing->backgroundFill(), own) << "the same fill object for the drawing's life";
    EXPECT_EQ(colourOf(own), "0 0 1");
    drawing->setBackgroundFill(nullptr);
    EXPECT_EQ(colourOf(own), "1 1 1");
}

TEST_F(TimedDrawing, AnUnlimitedDrawingLastsToItsLatestSpanAndAnnouncesNewSpans)
{
    const auto drawing = newDrawing();
    const auto shape = box();
    addTimed(drawing.get(), shape.get(), 2, 5.5);
    EXPECT_EQ(drawing->effectiveDuration(), 7.5);

    Announcements observer;
    addObserver_forKeyPath_options_context(drawing.get(), &observer, CFSTR("effectiveDuration"), 0, nullptr);
    const auto later = box(20);
    addTimed(drawing.get(), later.get(), 6, 3);
    EXPECT_EQ(drawing->effectiveDuration(), 9);
    EXPECT_GE(observer.count, 1);

    const int before = observer.count;
    drawing->setDuration(4);
    EXPECT_EQ(drawing->effectiveDuration(), 4);
    EXPECT_GT(observer.count, before) << "a new duration changes the effective duration";
    removeObserver_forKeyPath(drawing.get(), &observer, CFSTR("effectiveDuration"));
}

TEST_F(TimedDrawing, TheTimeStaysWithinTheDurationAndShowsTheObjectsOfItsSpans)
{
    const auto drawing = newDrawing(10);
    const auto early = box();
    addTimed(drawing.get(), early.get(), 0, 2);
    const struct {
        double given;
        double stored;
        bool earlyShown;
    } cases[] = {{-3, 0, true}, {12, 10, false}, {2, 2, true}, {5, 5, false}, {0, 0, true}};
    for (const auto& c : cases) {
        drawing->setCurrentTime(c.given);
        EXPECT_EQ(drawing->currentTime(), c.stored) << c.given;
        EXPECT_EQ(early->isAnimatedVisible(), c.earlyShown) << c.given;
    }
}

TEST_F(TimedDrawing, TemporaryObjectsShowToTheEndAndLeaveWithTheTime)
{
    const auto drawing = newDrawing(10);
    drawing->setUndoManager(undo.get());
    drawing->setCurrentTime(9.5);
    const auto temporary = box();
    drawing->addTemporaryUserNotTimedDrawingObject(temporary.get());
    ASSERT_TRUE(drawing->isDrawingObjectTemporary(temporary.get()));
    const ZBTimelineInstance* span = drawing->instanceForDrawingObject(temporary.get());
    ASSERT_NE(span, nullptr);
    EXPECT_DOUBLE_EQ(span->startTime(), 9.5);
    EXPECT_DOUBLE_EQ(span->duration(), 0.5);
    EXPECT_TRUE(drawing->isEmpty()) << "only temporary objects";

    drawing->setCurrentTime(9.5);
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 1) << "the same time keeps them";

    drawing->setCurrentTime(3);
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 0);
    EXPECT_FALSE(drawing->isDrawingObjectTemporary(temporary.get()));
    EXPECT_EQ(CFArrayGetCount(drawing->timeline()->events()), 0) << "no event is left without its object";

    drawing->addTemporaryUserNotTimedDrawingObject(nullptr);
    EXPECT_EQ(drawing->instanceForDrawingObject(nullptr), nullptr);
}

TEST_F(TimedDrawing, SavingLeavesTemporaryObjectsOutAndCopiesKeepThem)
{
    const auto drawing = newDrawing(10);
    drawing->setUndoManager(undo.get());
    const auto kept = box();
    addTimed(drawing.get(), kept.get(), 1, 2);
    const auto temporary = box(40);
    drawing->addTemporaryUserNotTimedDrawingObject(temporary.get());

    const auto saved = readBack(sketchworktest::archive(drawing.get()).get());
    ASSERT_TRUE(saved);
    EXPECT_EQ(CFArrayGetCount(saved->drawingObjects()), 1);
    EXPECT_EQ(CFArrayGetCount(saved->timeline()->events()), 1);
    EXPECT_FALSE(saved->isEmpty());
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 2) << "the drawing itself is unchanged";
    EXPECT_TRUE(drawing->isDrawingObjectTemporary(temporary.get()));

    drawing->setCurrentTime(1.5);
    const auto copied = CFRef<KQDrawing*>::adopt(drawing->copy());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->currentTime(), 0);
    EXPECT_EQ(CFArrayGetCount(copied->drawingObjects()), 1) << "moving the time removed the temporary";
    drawing->addTemporaryUserNotTimedDrawingObject(temporary.get());
    const auto withTemporary = CFRef<KQDrawing*>::adopt(drawing->copy());
    ASSERT_EQ(CFArrayGetCount(withTemporary->drawingObjects()), 2);
    auto* copiedTemporary = sketchwork::objectAt<ZBFramedObject>(withTemporary->drawingObjects(), 1);
    EXPECT_NE(copiedTemporary, temporary.get());
    EXPECT_TRUE(withTemporary->isDrawingObjectTemporary(copiedTemporary));
    EXPECT_EQ(timeddrawing::summary(withTemporary.get()), timeddrawing::summary(drawing.get()));
}

TEST_F(TimedDrawing, CombiningMovesSpansByTheOffsetWithinTheDuration)
{
    const auto source = newDrawing(20);
    const auto shape = box();
    addTimed(source.get(), shape.get(), 0, 4);
    const struct {
        double offset;
        bool copied;
        double start;
        double duration;
    } cases[] = {{-2, true, 0, 2}, {8, true, 8, 2}, {3, true, 3, 4}, {12, false, 0, 0}, {-5, false, 0, 0}};
    for (const auto& c : cases) {
        const auto target = newDrawing(10);
        target->combineWithDrawing_timeOffset(source.get(), c.offset);
        ASSERT_EQ(CFArrayGetCount(target->drawingObjects()), c.copied ? 1 : 0) << c.offset;
        if (!c.copied)
            continue;
        auto* copy = sketchwork::objectAt<ZBFramedObject>(target->drawingObjects(), 0);
        EXPECT_NE(copy, shape.get());
        const ZBTimelineInstance* span = target->instanceForDrawingObject(copy);
        ASSERT_NE(span, nullptr);
        EXPECT_DOUBLE_EQ(span->startTime(), c.start) << c.offset;
        EXPECT_DOUBLE_EQ(span->duration(), c.duration) << c.offset;
    }
    newDrawing(10)->combineWithDrawing_timeOffset(nullptr, 0);
}

// The drawing over an instance takes the objects of the timeline's drawing (in the movie's time)
// that show for a while during the instance, at their times within it; one that only touches the
// instance is not taken.
TEST_F(TimedDrawing, TheDrawingOverAnInstanceTakesTheTimelinesObjectsShownDuringIt)
{
    const auto timeline = newDrawing(60);
    addTimed(timeline.get(), box(20).get(), 24.72, 3);
    const struct {
        double start, end;
        std::string objects;   // of the drawing over the instance
    } cases[] = {
        {22.24, 28.82, " [20,0,10,10 2.48+3]"},
        {26, 40, " [20,0,10,10 0+1.72]"},
        {25, 26, " [20,0,10,10 0+1]"},
        {20, 24.72, ""},
        {27.72, 30, ""},
        {1, 5, ""},
    };
    for (const auto& c : cases) {
        std::vector<CFRef<ZBFramedObject*>> fromTimeline;
        const auto over =
            CFRef<KQDrawing*>::adopt(KQDrawingOverInstance(nullptr, timeline.get(), c.start, c.end, &fromTimeline));
        ASSERT_TRUE(over);
        std::string summary = timeddrawing::summary(over.get());
        std::ostringstream values;
        values << "0x0 " << c.end - c.start << " 1";
        EXPECT_EQ(summary, values.str() + c.objects) << c.start;
        EXPECT_EQ(fromTimeline.size(), c.objects.empty() ? 0u : 1u) << c.start;
    }

    // The instance's own drawing comes first and is all that is left without the timeline's objects.
    const auto own = newDrawing(6.58);
    own->setSize(CGSizeMake(160, 120));
    addTimed(own.get(), box(50).get(), 0, 1);
    const auto archived = sketchworktest::archive(own.get());
    std::vector<CFRef<ZBFramedObject*>> fromTimeline;
    const auto over =
        CFRef<KQDrawing*>::adopt(KQDrawingOverInstance(archived.get(), timeline.get(), 22.24, 28.82, &fromTimeline));
    EXPECT_EQ(timeddrawing::summary(over.get()), "160x120 6.58 1 [50,0,10,10 0+1] [20,0,10,10 2.48+3]");
    const auto left = CFRef<KQDrawing*>::adopt(KQDrawingWithoutObjects(over.get(), fromTimeline));
    EXPECT_EQ(timeddrawing::summary(left.get()), timeddrawing::summary(own.get()));
    EXPECT_EQ(CFArrayGetCount(over->drawingObjects()), 2) << "the drawing itself is left as it was";

    const auto plain = CFRef<KQDrawing*>::adopt(KQDrawingOverInstance(archived.get(), nullptr, 22.24, 28.82));
    EXPECT_EQ(timeddrawing::summary(plain.get()), timeddrawing::summary(own.get()));
}

TEST_F(TimedDrawing, ArchivesRoundTripAndMissingKeysTakeTheClassValues)
{
    const auto drawing = newDrawing(30);
    drawing->setSize(CGSizeMake(320, 180));
    drawing->setMaintainAspectRatio(false);
    drawing->backgroundFill()->setFillType(ZBFillTypeNone);
    const auto shape = box(15);
    addTimed(drawing.get(), shape.get(), 4, 6);
    const auto read = readBack(sketchworktest::archive(drawing.get()).get());
    ASSERT_TRUE(read);
    EXPECT_EQ(timeddrawing::summary(read.get()), timeddrawing::summary(drawing.get()));
    EXPECT_EQ(read->backgroundFill()->fillType(), ZBFillTypeNone);
    read->setCurrentTime(5);
    EXPECT_TRUE(sketchwork::objectAt<ZBFramedObject>(read->drawingObjects(), 0)->isAnimatedVisible());
    read->setCurrentTime(11);
    EXPECT_FALSE(sketchwork::objectAt<ZBFramedObject>(read->drawingObjects(), 0)->isAnimatedVisible());

    const auto bare = readBack(sketchworktest::handWritten("KQDrawing", {}).get());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->size().width, 600);
    EXPECT_EQ(bare->size().height, 480);
    EXPECT_EQ(bare->duration(), KQDrawingDurationUnlimited);
    EXPECT_TRUE(bare->maintainAspectRatio());
    EXPECT_EQ(colourOf(bare->backgroundFill()), "1 1 1");
    EXPECT_TRUE(bare->isEmpty());

    EXPECT_FALSE(readBack(sketchworktest::handWritten("KQDrawing", {{CFSTR("drawing"), SInt64(1)}}).get()));
}

}  // namespace
