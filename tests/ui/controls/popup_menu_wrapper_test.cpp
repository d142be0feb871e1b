// The synchronous popup menu: the choice read after the menu closed, ticks, indexes.
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/views/window.h"
#include "ui/controls/popup_menu_wrapper.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

class PopupMenuWrapper : public testing::Test {
protected:
    PopupMenuWrapper() { menu_->set_Up_Menu(NSPoint{100, 100}); }
    ~PopupMenuWrapper() override { platform::setContextMenuPresenter({}); }

    // The presenter chooses the item at the index (-1: dismisses the menu).
    void choose(NSInteger index)
    {
        platform::setContextMenuPresenter([index](NSMenu* shown) {
            if (NSMenuItem* item = shown->itemAtIndex(index))
                item->performAction();
        });
        menu_->performClickWithFrame_(0);
    }
    std::string chosenTitle() const
    {
        CFStringRef title = menu_->get_menu_selected_nsStr();
        return title ? CFStringToUTF8(title) : "(none)";
    }

    CFRef<Popup_Menu_YL*> menu_ = CFRef<Popup_Menu_YL*>::adopt(new Popup_Menu_YL);
};

}  // namespace

TEST_F(PopupMenuWrapper, TheChosenItemKeepsItsIndexCountedWithSeparators)
{
    menu_->addItemWithTitle_(CFSTR("First"));
    menu_->add_separator();
    menu_->addItemWithTitle_keyEquivalent(CFSTR("Second"), CFSTR("s"));
    choose(2);
    EXPECT_EQ(menu_->get_menu_item_number_selected(), 2);
    EXPECT_EQ(chosenTitle(), "Second");
    EXPECT_GT(menu_->get_Menu_Size(), 0);
}

TEST_F(PopupMenuWrapper, ADismissedMenuLeavesNothingChosenInEitherMode)
{
    for (long type : {Popup_Menu_YL::kContextMenuType, Popup_Menu_YL::kPopupButtonType}) {
        const auto menu = CFRef<Popup_Menu_YL*>::adopt(new Popup_Menu_YL);
        menu->set_Menu_Type(type);
        menu->addItemWithTitle_(CFSTR("Only"));
        platform::setContextMenuPresenter([](NSMenu*) {});
        menu->performClickWithFrame_(1);
        EXPECT_EQ(menu->get_menu_item_number_selected(), -1) << type;
        EXPECT_EQ(menu->get_menu_selected_nsStr(), nullptr) << type;
    }
}

TEST_F(PopupMenuWrapper, TickingClampsANegativeIndexAndIgnoresOnePastTheEnd)
{
    menu_->addItemWithTitle_(CFSTR("A"));
    menu_->addItemWithTitle_(CFSTR("B"));
    menu_->setState_ON_for_item(2);
    EXPECT_EQ(menu_->get_Menu()->itemAtIndex(0)->state(), NSOffState);
    EXPECT_EQ(menu_->get_Menu()->itemAtIndex(1)->state(), NSOffState);
    menu_->setState_ON_for_item(-3);
    EXPECT_EQ(menu_->get_Menu()->itemAtIndex(0)->state(), NSOnState);
}

TEST_F(PopupMenuWrapper, ReleasingTheWrapperClosesItsAnchorWindowAndItsItemsChooseNothingAfter)
{
    const std::size_t windows = NSWindow::windows().size();
    auto menu = CFRef<Popup_Menu_YL*>::adopt(new Popup_Menu_YL);
    menu->set_Up_Menu(NSPoint{300, 300});
    const auto item = CFRef<NSMenuItem*>::retain(menu->addItemWithTitle_(CFSTR("Only")));
    ASSERT_EQ(NSWindow::windows().size(), windows + 1);
    EXPECT_TRUE(item->performAction());
    EXPECT_EQ(menu->get_menu_item_number_selected(), 0);

    menu = {};
    EXPECT_EQ(NSWindow::windows().size(), windows) << "the anchor window outlived its menu";
    EXPECT_FALSE(item->performAction());
}
