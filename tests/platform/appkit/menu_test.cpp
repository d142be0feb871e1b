// Menu titles reach the toolkit as they are written: an "&" in a title is shown, not taken as the
// mark of a mnemonic.
#include "platform/appkit/menu.h"
#include "support/environment.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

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
