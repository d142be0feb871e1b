// The hold-down menu button: a quick click acts, a held press shows the menu instead.
#include "tests/ui/log_capture.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event.h"
#include "platform/appkit/controls/menu.h"
#include "support/environment.h"
#include "ui/controls/hold_down_menu_button.h"

#include <gtest/gtest.h>

namespace {

class HoldDownButton : public testing::Test {
protected:
    HoldDownButton()
    {
        button_->setAction([this] { ++actions_; });
        button_->setMenu(menu_.get());
        platform::setContextMenuPresenter([this](NSMenu* shown) { menus_ += shown == menu_.get(); });
    }
    ~HoldDownButton() override { platform::setContextMenuPresenter({}); }

    static const NSEvent* mouse(NSEventType type)
    {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, NSMakePoint(4, 4), 0, 0, 0, nullptr, 0, 1, 1);
    }
    bool menuShown() { return testsupport::runUntil([this] { return menus_ > 0; }); }

    NSAutoreleasePool pool_;
    CFRef<NSMenu*> menu_ = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Choices")));
    CFRef<KQHoldDownMenuButton*> button_ = CFRef<KQHoldDownMenuButton*>::adopt(new KQHoldDownMenuButton(NSMakeRect(0, 0, 40, 30)));
    int actions_ = 0;
    int menus_ = 0;
};

}  // namespace

TEST_F(HoldDownButton, AQuickClickActsAndAHeldPressShowsTheMenu)
{
    EXPECT_EQ(button_->popUpDelay(), 0.5);
    button_->setPopUpDelay(60);
    button_->mouseDown(mouse(NSEventTypeLeftMouseDown));
    EXPECT_TRUE(button_->isHighlighted());
    button_->mouseUp(mouse(NSEventTypeLeftMouseUp));
    EXPECT_EQ(actions_, 1);
    EXPECT_FALSE(button_->isHighlighted());
    EXPECT_EQ(menus_, 0);

    button_->setPopUpDelay(0.05);
    button_->mouseDown(mouse(NSEventTypeLeftMouseDown));
    ASSERT_TRUE(menuShown());
    button_->mouseUp(mouse(NSEventTypeLeftMouseUp));
    EXPECT_EQ(actions_, 1) << "a held press sends no action, nor does its release";
    EXPECT_FALSE(button_->isHighlighted());

    button_->setEnabled(false);
    button_->setPopUpDelay(0.001);
    button_->mouseDown(mouse(NSEventTypeLeftMouseDown));
    button_->mouseUp(mouse(NSEventTypeLeftMouseUp));
    testsupport::runUntil([] { return false; }, 0.1);
    EXPECT_EQ(actions_, 1) << "a disabled button ignores the click";
    EXPECT_EQ(menus_, 1);
}

TEST_F(HoldDownButton, WithoutAMenuAHeldPressOnlyWarns)
{
    LogCapture log;
    button_->setMenu(nullptr);
    button_->setPopUpDelay(0.01);
    button_->mouseDown(mouse(NSEventTypeLeftMouseDown));
    EXPECT_TRUE(testsupport::runUntil([&] { return !button_->isHighlighted(); }));
    EXPECT_NE(log.text().find("No menu set for button"), std::string::npos);
    EXPECT_EQ(actions_, 0);
    EXPECT_EQ(menus_, 0);
}

namespace {

class FlippedHoldDownButton final : public KQHoldDownMenuButton {
public:
    using KQHoldDownMenuButton::KQHoldDownMenuButton;
    bool isFlipped() const override { return true; }
};

}  // namespace

TEST_F(HoldDownButton, TheArrowSitsAtTheBottomRightInFlippedAndUnflippedButtons)
{
    const auto flipped = CFRef<FlippedHoldDownButton*>::adopt(new FlippedHoldDownButton(NSMakeRect(0, 0, 40, 30)));
    const NSRect unflippedArrow = button_->arrowRect();
    const NSRect flippedArrow = flipped->arrowRect();
    for (const NSRect& arrow : {unflippedArrow, flippedArrow}) {
        EXPECT_EQ(arrow.size.width, 8);
        EXPECT_EQ(arrow.size.height, 4);
        EXPECT_EQ(arrow.origin.x + arrow.size.width, 40) << "flush with the right edge";
    }
    EXPECT_EQ(unflippedArrow.origin.y, 1) << "1 point above the bottom edge, y upwards";
    EXPECT_EQ(flippedArrow.origin.y + flippedArrow.size.height, 29) << "1 point above the bottom edge, y downwards";
}
