// Menu titles reach the toolkit as they are written: an "&" in a title is shown, not taken as the
// mark of a mnemonic. A menu's delegate hears as the menu opens and closes. A context menu on screen
// answers its highlighted items and shows its items' changes at once.
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/image.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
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
    top->menu()->popup(QPoint(0, 0));   // its items show once it opens
    ASSERT_FALSE(top->menu()->actions().isEmpty());
    EXPECT_EQ(top->menu()->actions().front()->text(), QStringLiteral("Web page && update if matrix changes"));
    top->menu()->hide();
    QCoreApplication::processEvents();   // the hidden popup's own events, not the next popup's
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
    items->setDelegate(nullptr);   // the closed window goes with the test's pool, after the delegate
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
    // The window events still queued (a dialog hidden just before) reach the program first, as the
    // run loop hands them out before a right click: inside the menu's loop such a focus change
    // makes the application inactive and closes the menu at once.
    QCoreApplication::processEvents();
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

namespace {

// Takes every action sent by the menus and records its name.
class RecordingResponder final : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x52455350; }   // 'RESP'
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        performed.push_back(CFStringToUTF8(action));
        return true;
    }
    std::vector<std::string> performed;
};

// A main menu of one top-level menu, shown by a document window that is key; the earlier main
// menu and action responder come back at the end.
class ShownMainMenu {
public:
    ShownMainMenu() : previousMenu_(CFRef<NSMenu*>::retain(NSMenu::mainMenu())), previousResponder_(NSMenu::actionResponder())
    {
        NSMenu::setActionResponder(&responder);
        main_->addItemWithTitle_action_keyEquivalent(CFSTR(""), nullptr, nullptr)->setSubmenu(top.get());
        NSMenu::setMainMenu(main_.get());
        NSWindow_setContentView(window_, content_.get());
        window_->makeKeyAndOrderFront();
        QApplication::processEvents();
    }
    ~ShownMainMenu()
    {
        window_->close();
        NSMenu::setMainMenu(previousMenu_.get());
        NSMenu::setActionResponder(previousResponder_);
    }
    // The window's menu bar.
    QMenuBar* bar() const { return content_->widget_()->window()->findChild<QMenuBar*>(); }

    RecordingResponder responder;
    const CFRef<NSMenu*> top = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Top")));

private:
    const CFRef<NSMenu*> previousMenu_;
    NSResponder* previousResponder_;
    const CFRef<NSMenu*> main_ = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    NSWindow* window_ = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);   // released by close
    const CFRef<NSView*> content_ = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 300, 200)));
};

CFRef<NSMenu*> submenuOf(NSMenu* menu, CFStringRef title)
{
    auto submenu = CFRef<NSMenu*>::adopt(new NSMenu(title));
    menu->addItemWithTitle_action_keyEquivalent(title, nullptr, nullptr)->setSubmenu(submenu.get());
    return submenu;
}

}  // namespace

// Key equivalents fire while no menu has ever opened, however deep their item and whichever comes
// first: the item, its key, the submenu that holds it or the item that holds the submenu.
TEST(MenuKeyEquivalents, FireBeforeAnyMenuHasOpened)
{
    constexpr UInt16 kJ = 38, kK = 40, kU = 32, kL = 37;
    ShownMainMenu shown;
    shown.top->addItemWithTitle_action_keyEquivalent(CFSTR("Plain"), CFSTR("plain:"), nullptr);
    shown.top->addItemWithTitle_action_keyEquivalent(CFSTR("Top item"), CFSTR("topItem:"), CFSTR("j"));
    const CFRef<NSMenu*> import = submenuOf(shown.top, CFSTR("Import"));
    const CFRef<NSMenu*> other = submenuOf(import, CFSTR("Other"));
    other->addItemWithTitle_action_keyEquivalent(CFSTR("Deep item"), CFSTR("deepItem:"), CFSTR("k"));
    NSMenuItem* later = import->addItemWithTitle_action_keyEquivalent(CFSTR("Key set later"), CFSTR("keyLater:"), nullptr);
    later->setKeyEquivalent(CFSTR("u"));
    const auto filled = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Filled first")));
    filled->addItemWithTitle_action_keyEquivalent(CFSTR("Attached last"), CFSTR("attachedLast:"), CFSTR("l"));
    shown.top->addItemWithTitle_action_keyEquivalent(CFSTR("Filled first"), nullptr, nullptr)->setSubmenu(filled.get());

    for (UInt16 key : {kJ, kK, kU, kL})
        ASSERT_TRUE(platform::injectKeyStrokeThroughShortcuts(key, cmdKey));
    EXPECT_EQ(shown.responder.performed,
              (std::vector<std::string>{"topItem:", "deepItem:", "keyLater:", "attachedLast:"}));
}

