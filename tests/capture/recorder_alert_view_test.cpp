// The dropped-sample alert: the badge's digits and shape, its place on the panel's corner, and the
// count shown after the analyst closed the panel, while reports are ignored and after a reset.
#include "capture/recorder_alert_view.h"

#include "capture/recorder_manager.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

NSEvent* mouse(NSEventType type, double x, double y)
{
    return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        type, NSMakePoint(x, y), 0, 0, 0, nullptr, 0, 1, 1);
}

NSPoint centre(NSRect rect)
{
    return NSMakePoint(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
}

class RecorderAlertTest : public testing::Test {
protected:
    RecorderAlertTest() : content_(new NSView(NSMakeRect(0, 0, 640, 360))), panel_(new KQRecorderAlertView(NSMakeRect(100, 100, 150, 28)))
    {
        content_->addSubview(panel_);
        panel_->release();
        alert_ = std::make_unique<KQRecorderAlertViewController>(panel_, manager_);
        alert_->resetCount();
    }
    ~RecorderAlertTest() override
    {
        alert_.reset();
        content_->release();
    }
    bool badgeShown() { return !panel_->counterView()->isHidden(); }

    ZBRecorderManager manager_;
    NSView* content_;
    KQRecorderAlertView* panel_;
    std::unique_ptr<KQRecorderAlertViewController> alert_;
};

// The rows of a view, drawn alone in a window of its size, whose middle half holds a pixel of which
// the test holds, from the top.
std::vector<int> rowsWith(NSView* view, const std::function<bool(int red, int green, int blue)>& test)
{
    const NSRect area = view->bounds();
    NSWindow* window = new NSWindow(area.size.width, area.size.height);
    view->setFrame(area);
    NSWindow_setContentView(window, view);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithWindow(window));
    view->drawRect(area);
    NSGraphicsContext::restoreGraphicsState();
    SetPortWindowPort(window->windowRef_());
    std::vector<int> rows;
    for (int y = 0; y < static_cast<int>(area.size.height); ++y)
        for (int x = static_cast<int>(area.size.width / 4); x < static_cast<int>(area.size.width * 3 / 4); ++x) {
            RGBColor colour{};
            GetCPixel(static_cast<SInt16>(x), static_cast<SInt16>(y), &colour);
            if (test(colour.red >> 8, colour.green >> 8, colour.blue >> 8)) {
                rows.push_back(y);
                break;
            }
        }
    SetPort(nullptr);
    window->close();
    return rows;
}

// The count on the badge and the message on the panel are drawn inside them, about their middle.
TEST(RecorderAlertDrawing, TheCountAndTheMessageAreDrawnInTheMiddleOfTheirShapes)
{
    auto* badge = new KQCounterView(NSMakeRect(0, 0, KQCounterView::KQCounterHeight, KQCounterView::KQCounterHeight));
    badge->setCount(24);
    const std::vector<int> digits = rowsWith(badge, [](int r, int g, int b) { return r < 80 && g < 80 && b < 80; });
    badge->release();
    auto* panel = new KQRecorderAlertView(NSMakeRect(0, 0, 150, 28));
    const std::vector<int> message = rowsWith(panel, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    panel->release();

    ASSERT_FALSE(digits.empty()) << "the count's black digits";
    EXPECT_GE(digits.front(), 2) << "below the top edge";
    EXPECT_LE(digits.back(), 13) << "above the bottom edge";
    EXPECT_NEAR((digits.front() + digits.back()) / 2.0, 8, 2);
    ASSERT_FALSE(message.empty()) << "the message's white text";
    EXPECT_GE(message.front(), 4) << "below the top edge";
    EXPECT_LE(message.back(), 23) << "above the bottom edge";
    EXPECT_NEAR((message.front() + message.back()) / 2.0, 14, 3);
}

TEST(RecorderAlertCounter, DigitsCountTheMinusSign)
{
    const std::pair<SInt32, SInt32> rows[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {-1, 2}, {-10, 3}, {1000000, 7}};
    for (const auto& [count, digits] : rows)
        EXPECT_EQ(KQCounterView::countDigits(count), digits) << count;
}

TEST_F(RecorderAlertTest, TheBadgeSitsOnTheTopRightCornerAndWidensAboutItsCentre)
{
    KQCounterView* badge = panel_->counterView();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->superview(), content_);
    EXPECT_EQ(centre(badge->frame()).x, 250);
    EXPECT_EQ(centre(badge->frame()).y, 128);
    const NSPoint close = centre(panel_->closeButton()->frame());
    EXPECT_EQ(close.x, 100);
    EXPECT_EQ(close.y, 128);

    badge->setCount(9);
    EXPECT_EQ(badge->frame().size.width, 16);
    EXPECT_EQ(badge->frame().size.height, 16);
    badge->setCount(10);
    EXPECT_GT(badge->frame().size.width, 16);
    EXPECT_EQ(badge->frame().size.width, badge->countBounds().size.width);
    EXPECT_NEAR(centre(badge->frame()).x, 250, 0.01);
    EXPECT_EQ(badge->frame().size.height, 16);
    panel_->setFrame(NSMakeRect(40, 60, 150, 28));
    EXPECT_NEAR(centre(badge->frame()).x, 190, 0.01);
    EXPECT_EQ(centre(badge->frame()).y, 88);
    badge->setCount(0);
    EXPECT_TRUE(badge->isHidden());
}

TEST_F(RecorderAlertTest, ClosingAcknowledgesTheCountShownAndIgnoredReportsShowNothing)
{
    EXPECT_TRUE(panel_->isHidden());
    alert_->droppedSamplesChanged(5);
    EXPECT_FALSE(panel_->isHidden());
    EXPECT_TRUE(badgeShown());
    EXPECT_EQ(panel_->count(), 5);

    ASSERT_TRUE(panel_->closeButton()->sendAction_to(panel_->closeButton()->action(), panel_));
    EXPECT_TRUE(panel_->isHidden());
    EXPECT_FALSE(badgeShown());
    alert_->droppedSamplesChanged(8);
    EXPECT_FALSE(panel_->isHidden());
    EXPECT_EQ(panel_->count(), 3);

    alert_->setIgnoreCount(true);
    alert_->droppedSamplesChanged(12);
    EXPECT_EQ(panel_->count(), 3);
    alert_->setIgnoreCount(false);
    alert_->droppedSamplesChanged(12);
    EXPECT_EQ(panel_->count(), 7);

    alert_->resetCount();
    EXPECT_TRUE(panel_->isHidden());
    EXPECT_FALSE(badgeShown());
    EXPECT_EQ(panel_->count(), 0);
    alert_->droppedSamplesChanged(2);
    EXPECT_EQ(panel_->count(), 2);
}

TEST_F(RecorderAlertTest, AClickThatDoesNotMoveThePanelRunsTheAction)
{
    int clicks = 0;
    alert_->addClickAction([&] { ++clicks; });
    alert_->droppedSamplesChanged(1);
    panel_->mouseDown(mouse(NSEventTypeLeftMouseDown, 120, 110));
    panel_->mouseUp(mouse(NSEventTypeLeftMouseUp, 120, 110));
    EXPECT_EQ(clicks, 1);
    panel_->mouseDown(mouse(NSEventTypeLeftMouseDown, 120, 110));
    panel_->mouseDragged(mouse(NSEventTypeLeftMouseDragged, 160, 130));
    panel_->mouseUp(mouse(NSEventTypeLeftMouseUp, 160, 130));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panel_->frame().origin.x, 140);
}

}  // namespace
