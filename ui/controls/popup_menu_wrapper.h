// A platform menu shown at the mouse whose choice the caller reads synchronously: create it, set it
// up at the mouse's screen location, add items, show it (the call returns when the menu closes),
// read the chosen title or index, release it. Every item targets the wrapper, which stores the
// choice; the items do not hold the wrapper, so releasing it frees it with its menu and closes its
// anchor window. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/controls/menu.h"
#include "platform/cf/types.h"

class NSView;
class NSWindow;

class Popup_Menu_YL final : public NSResponder {
public:
    // Menu modes: a context menu, or the menu of a popup button (any other value; 2345 in use).
    static constexpr long kContextMenuType = 2346;
    static constexpr long kPopupButtonType = 2345;

    Popup_Menu_YL();
    ~Popup_Menu_YL() override;
    CFTypeID typeID() const override;
    Popup_Menu_YL(const Popup_Menu_YL&) = delete;
    Popup_Menu_YL& operator=(const Popup_Menu_YL&) = delete;

    // Makes the invisible 40 x 5 anchor window beside the point (screen, origin bottom left).
    void set_Up_Menu(NSPoint point);
    void set_Menu_Type(long type) { menu_type = type; }
    NSMenu* get_Menu() const { return the_Menu.get(); }
    void setShowsStateColumn(bool shows) { the_Menu->setShowsStateColumn(shows); }
    void add_separator();
    NSMenuItem* addItemWithTitle_(CFStringRef title);
    NSMenuItem* addItemWithTitle_keyEquivalent(CFStringRef title, CFStringRef keyEquivalent);
    // The menu's height in points: the platform's item heights summed.
    SInt32 get_Menu_Size() const;
    // Ticks the item at the zero-based index (a negative index ticks the first); beyond the end
    // nothing.
    void setState_ON_for_item(long index);
    // Shows the menu and returns when it has closed; small asks for the small system font.
    void performClickWithFrame_(long small);
    // The chosen item's title (owned by the wrapper) and zero-based index; null and -1 when
    // nothing was chosen.
    CFStringRef get_menu_selected_nsStr() const { return menu_selected_nsStr.get(); }
    SInt32 get_menu_item_number_selected() const { return menu_item_number_selected; }

    // Whether menus must pop up over the window of the current event: a platform newer than the
    // anchor-window menus allow, with more than one screen attached.
    static bool shouldUsePopupMenuWorkaround();

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

private:
    void respond_to_popUp_menu(NSMenuItem* item);
    NSView* viewToShowIn() const;

    CFRef<NSMenu*> the_Menu;
    CFRef<NSResponder*> chooser_;   // the items' target, which hands their choice to the wrapper
    NSWindow* ns_Window = nullptr;
    CFRef<CFStringRef> menu_selected_nsStr;
    SInt32 menu_item_number_selected = -1;
    long menu_type = kContextMenuType;
};