// A menu measured or opened for the first time shows every item in order with the properties set
// before, its submenus as cascades that hold their items; items added or removed afterwards show at
// once.
TEST(MenuOnScreen, ShowsItsItemsAsSetBeforeItFirstOpened)
{
    ShownMainMenu shown;
    NSMenu* top = shown.top.get();
    top->addItemWithTitle_action_keyEquivalent(CFSTR("First"), nullptr, nullptr)->setState(NSOnState);
    top->addItemWithTitle_action_keyEquivalent(CFSTR("With key"), nullptr, CFSTR("j"));
    top->addItem(CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem()));
    NSMenuItem* off = top->addItemWithTitle_action_keyEquivalent(CFSTR("Off"), nullptr, nullptr);
    off->setEnabled(false);
    off->setIndentationLevel(1);
    const CFRef<NSMenu*> more = submenuOf(top, CFSTR("More"));
    more->addItemWithTitle_action_keyEquivalent(CFSTR("Inside"), nullptr, nullptr);
    top->insertItem_atIndex(CFRef<NSMenuItem*>::adopt(new NSMenuItem(CFSTR("Inserted"), nullptr, nullptr)), 1);

    const auto look = [](QMenu* menu) {
        std::vector<std::string> seen;
        for (QAction* action : menu->actions())
            seen.push_back(action->isSeparator() ? "-"
                                                 : action->text().toStdString() + (action->isChecked() ? " on" : "") +
                                                       (action->isEnabled() ? "" : " off") +
                                                       (action->menu() ? " >" : ""));
        return seen;
    };
    ASSERT_NE(shown.bar(), nullptr);
    ASSERT_EQ(shown.bar()->actions().size(), 1);
    QMenu* menu = shown.bar()->actions().front()->menu();
    ASSERT_NE(menu, nullptr);
    const QSize measured = menu->sizeHint();   // as the menu bar measures a menu to place it
    menu->popup(QPoint(100, 100));
    EXPECT_EQ(menu->sizeHint(), measured);
    EXPECT_EQ(look(menu), (std::vector<std::string>{"First on", "Inserted", "With key", "-", "    Off off", "More >"}));
    QMenu* cascade = menu->actions().back()->menu();
    EXPECT_EQ(look(cascade), std::vector<std::string>{"Inside"}) << "placed by its items before it opens";

    top->removeItemAtIndex(0);
    top->insertItem_atIndex(CFRef<NSMenuItem*>::adopt(new NSMenuItem(CFSTR("Added while open"), nullptr, nullptr)), 2);
    const CFRef<NSMenu*> later = submenuOf(top, CFSTR("Later"));
    later->addItemWithTitle_action_keyEquivalent(CFSTR("Later inside"), nullptr, nullptr);
    EXPECT_EQ(look(menu),
              (std::vector<std::string>{"Inserted", "With key", "Added while open", "-", "    Off off", "More >", "Later >"}));
    EXPECT_EQ(look(menu->actions().back()->menu()), std::vector<std::string>{"Later inside"});
    menu->hide();
}

// A document window carries the menu bar above its content; a dialog that asks for none and a
// sheet carry none, and their content starts under the title bar.
TEST(MenuBars, ShowInDocumentWindowsButNotInDialogsThatAskForNoneOrInSheets)
{
    ShownMainMenu shown;
    const auto window = [](NSWindowStyleMask style) {
        auto* made = new NSWindow(NSMakeRect(200, 200, 300, 120), style);
        made->setReleasedWhenClosed(false);
        return CFRef<NSWindow*>::adopt(made);
    };
    const CFRef<NSWindow*> document = window(NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    const CFRef<NSWindow*> dialog = window(NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    const CFRef<NSWindow*> sheet = window(NSWindowStyleMaskTitled);
    dialog->setShowsMainMenu(false);
    document->makeKeyAndOrderFront();
    dialog->makeKeyAndOrderFront();
    document->beginSheet(sheet.get());
    QApplication::processEvents();
    EXPECT_TRUE(document->showsMainMenu());
    EXPECT_GT(document->barsAboveContentHeight(), 0);
    EXPECT_EQ(dialog->barsAboveContentHeight(), 0);
    EXPECT_FALSE(sheet->showsMainMenu());
    EXPECT_EQ(sheet->barsAboveContentHeight(), 0);
    // Asked for again, the bar comes back.
    dialog->setShowsMainMenu(true);
    EXPECT_EQ(dialog->barsAboveContentHeight(), document->barsAboveContentHeight());
    document->endSheet(sheet.get());
    for (NSWindow* each : {sheet.get(), dialog.get(), document.get()})
        each->close();
}
