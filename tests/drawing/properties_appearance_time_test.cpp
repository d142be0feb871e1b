#include "drawing/properties_appearance_time.h"
#include "drawing/properties_mode.h"
#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/layer_object.h"
#include "support/environment.h"
#include "support/timed_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TimeOwner : KQDrawingInspectorModeDelegate {
    KQDrawing* drawingForDrawingInspectorDataSourceObjects(KQDrawingInspectorMode*) override { return drawing.get(); }
    bool currentTimeIsAvailable() override { return overMovie; }

    CFRef<KQDrawing*> drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    bool overMovie = false;
};

class AppearanceTime : public testing::Test {
protected:
    AppearanceTime() { mode->setDelegate(&owner); }
    ~AppearanceTime() override
    {
        mode->setDataSource(nullptr);
        mode->setDelegate(nullptr);
    }

    // A shape of the drawing shown from start for the duration.
    ZBShapedObject* timedShape(double start, double duration)
    {
        shapes.push_back(timeddrawing::filledShape(CGRectMake(0, 0, 10, 10), 1, 0, 0));
        timeddrawing::addTimed(owner.drawing.get(), shapes.back().get(), start, duration);
        return shapes.back().get();
    }
    void select(std::vector<ZBShapedObject*> objects)
    {
        std::vector<const void*> values(objects.begin(), objects.end());
        const auto list = CFRef<CFArrayRef>::adopt(
            CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
        selection = CFRef<ZBLayerObject*>::adopt(new ZBLayerObject(list.get()));
        mode->setDataSource(selection.get());
    }
    const ZBTimelineInstance* span(ZBShapedObject* object) { return owner.drawing->instanceForDrawingObject(object); }
    KQDrawingInspectorTimeSection* section() { return mode->timeSection(); }
    void settle()
    {
        ASSERT_TRUE(testsupport::runUntil([&] { return !section()->willUpdateView(); }));
    }

    TimeOwner owner;
    CFRef<KQDrawingInspectorMode*> mode = CFRef<KQDrawingInspectorMode*>::adopt(new KQDrawingInspectorMode());
    std::vector<CFRef<ZBShapedObject*>> shapes;
    CFRef<ZBLayerObject*> selection;
};

TEST_F(AppearanceTime, MixedStartsShowEmptyAndOneStartReachesEverySpan)
{
    owner.drawing->setDuration(60);
    ZBShapedObject* early = timedShape(2, 5);
    ZBShapedObject* late = timedShape(4, 10);
    select({early, late});
    EXPECT_TRUE(section()->wantsToBeShown());
    EXPECT_EQ(CFStringToUTF8(section()->startField()->stringValue()), "");
    EXPECT_EQ(section()->startStepper()->doubleValue(), 4);
    EXPECT_EQ(section()->endStepper()->minValue(), 4.01);
    EXPECT_EQ(CFStringToUTF8(section()->maxTimeField()->stringValue()), "60 seconds");

    section()->startField()->setDoubleValue(3);
    section()->propagateStart(section()->startField());
    settle();
    EXPECT_EQ(span(early)->startTime(), 3);
    EXPECT_EQ(span(early)->endTime(), 7);
    EXPECT_EQ(span(late)->startTime(), 3);
    EXPECT_EQ(span(late)->endTime(), 14);
    EXPECT_EQ(section()->startField()->doubleValue(), 3);
}

TEST_F(AppearanceTime, TimesStayInsideTheDrawing)
{
    owner.drawing->setDuration(30);
    struct Case {
        const char* name;
        double start, duration;
        void (*change)(KQDrawingInspectorTimeSection*);
        double newStart, newDuration;
    } cases[] = {
        {"a duration past the end is cut", 15, 5, [](KQDrawingInspectorTimeSection* s) { s->setDuration(20); }, 15, 15},
        {"an end before the start moves the span", 10, 4, [](KQDrawingInspectorTimeSection* s) { s->setEndTime(8); }, 4, 4},
        {"a span longer than the new end starts at 0", 10, 12, [](KQDrawingInspectorTimeSection* s) { s->setEndTime(8); }, 0, 8},
        {"an end past the drawing stops at its end", 10, 4, [](KQDrawingInspectorTimeSection* s) { s->setEndTime(50); }, 10, 20},
        {"a start past the span's end moves it, cut to the end", 2, 6, [](KQDrawingInspectorTimeSection* s) { s->setStartTime(27); }, 27, 3},
        {"a start at the drawing's end is ignored", 2, 6, [](KQDrawingInspectorTimeSection* s) { s->setStartTime(30); }, 2, 6},
        {"a tiny start is taken", 2, 6, [](KQDrawingInspectorTimeSection* s) { s->setStartTime(0.005); }, 0.005, 7.995},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZBShapedObject* shape = timedShape(c.start, c.duration);
        select({shape});
        c.change(section());
        EXPECT_DOUBLE_EQ(span(shape)->startTime(), c.newStart);
        EXPECT_DOUBLE_EQ(span(shape)->duration(), c.newDuration);
        mode->setDataSource(nullptr);
    }
}

TEST_F(AppearanceTime, ADurationBelowAHundredthIsRefused)
{
    owner.drawing->setDuration(30);
    ZBShapedObject* shape = timedShape(1, 2);
    select({shape});
    section()->durationField()->setDoubleValue(0.005);
    section()->propagateDuration(section()->durationField());
    EXPECT_EQ(span(shape)->duration(), 2);
    EXPECT_EQ(section()->durationField()->doubleValue(), 2);
}

TEST_F(AppearanceTime, AnUnlimitedDrawingShowsItsLatestEnd)
{
    ZBShapedObject* shape = timedShape(1, 2.5);
    select({shape});
    EXPECT_EQ(CFStringToUTF8(section()->maxTimeField()->stringValue()), "Unlimited (currently 3.5)");
    EXPECT_TRUE(section()->setStartToCurrentTimeButton()->isHidden());

    owner.overMovie = true;
    mode->setDataSource(nullptr);
    select({shape});
    EXPECT_FALSE(section()->setStartToCurrentTimeButton()->isHidden());
}

TEST_F(AppearanceTime, TemporaryObjectsHaveNoSpanHere)
{
    owner.drawing->setDuration(30);
    const auto temporary = timeddrawing::filledShape(CGRectMake(0, 0, 10, 10), 0, 1, 0);
    owner.drawing->addTemporaryUserNotTimedDrawingObject(temporary.get());
    ASSERT_TRUE(owner.drawing->isDrawingObjectTemporary(temporary.get()));
    select({temporary.get()});
    EXPECT_FALSE(section()->wantsToBeShown());

    ZBShapedObject* timed = timedShape(1, 2);
    select({temporary.get(), timed});
    EXPECT_TRUE(section()->wantsToBeShown());
    EXPECT_EQ(section()->startField()->doubleValue(), 1);
}

}  // namespace
