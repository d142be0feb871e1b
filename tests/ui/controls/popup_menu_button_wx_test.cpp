// The menu buttons: pressed and released in a shown window, the immediate one shows its pull-down
// menu at once, the delayed one only when held; a short click on the delayed one acts instead.
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"
#include "ui/controls/popup_menu_button_wx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ActionCounter : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x504D4243; }   // 'PMBC'
    bool tryToPerform_with(CFStringRef, NSObject*) override
    {
        ++count;
        return true;
    }
    int count = 0;
};

class MenuButtons : public testing::Test {
protected:
    MenuButtons()
    {
        window_ = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        NSView* content = new NSView(NSZeroRect);
        NSWindow_setContentView(window_, content);
        content->release();
        menu_->addItemWithTitle_action_keyEquivalent(CFSTR("Pass"), nullptr, CFSTR(""));
        menu_->addItemWithTitle_action_keyEquivalent(CFSTR("Shot"), nullptr, CFSTR(""));
        platform::setContextMenuPresenter([this](NSMenu* shown) {
            std::vector<std::string> titles;
            for (NSInteger i = 0; i < shown->numberOfItems(); ++i)
                titles.push_back(CFStringToUTF8(shown->itemAtIndex(i)->title()));
            shownMenus_.push_back(titles);
        });
    }
    ~MenuButtons() override
    {
        platform::setContextMenuPresenter({});
        window_->close();
    }

    template <typename Button>
    Button* place(Button* button)
    {
        button->setTitle(CFSTR("Code"));
        button->setAction(CFSTR("codeAction:"));
        button->setTarget(&actions_);
        button->setMenu(menu_.get());
        button->awakeFromNib();
        NSWindow_contentView(window_)->addSubview(button);
        button->release();
        window_->makeKeyAndOrderFront();
        testsupport::runUntil([] { return false; }, 0.05);
        return button;
    }
    Point centreOf(const NSView* view) const
    {
        const NSRect b = view->bounds();
        const NSPoint base = view->convertPoint_toView(NSMakePoint(NSMidX(b), NSMidY(b)), nullptr);
        const NSRect content = window_->contentRectForFrameRect(window_->frame());
        return Point{static_cast<SInt16>(platform::mainScreenHeight() - (content.origin.y + base.y)),
                     static_cast<SInt16>(content.origin.x + base.x)};
    }
    void press(const NSView* view) { ASSERT_TRUE(platform::injectMouse(platform::MouseStep::press, centreOf(view), 0)); }
    void release(const NSView* view) { ASSERT_TRUE(platform::injectMouse(platform::MouseStep::release, centreOf(view), 0)); }

    NSAutoreleasePool pool_;
    NSWindow* window_ = nullptr;
    CFRef<NSMenu*> menu_ = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Codes")));
    ActionCounter actions_;
    std::vector<std::vector<std::string>> shownMenus_;
};

const std::vector<std::string> kPullDown{"", "Pass", "Shot"};

}  // namespace

TEST_F(MenuButtons, TheImmediateButtonShowsItsMenuOnAPressAndTheTitleItemIsAddedOnce)
{
    auto* button = place(new Pop_Up_Menu_Button_WX(NSMakeRect(20, 20, 90, 30)));
    ASSERT_TRUE(button->uses_menu());
    for (int click = 1; click <= 2; ++click) {
        press(button);
        release(button);
        ASSERT_EQ(shownMenus_.size(), static_cast<std::size_t>(click));
        EXPECT_EQ(shownMenus_.back(), kPullDown) << "an untitled title item, however often shown";
    }
    EXPECT_EQ(actions_.count, 0);

    button->setUses_menu(false);
    EXPECT_EQ(button->my_popUpCell(), nullptr);
    press(button);
    release(button);
    EXPECT_EQ(actions_.count, 1) << "without a menu it is a plain button";
    EXPECT_EQ(shownMenus_.size(), 2u);
}

TEST_F(MenuButtons, TheDelayedButtonActsOnAShortClickAndShowsItsMenuWhenHeld)
{
    auto* button = place(new Pop_Up_Menu_Button_Delay_WX(NSMakeRect(20, 20, 90, 30)));
    EXPECT_EQ(button->delay_time(), 0.5);
    struct Case {
        const char* name;
        double delay;
        NSInteger state;
        bool enabled;
        int actions;
        std::size_t menus;
    };
    const Case cases[] = {
        {"short click", 60, NSControlStateValueOff, true, 1, 0},
        {"held", 0.05, NSControlStateValueOff, true, 0, 1},
        {"state on: plain button", 0.01, NSControlStateValueOn, true, 1, 0},
        {"disabled", 0.01, NSControlStateValueOff, false, 0, 0},
    };
    for (const Case& c : cases) {
        actions_.count = 0;
        shownMenus_.clear();
        button->setDelay_time(c.delay);
        button->setState(c.state);
        button->setEnabled(c.enabled);
        press(button);
        if (c.menus > 0)
            ASSERT_TRUE(testsupport::runUntil([this] { return !shownMenus_.empty(); })) << c.name;
        else
            testsupport::runUntil([] { return false; }, 0.1);
        EXPECT_EQ(button->waitingForMenu(), c.delay > 1 && c.enabled && c.state == NSControlStateValueOff) << c.name;
        release(button);
        testsupport::runUntil([] { return false; }, 0.1);
        EXPECT_FALSE(button->waitingForMenu()) << c.name;
        EXPECT_EQ(actions_.count, c.actions) << c.name;
        ASSERT_EQ(shownMenus_.size(), c.menus) << c.name;
        if (c.menus)
            EXPECT_EQ(shownMenus_.back(), kPullDown) << c.name;
    }
}
