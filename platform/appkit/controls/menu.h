// Menus: an NSMenu holds NSMenuItems in order. An item has a title, a tag, an action (the name
// of the command it sends, such as "openDocument:"; null for none), a target (retained, null for
// the first responder), a key equivalent (one character, with Command; an upper-case letter adds
// Shift), a state (off, on, mixed) and an enabled flag. A menu stands over a toolkit menu and each
// item over a toolkit action, which follow the item's properties as they change. An item's action
// is made when its menu first opens, when it has a key equivalent (with the items that lead to it
// from the menu bar), or when asked for (action_()); until then the item is its properties alone.
// An item may hold a submenu (shown as a cascade) or be a separator. The key equivalent's modifier
// mask uses the Cocoa flags (Command by default); with the fixed keyboard mapping Command is Ctrl,
// Option Alt, Control Meta. Key equivalents work in every window of the application.
// Choosing an item sends its action (NSMenuItem::performAction): to its target when the target is
// a responder that performs it, else to the menus' action responder (the end of the responder
// chain, the application's delegate).
// The main menu (setMainMenu) is the menu bar: the submenus of its items, by their titles, shown
// by every titled document window (platform/appkit/controls/menu_bar.h).
// Each time a menu is about to open, its delegate is asked menuNeedsUpdate; a menu of the menu bar
// then posts NSMenuDidBeginTrackingNotification on the default notification centre with the menu as
// its object; observers may still change the menu's items. When it has closed, the delegate is
// told menuDidClose. The delegate is asked for context menus and pop-up buttons' menus too.
// Menus are made once the application (NSApplication) exists. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/responder.h"
#include "platform/cf/string.h"

#include <memory>

using NSControlStateValue = NSInteger;
enum : NSControlStateValue {
    NSMixedState = -1,
    NSOffState = 0,
    NSOnState = 1,
};

class NSImage;
class NSMenu;
class QAction;
class QMenu;
class QMenuBar;
namespace platform {
void fillMainMenuBar(QMenuBar* bar);
}

using NSMenuItemModifierMask = NSUInteger;   // NSEventModifierFlagCommand… (platform/toolbox/events.h)

extern const CFStringRef NSMenuDidBeginTrackingNotification;

// Told as a menu opens and closes; not retained by the menu.
class NSMenuDelegate {
public:
    virtual ~NSMenuDelegate() = default;
    // The items may still be changed.
    virtual void menuNeedsUpdate(NSMenu* menu) {}
    virtual void menuDidClose(NSMenu* menu) {}
};

class NSMenuItem : public NSObject {
public:
    // The creator holds one reference. Null texts count as empty; a null action is none. The
    // modifier mask starts as Command.
    NSMenuItem(CFStringRef title, CFStringRef action, CFStringRef keyEquivalent);
    // A new separator item; the creator holds one reference.
    static NSMenuItem* createSeparatorItem();
    ~NSMenuItem() override;
    CFTypeID typeID() const override;

    CFStringRef title() const;
    void setTitle(CFStringRef title);
    NSInteger tag() const;
    void setTag(NSInteger tag);
    CFStringRef action() const;
    void setAction(CFStringRef action);
    NSObject* target() const;
    void setTarget(NSObject* target);
    CFStringRef keyEquivalent() const;
    void setKeyEquivalent(CFStringRef keyEquivalent);
    NSControlStateValue state() const;
    void setState(NSControlStateValue state);
    bool isEnabled() const;
    void setEnabled(bool enabled);

