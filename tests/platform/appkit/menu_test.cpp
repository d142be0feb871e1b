// Menu titles reach the toolkit as they are written: an "&" in a title is shown, not taken as the
// mark of a mnemonic. A menu's delegate hears as the menu opens and closes.
#include "platform/appkit/context_menu.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/view.h"
#include "platform/appkit/window.h"
#include "support/environment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(MenuTitles, AnAmpersandIsShownAsItself)
{
    NSMenu* previous = NSMenu::mainMenu();
    if (previous)
        CFRetain(previous);
    auto main = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    auto share = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Share & more")));
    share->addItemWithTitle_action_keyEquivalent(CFSTR("Web page & update if matrix changes"), nullptr, nullptr);
    main->addItemWithTitle_action_keyEquivalent(CFSTR(""), nullptr, nullptr)->setSubmenu(share.get());
    NSMenu::setMainMenu(main.get());
    QMenuBar bar;
    platform::fillMainMenuBar(&bar);
    ASSERT_EQ(bar.actions().size(), 1);
    QAction* top = bar.actions().front();
    EXPECT_EQ(top->text(), QStringLiteral("Share && more"));
    ASSERT_NE(top->menu(), nullptr);
    EXPECT_EQ(top->menu()->actions().front()->text(), QStringLiteral("Web page && update if matrix changes"));
    EXPECT_TRUE(CFEqual(share->itemAtIndex(0)->title(), CFSTR("Web page & update if matrix changes")));
    NSMenu::setMainMenu(previous);
    if (previous)
        CFRelease(previous);
}

namespace {

// Records what a menu's delegate is told, and the number of items as the menu opens.
class RecordingDelegate final : public NSMenuDelegate {
public:
    void menuNeedsUpdate(NSMenu* menu) override
    {
        told.push_back("update " + std::to_string(menu->numberOfItems()));
        menu->addItemWithTitle_action_keyEquivalent(CFSTR("Added"), nullptr, nullptr);
    }
    void menuDidClose(NSMenu*) override { told.push_back("close"); }
    std::vector<std::string> told;
};

}  // namespace

// A menu's delegate may change the items just before they show, however the menu is shown, and
// hears when it has closed.
TEST(MenuDelegate, IsAskedBeforeTheMenuShowsAndToldWhenItHasClosed)
{
    const auto menuWithOneItem = [] {
        auto menu = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
        menu->addItemWithTitle_action_keyEquivalent(CFSTR("First"), nullptr, nullptr);
        return menu;
    };

    RecordingDelegate contextDelegate;
    const auto context = menuWithOneItem();
    context->setDelegate(&contextDelegate);
    NSInteger shownItems = 0;
    platform::setContextMenuPresenter([&](NSMenu* shown) { shownItems = shown->numberOfItems(); });
    platform::popUpContextMenu_forView(context.get(), nullptr);
    platform::setContextMenuPresenter({});
    EXPECT_EQ(shownItems, 2);
    EXPECT_EQ(contextDelegate.told, (std::vector<std::string>{"update 1", "close"}));

    RecordingDelegate popUpDelegate;
    auto* window = new NSWindow(NSMakeRect(100, 100, 200, 100), NSWindowStyleMaskTitled);   // released by close
    const auto button = CFRef<NSPopUpButton*>::adopt(new NSPopUpButton(NSMakeRect(10, 10, 150, 26), false));
    NSWindow_setContentView(window, button.get());
    const auto items = menuWithOneItem();
    items->setDelegate(&popUpDelegate);
    button->setMenu(items.get());
    window->makeKeyAndOrderFront();
    QApplication::processEvents();
    auto* box = qobject_cast<QComboBox*>(button->widget_());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 1);
    box->showPopup();
    EXPECT_EQ(box->count(), 2);   // the delegate's item is listed
    box->hidePopup();
    EXPECT_EQ(popUpDelegate.told, (std::vector<std::string>{"update 1", "close"}));
    window->close();
}
