#include "drawing/sketchwork/cursor_controller.h"
#include "drawing/sketchwork/framed_container.h"
#include "drawing/sketchwork/visual/visual_object.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/toolbox/events.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace {

class UnitScale : public ZBVisualFramedObjectDelegate {
public:
    double scale() const override { return 1; }
};

// A selected visual of an object placed in a container, at scale 1.
struct KnobbedObject {
    CFRef<ZBFramedContainer*> container = CFRef<ZBFramedContainer*>::adopt(new ZBFramedContainer(CGRectMake(0, 0, 1000, 1000)));
    CFRef<ZBFramedObject*> object;
    UnitScale delegate;
    CFRef<ZBVisualFramedObject*> visual;

    explicit KnobbedObject(CGRect frame) : object(CFRef<ZBFramedObject*>::adopt(new ZBFramedObject(frame)))
    {
        const void* members[] = {object.get()};
        container->addObjects(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, members, 1, &kCFTypeArrayCallBacks)).get());
        visual = CFRef<ZBVisualFramedObject*>::adopt(new ZBVisualFramedObject(object.get()));
        visual->setDelegate(&delegate);
        visual->update();
        visual->setSelected(true);
    }

    ZBKnob* knob(int type) const
    {
        for (const CFRef<ZBKnob*>& k : visual->knobs())
            if (k->type() == type)
                return k.get();
        return nullptr;
    }

    // Drags the knob's centre by the offset, as the drawing view does through a move.
    void drag(int type, CGPoint by, UInt64 flags = 0)
    {
        const CGRect rect = visual->rectForKnobType(type);
        const CGPoint from = CGPointMake(rect.origin.x + 4, rect.origin.y + 4);
        ASSERT_TRUE(visual->startTrackingAtPoint_modifierFlags(from, flags));
        visual->continueTrackingAtPoint_modifierFlags(CGPointMake(from.x + by.x / 2, from.y + by.y / 2), flags);
        visual->endTrackingAtPoint_modifierFlags(CGPointMake(from.x + by.x, from.y + by.y), flags);
    }
};

TEST(Knobs, LaysOutEightResizeKnobsAroundTheEffectiveRectangle)
{
    KnobbedObject placed(CGRectMake(100, 50, 41, 21));
    std::vector<int> order;
    for (const CFRef<ZBKnob*>& knob : placed.visual->knobs())
        order.push_back(knob->type());
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(&placed.visual->knobs(), &ZBVisualFramedObject::classKnobs());
    EXPECT_EQ(placed.visual->rectForKnobType(ZBKnobShapeLeftMiddle), CGRectMake(96, 57, 8, 8));
    EXPECT_EQ(placed.visual->rectForKnobType(ZBKnobShapeRightBottom), CGRectMake(137, 67, 8, 8));
    EXPECT_EQ(placed.visual->rectForKnobType(ZBKnobShapeMiddleTop), CGRectMake(117, 46, 8, 8));
    EXPECT_EQ(placed.visual->rectForKnobType(ZBKnobLineHead), CGRectZero);

    const std::pair<int, bool> trackable[] = {{0, true}, {10, true}, {12, false}, {13, true}, {14, false},
                                              {15, true}, {17, false}, {18, true}, {19, false}, {20, true}};
    for (auto [type, expected] : trackable)
        EXPECT_EQ(CFRef<ZBKnob*>::adopt(ZBKnob::knobWithType(type))->isTrackableInHostObject(), expected) << type;
}

