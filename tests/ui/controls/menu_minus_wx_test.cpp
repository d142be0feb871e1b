// A menu of NSMenu_minus_WX shows its "-" items as separators, at their own indices.
#include "platform/appkit/controls/context_menu.h"
#include "ui/controls/menu_minus_wx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The items as shown: their titles, "(separator)" for a separator.
std::vector<std::string> shownItems(NSMenu* menu)
{
    std::vector<std::string> shown;
    platform::setContextMenuPresenter([&shown](NSMenu* showing) {
        for (NSInteger i = 0; i < showing->numberOfItems(); ++i) {
            NSMenuItem* item = showing->itemAtIndex(i);
            shown.push_back(item->isSeparatorItem() ? "(separator)" : CFStringToUTF8(item->title()));
        }
    });
    platform::popUpContextMenu_forView(menu, nullptr);
    platform::setContextMenuPresenter({});
    return shown;
}

}  // namespace

TEST(MenuMinus, ShowsEachDashItemAsASeparatorInItsPlaceEveryTime)
{
    const auto menu = CFRef<NSMenu_minus_WX*>::adopt(new NSMenu_minus_WX);
    menu->awakeFromNib();
    for (CFStringRef title : {CFSTR("Cut"), CFSTR("-"), CFSTR("Paste"), CFSTR("-"), CFSTR("--")})
        menu->addItemWithTitle_action_keyEquivalent(title, nullptr, nullptr);
    const std::vector<std::string> expected{"Cut", "(separator)", "Paste", "(separator)", "--"};
    EXPECT_EQ(shownItems(menu.get()), expected);
    EXPECT_EQ(shownItems(menu.get()), expected);   // shown again: nothing more changes
}

TEST(MenuMinus, ChangesNothingBeforeItIsLoaded)
{
    const auto menu = CFRef<NSMenu_minus_WX*>::adopt(new NSMenu_minus_WX);
    menu->addItemWithTitle_action_keyEquivalent(CFSTR("-"), nullptr, nullptr);
    EXPECT_EQ(shownItems(menu.get()), std::vector<std::string>{"-"});
}