    NSMenuItemModifierMask keyEquivalentModifierMask() const;
    void setKeyEquivalentModifierMask(NSMenuItemModifierMask mask);
    bool isSeparatorItem() const;
    // An alternate is shown in place of the item before it while its extra modifier is held; the
    // toolkit shows both, each with its own shortcut.
    bool isAlternate() const;
    void setAlternate(bool alternate);
    // Indentation of the title, 0 to 15 levels.
    NSInteger indentationLevel() const;
    void setIndentationLevel(NSInteger level);
    // The picture shown with the title (retained), null for none.
    NSImage* image() const;
    void setImage(NSImage* image);
    // Any object the item's owner attaches (retained), null for none.
    CFTypeRef representedObject() const;
    void setRepresentedObject(CFTypeRef object);
    // The submenu (retained), null for none; the item then shows it as a cascade.
    NSMenu* submenu() const;
    void setSubmenu(NSMenu* submenu);
    // The menu that holds the item (not retained), null while none does.
    NSMenu* menu() const;
    // Sends the action as if the user had chosen the item. False when nobody performed it.
    bool performAction();
    // The toolkit action that follows the item's properties, made if need be (and placed in the
    // item's menu); it signals each change.
    QAction* action_() const;

private:
    friend class NSMenu;
    friend void platform::fillMainMenuBar(QMenuBar* bar);
    // Makes the action once, places it in the item's menu and makes the item holding that menu.
    QAction& shownAction_();
    void showShortcut_();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class NSMenu : public NSObject {
public:
    // The creator holds one reference.
    explicit NSMenu(CFStringRef title);
    ~NSMenu() override;
    CFTypeID typeID() const override;

    CFStringRef title() const;
    void setTitle(CFStringRef title);
    NSInteger numberOfItems() const;
    // Null out of range.
    NSMenuItem* itemAtIndex(NSInteger index) const;
    // Appends the item, retained; null is ignored.
    void addItem(NSMenuItem* item);
    // Makes, appends and returns a new item (held by the menu).
    NSMenuItem* addItemWithTitle_action_keyEquivalent(CFStringRef title, CFStringRef action, CFStringRef keyEquivalent);
    // Inserts the item, retained, before the item at the index (0 to numberOfItems); null or an
    // index out of range is ignored.
    void insertItem_atIndex(NSMenuItem* item, NSInteger index);
    // The index of the item, -1 when the menu does not hold it.
    NSInteger indexOfItem(const NSMenuItem* item) const;
    // Removes the item at the index; an index out of range is ignored.
    void removeItemAtIndex(NSInteger index);
    // Not retained; null for none.
    NSMenuDelegate* delegate() const;
    void setDelegate(NSMenuDelegate* delegate);
    // Asks the delegate menuNeedsUpdate, then posts NSMenuDidBeginTrackingNotification for the menu
    // (the toolkit does when it opens).
    void beginTracking();
    // Tells the delegate menuDidClose (the toolkit does when the menu has closed).
    void endTracking();
    // The platform's name of a menu that it fills itself: "NSRecentDocumentsMenu" makes the menu
    // the list of recent documents (platform/appkit/services/document_controller.h).
    CFStringRef menuName() const;
    void setMenuName(CFStringRef name);
    // Whether the items' states show (ticks); true at first.
    bool showsStateColumn() const;
    void setShowsStateColumn(bool shows);
    // The item under the pointer or the keyboard's choice while the menu is open on screen, a
    // submenu's item when the pointer is in the submenu; null while the menu is closed.
    NSMenuItem* highlightedItem() const;
    // The toolkit menu that shows a copy of this menu while it is open (a context or pop-up menu),
    // each of its actions carrying its item (QAction::data); null: the menu shows itself.
    void setShownCopy_(QMenu* copy);
    // Makes every item's action, and those of its submenus, once: the toolkit menu is about to be
    // measured or shown (a submenu's items place it beside its item as they would once shown).
    void showItems_();

    // The application's main menu (retained), null until set. Setting it rebuilds every menu bar.
    static NSMenu* mainMenu();
    static void setMainMenu(NSMenu* menu);
    // The responder that performs the actions of items without a target (not retained; the
    // application's delegate sets itself). Null: such actions are dropped.
    static NSResponder* actionResponder();
    static void setActionResponder(NSResponder* responder);

private:
    friend class NSMenuItem;
    friend void platform::fillMainMenuBar(QMenuBar* bar);
    // Puts the held item's action into the toolkit menu before the next item that has one.
    void place_(NSMenuItem* item);
    // The held item's action and its submenu's items, for a menu whose items show.
    void showItem_(NSMenuItem* item);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