TEST(Knobs, DragsResizeWithShiftKeepingProportionsAndUndoInOneStep)
{
    const struct {
        CGRect frame;
        int knob;
        CGPoint by;
        UInt64 flags;
        CGRect result;
    } cases[] = {
        {CGRectMake(0, 0, 100, 50), ZBKnobShapeRightBottom, {20, 10}, 0, CGRectMake(0, 0, 120, 60)},
        {CGRectMake(0, 0, 100, 50), ZBKnobShapeRightBottom, {20, 0}, NSEventModifierFlagShift, CGRectMake(0, 0, 110, 55)},
        {CGRectMake(0, 0, 100, 50), ZBKnobShapeLeftTop, {10, 10}, NSEventModifierFlagShift, CGRectMake(15, 7, 85, 43)},
        {CGRectMake(10, 10, 100, 50), ZBKnobShapeMiddleTop, {30, -5}, 0, CGRectMake(10, 5, 100, 55)},
        {CGRectMake(10, 10, 100, 50), ZBKnobShapeRightTop, {10, 10}, 0, CGRectMake(10, 20, 110, 40)},
        // A line-like frame without height: Shift has no proportions to keep (no division by zero).
        {CGRectMake(10, 10, 100, 0), ZBKnobShapeRightBottom, {20, 0}, NSEventModifierFlagShift, CGRectMake(10, 10, 120, 0)},
    };
    for (const auto& c : cases) {
        CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
        undo->setGroupsByEvent(false);
        KnobbedObject placed(c.frame);
        placed.object->setUndoManager(undo.get());
        undo->beginUndoGrouping();
        placed.drag(c.knob, c.by, c.flags);
        undo->endUndoGrouping();
        EXPECT_EQ(placed.object->frame(), c.result) << c.knob << " by " << c.by.x << "," << c.by.y;
        EXPECT_EQ(placed.visual->movingKnob(), nullptr);
        undo->undo();
        EXPECT_EQ(placed.object->frame(), c.frame);
        EXPECT_FALSE(undo->canUndo());
    }
}

TEST(Knobs, DragsStartOnlyOnSelectedUnlockedVisualsAndTrackableKnobs)
{
    KnobbedObject placed(CGRectMake(100, 100, 40, 20));
    const CGPoint onKnob = CGPointMake(140, 120);   // the RightBottom knob
    placed.visual->setSelected(false);
    EXPECT_FALSE(placed.visual->startTrackingAtPoint(onKnob));
    placed.visual->setSelected(true);
    placed.object->setLocked(true);
    EXPECT_FALSE(placed.visual->startTrackingAtPoint(onKnob));
    placed.object->setLocked(false);
    EXPECT_FALSE(placed.visual->startTrackingAtPoint(CGPointMake(120, 110)));   // inside, on no knob

    // A move that begins on a knob resizes instead of moving.
    placed.visual->startMovingAtPoint(onKnob);
    EXPECT_TRUE(placed.visual->isTrackingMovement());
    placed.visual->movingAtPoint(CGPointMake(150, 125));
    placed.visual->endUserMovingAtPoint(CGPointMake(150, 125));
    EXPECT_FALSE(placed.visual->isTrackingMovement());
    EXPECT_EQ(placed.object->frame(), CGRectMake(100, 100, 50, 25));

    // Without a container the dragged frame is kept as it is.
    CFRef<ZBFramedObject*> free = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject(CGRectMake(0, 0, 10, 10)));
    CFRef<ZBVisualFramedObject*> visual = CFRef<ZBVisualFramedObject*>::adopt(new ZBVisualFramedObject(free.get()));
    visual->update();
    visual->setSelected(true);
    ASSERT_TRUE(visual->startTrackingAtPoint(CGPointMake(10, 10)));
    visual->endTrackingAtPoint(CGPointMake(15, 12));
    EXPECT_EQ(free->frame(), CGRectMake(0, 0, 15, 12));
}

}  // namespace

