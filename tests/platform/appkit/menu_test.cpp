// Menu titles reach the toolkit as they are written: an "&" in a title is shown, not taken as the
// mark of a mnemonic. A menu's delegate hears as the menu opens and closes. A context menu on screen
// answers its highlighted items and shows its items' changes at once.
#include "platform/appkit/context_menu.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/image.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/timer.h"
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

namespace {

QAction* actionTitled(QMenu* menu, const char* title)
{
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String(title))
            return action;
    return nullptr;
}

}  // namespace

// While a context menu is open, each menu answers the item highlighted in its copy on screen, a
// group in the menu and a label in the group's submenu; a label's state, icon and enabled flag
// changed meanwhile show at once. Closed, the menus highlight nothing.
TEST(ContextMenuOnScreen, AnswersItsHighlightedItemsAndShowsItemChangesAtOnce)
{
    const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    const auto group = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    NSMenuItem* corner = group->addItemWithTitle_action_keyEquivalent(CFSTR("Corner"), nullptr, nullptr);
    NSMenuItem* setPiece = menu->addItemWithTitle_action_keyEquivalent(CFSTR("Set piece"), nullptr, nullptr);
    setPiece->setSubmenu(group.get());
    menu->addItemWithTitle_action_keyEquivalent(CFSTR("Edit name"), nullptr, nullptr);

    struct Seen {
        NSMenuItem* top = nullptr;
        NSMenuItem* inGroup = nullptr;
        bool checked = false;
        bool enabled = true;
        bool hasIcon = false;
    } beforeOpening, groupOpen, changed;
    NSTimer::scheduledTimerWithTimeInterval(0.05, false, [&](NSTimer*) {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* cascade = shown ? actionTitled(shown, "Set piece") : nullptr;
        QMenu* copy = cascade ? cascade->menu() : nullptr;
        QAction* cornerCopy = copy ? actionTitled(copy, "Corner") : nullptr;
        if (cornerCopy) {
            const auto look = [&](Seen& seen) {
                seen = {menu->highlightedItem(), group->highlightedItem(), cornerCopy->isChecked(),
                        cornerCopy->isEnabled(), !cornerCopy->icon().isNull()};
            };
            look(beforeOpening);
            shown->setActiveAction(cascade);
            copy->popup(shown->mapToGlobal(shown->actionGeometry(cascade).topRight()));
            copy->setActiveAction(cornerCopy);
            look(groupOpen);
            corner->setState(NSOnState);
            corner->setImage(NSImage::imageNamed(CFSTR("labelDot")));
            corner->setEnabled(false);
            look(changed);
        }
        platform::cancelMenuTracking();
    });
    platform::popUpContextMenu_forView(menu.get(), nullptr);

    EXPECT_EQ(beforeOpening.top, nullptr);
    EXPECT_EQ(beforeOpening.inGroup, nullptr) << "the group's copy is not open";
    EXPECT_FALSE(beforeOpening.checked);
    EXPECT_EQ(groupOpen.top, setPiece);
    EXPECT_EQ(groupOpen.inGroup, corner);
    EXPECT_TRUE(changed.checked) << "the tick shows while the menu is open";
    EXPECT_FALSE(changed.enabled);
    EXPECT_TRUE(changed.hasIcon);
    EXPECT_EQ(menu->highlightedItem(), nullptr);
    EXPECT_EQ(group->highlightedItem(), nullptr);
}
