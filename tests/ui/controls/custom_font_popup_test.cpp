// The pop-up control made for one choice: made hidden and empty at the point, it gives the chosen
// item as menu ID and item number with the item's text, and is gone afterwards.
#include "tests/ui/log_capture.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"
#include "ui/controls/control_factories.h"
#include "ui/controls/custom_font_popup.h"

#include <gtest/gtest.h>

namespace {

class CustomFontPopup : public testing::Test {
protected:
    CustomFontPopup()
    {
        NSView* content = new NSView(NSZeroRect);
        NSWindow_setContentView(window_, content);
        content->release();
    }
    ~CustomFontPopup() override
    {
        platform::setContextMenuPresenter({});
        window_->close();
    }

    NSAutoreleasePool pool_;
    NSWindow* window_ = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
};

}  // namespace

TEST_F(CustomFontPopup, AChoiceGivesTheMenuIdItemAndTextAndTheControlGoes)
{
    struct Case {
        const char* name;
        NSInteger chosen;   // -1: none
        SInt32 choice;
        std::string text;
    };
    const Case cases[] = {
        {"second item", 1, (kCustomFontPopupMenuID << 16) | 2, "Shot on goal"},
        {"first item", 0, (kCustomFontPopupMenuID << 16) | 1, "Pass"},
        {"no choice", -1, 0, ""},
    };
    for (const Case& c : cases) {
        NSPopUpButton* control = nullptr;
        NSMenu* menu = nullptr;
        ASSERT_EQ(Initialise_Custom_Font_PopUp_Menu(window_, Point{50, 120}, control, menu, 80), 0) << c.name;
        ASSERT_TRUE(control && menu) << c.name;
        const auto kept = CFRef<NSPopUpButton*>::retain(control);   // past its disposal
        EXPECT_TRUE(control->isHidden()) << c.name;
        EXPECT_EQ(menu->numberOfItems(), 0) << c.name << ": the placeholder item is dropped";
        EXPECT_EQ(CONTROL__Get_Popup_Menu_ID(control), kCustomFontPopupMenuID) << c.name;
        SInt16 font = 0;
        SInt16 size = 0;
        CONTROL__Get_Control_Font_and_Size(control, font, size);
        EXPECT_EQ(font, 3) << c.name;
        EXPECT_EQ(size, 10) << c.name;
        EXPECT_EQ(control->frame().origin.x, 40) << c.name;
        EXPECT_EQ(control->frame().size.width, 110) << c.name;

        menu->addItemWithTitle_action_keyEquivalent(CFSTR("Pass"), nullptr, CFSTR(""));
        menu->addItemWithTitle_action_keyEquivalent(CFSTR("Shot on\r goal"), nullptr, CFSTR(""));
        NSInteger shownAt = -2;
        platform::setContextMenuPresenter([&](NSMenu* shown) {
            shownAt = control->isHidden() ? -3 : 0;
            if (c.chosen >= 0)
                shown->itemAtIndex(c.chosen)->performAction();
        });
        SInt32 choice = 2;
        std::string text = "left over";
        Handle_PopUp_Menu_Processing(window_, control, choice, text);
        EXPECT_EQ(shownAt, 0) << c.name << ": shown while the user chooses";
        EXPECT_EQ(choice, c.choice) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(control->superview(), nullptr) << c.name << ": disposed of";
    }
}

TEST_F(CustomFontPopup, WithoutAWindowNoControlIsMade)
{
    LogCapture log;
    NSPopUpButton* control = nullptr;
    NSMenu* menu = nullptr;
    EXPECT_EQ(Initialise_Custom_Font_PopUp_Menu(nullptr, Point{50, 120}, control, menu, 80), 1);
    EXPECT_EQ(control, nullptr);
    EXPECT_EQ(menu, nullptr);
    EXPECT_NE(log.text().find("Popup error."), std::string::npos);
}