namespace {

// The knob drawn in the rectangle (y up) of a 30 × 30 bitmap, with the resource pictures.
QImage drawnKnob(int type, CGRect rect, bool locked)
{
    CGContextRef context = CGBitmapContextCreate(30, 30);
    CFRef<ZBKnob*>::adopt(ZBKnob::knobWithType(type))->drawInRect_locked_inContext(rect, locked, context);
    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    return sketchworktest::pixelsOfImage(image.get());
}

TEST(Knobs, DrawPicturesOutlinesAndLockedFrames)
{
    // The rectangle (10, 10, 8, 8), y up, covers columns 10 to 17 and rows 12 to 19 from the top.
    const QImage resize = drawnKnob(ZBKnobShapeRightBottom, CGRectMake(10, 10, 8, 8), false);
    EXPECT_EQ(resize.pixel(13, 13), qRgb(255, 255, 255));
    EXPECT_EQ(resize.pixel(10, 13), qRgb(60, 60, 60));
    EXPECT_EQ(qAlpha(resize.pixel(9, 13)), 0);

    const QImage head = drawnKnob(ZBKnobLineHead, CGRectMake(10, 10, 8, 8), false);
    EXPECT_GT(qGreen(head.pixel(10, 13)), 150);
    EXPECT_LT(qRed(head.pixel(10, 13)), 100);
    EXPECT_EQ(qAlpha(head.pixel(13, 13)), 0);

    const QImage locked = drawnKnob(ZBKnobShapeRightBottom, CGRectMake(10, 10, 8, 8), true);
    EXPECT_GT(qGray(locked.pixel(10, 13)), 150);   // white outer frame
    EXPECT_LT(qGray(locked.pixel(11, 13)), 100);   // black inner frame
    EXPECT_GT(qAlpha(locked.pixel(11, 13)), 0);
    EXPECT_EQ(qAlpha(locked.pixel(14, 14)), 0);    // hollow

    const QImage outlet = drawnKnob(ZBKnobActivationOutlet, CGRectMake(5, 5, 14, 19), false);
    EXPECT_EQ(outlet.pixel(11, 14), qRgb(40, 170, 60));   // the picture centred: rows 8 to 22

    for (int type : {ZBKnobShapeRightBottom, ZBKnobContainerExpandCollapse}) {
        const QImage nothing = drawnKnob(type, type == ZBKnobContainerExpandCollapse ? CGRectMake(10, 10, 8, 8) : CGRectMake(10, 10, 0, 8), false);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(qAlpha(nothing.pixel(x, y)), 0) << type;
    }
    EXPECT_EQ(ZBKnob::resizeKnobImage(), ZBKnob::resizeKnobImage());
}

}  // namespace

namespace {

TEST(Knobs, CursorsFollowTheKnobUnderThePointer)
{
    ZBCursorController* cursors = ZBCursorController::sharedController();
    EXPECT_EQ(cursors, ZBCursorController::sharedController());
    ASSERT_TRUE(cursors->leftDiagonalResizeCursor());
    EXPECT_EQ(cursors->sliceCursor()->hotSpot(), NSMakePoint(0, 17));
    EXPECT_EQ(cursors->cursorByType(3), cursors->horizontalResizeCursor());
    EXPECT_EQ(cursors->cursorByType(4), nullptr);

    KnobbedObject placed(CGRectMake(100, 100, 40, 20));
    const struct {
        CGPoint point;
        NSCursor* cursor;
    } cases[] = {
        {{100, 100}, cursors->leftDiagonalResizeCursor()},  {{140, 100}, cursors->rightDiagonalResizeCursor()},
        {{100, 110}, cursors->horizontalResizeCursor()},    {{120, 120}, cursors->verticalResizeCursor()},
        {{120, 110}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placed.visual->cursorForPoint(c.point), c.cursor) << c.point.x << "," << c.point.y;
    EXPECT_EQ(placed.visual->cursorForKnobType(ZBKnobAnglePoint), cursors->allDirectionsResizeCursor());
    EXPECT_EQ(placed.visual->cursorForKnobType(ZBKnobShapeCornerRadius), nullptr);
    placed.object->setLocked(true);
    EXPECT_EQ(placed.visual->cursorForPoint(CGPointMake(100, 100)), nullptr);
}

}  // namespace
