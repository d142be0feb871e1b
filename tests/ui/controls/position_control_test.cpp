#include "ui/controls/position_control.h"

#include "platform/appkit/event.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Moves : public PositionControlDelegate_XB {
public:
    void f_adjustPositionBySize(NSSize size) override { sizes.push_back(size); }
    void f_centerPosition() override { ++centred; }
    std::vector<NSSize> sizes;
    int centred = 0;
};

class Actions : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x54455354; }   // 'TEST'
    bool tryToPerform_with(CFStringRef, NSObject*) override
    {
        ++sent;
        return true;
    }
    int sent = 0;
};

const NSEvent* mouse(NSEventType type, NSPoint point)
{
    return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        type, point, 0, 0, 0, nullptr, 0, 1, 1);
}

void holdShift(bool held)
{
    static EventTime time = 2e9;
    OpaqueEventRef flags;
    flags.time = ++time;
    flags.eventClass = kEventClassKeyboard;
    flags.eventKind = kEventRawKeyModifiersChanged;
    flags.carbonModifiers = held ? shiftKey : 0;
    flags.physicalModifiers = held ? kPhysicalShiftKey : 0;
    platform::recordInputEvent(flags);
}

class PositionPad : public testing::Test {
protected:
    PositionPad()
    {
        pad_->setP_delegate(&moves_);
        pad_->setTarget(&actions_);
        pad_->setAction(CFSTR("nudge:"));
    }
    ~PositionPad() override { holdShift(false); }
    void click(NSPoint point)
    {
        pad_->mouseDown(mouse(NSEventTypeLeftMouseDown, point));
        pad_->mouseUp(mouse(NSEventTypeLeftMouseUp, point));
    }

    CFRef<PositionControl_XB*> pad_ = CFRef<PositionControl_XB*>::adopt(new PositionControl_XB());
    Moves moves_;
    Actions actions_;
};

}  // namespace

TEST_F(PositionPad, ThePartsOfAPadSizedToFit)
{
    EXPECT_EQ(pad_->frame().size.width, 28);
    EXPECT_EQ(pad_->frame().size.height, 28);
    struct Case {
        const char* name;
        NSPoint point;
        bool horizontal;
        SInt32 part;
    };
    const Case cases[] = {
        {"the tip of the up arrow", {14, 28}, false, PositionControlPart_Up},
        {"down", {14, 2}, false, PositionControlPart_Down},
        {"the centre square's corner", {9, 9}, false, PositionControlPart_Center},
        {"just outside the centre square", {8.5, 14}, false, PositionControlPart_None},
        {"left without horizontal movement", {2, 14}, false, PositionControlPart_None},
        {"left", {2, 14}, true, PositionControlPart_Left},
        {"right", {26, 14}, true, PositionControlPart_Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pad_->setP_allowHorizontalMovement(c.horizontal);
        EXPECT_EQ(pad_->partAtPoint(c.point), c.part);
    }
}

TEST_F(PositionPad, ArrowsMoveByTheStepAndSendTheActionTheCentreOnlyCentres)
{
    struct Case {
        const char* name;
        NSPoint point;
        bool flip, shift;
        NSSize size;
    };
    const Case cases[] = {
        {"up", {14, 26}, false, false, {0, 2}},
        {"up, reversed", {14, 26}, true, false, {0, -2}},
        {"down with Shift", {14, 2}, false, true, {0, -6}},
        {"left", {2, 14}, false, false, {-2, 0}},
        {"right, reversed", {26, 14}, true, false, {2, 0}},
    };
    pad_->setP_allowHorizontalMovement(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moves_.sizes.clear();
        actions_.sent = 0;
        pad_->setP_flipYPosition(c.flip);
        holdShift(c.shift);
        click(c.point);
        ASSERT_EQ(moves_.sizes.size(), 1u);
        EXPECT_EQ(moves_.sizes[0].width, c.size.width);
        EXPECT_EQ(moves_.sizes[0].height, c.size.height);
        EXPECT_EQ(actions_.sent, 1);
    }
    holdShift(false);
    actions_.sent = 0;
    pad_->mouseDown(mouse(NSEventTypeLeftMouseDown, NSMakePoint(14, 14)));
    EXPECT_FALSE(pad_->isRepeating()) << "the centre never repeats";
    pad_->mouseUp(mouse(NSEventTypeLeftMouseUp, NSMakePoint(14, 14)));
    EXPECT_EQ(moves_.centred, 1);
    EXPECT_EQ(actions_.sent, 0);

    pad_->setEnabled(false);
    moves_.sizes.clear();
    click(NSMakePoint(14, 26));
    EXPECT_TRUE(moves_.sizes.empty()) << "a disabled pad ignores presses";
}

TEST_F(PositionPad, AHeldArrowRepeatsUntilReleased)
{
    pad_->mouseDown(mouse(NSEventTypeLeftMouseDown, NSMakePoint(14, 26)));
    EXPECT_EQ(moves_.sizes.size(), 1u) << "one step at once";
    EXPECT_TRUE(pad_->isRepeating());
    ASSERT_TRUE(testsupport::runUntil([&] { return moves_.sizes.size() >= 3; }));
    pad_->mouseUp(mouse(NSEventTypeLeftMouseUp, NSMakePoint(14, 26)));
    EXPECT_FALSE(pad_->isRepeating());
    const std::size_t released = moves_.sizes.size();
    testsupport::runUntil([] { return false; }, 0.1);
    EXPECT_EQ(moves_.sizes.size(), released) << "no step after the release";
}
