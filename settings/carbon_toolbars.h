// The toolbars of the older windows: items made from identifiers "com.ostrell.toolbar.<kind>.<item>"
// with their label, help text, icon name and command code, and the preferences toolbar whose
// items switch the tabs of the older preferences window. Main thread only.
#pragma once

#include "platform/appkit/responder.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/views/window.h"

#include <vector>

// An item and what it does: its command code (sent to the window as a command) and, for the
// preferences items, the tab it shows (0 for other items).
class CarbonToolbarItem : public NSToolbarItem {
public:
    using NSToolbarItem::NSToolbarItem;
    OSType command = 0;
    SInt32 tab = 0;
    CFRef<CFStringRef> iconName;   // null for a system icon
    bool selected = false;
};

// The six standard identifiers, for which the factory makes no item.
bool CarbonToolbar_IsStandardIdentifier(CFStringRef identifier);
// The item of the identifier: label "None", help "None" and command 'sctb' for an unknown one;
// null for a standard identifier. The creator holds one reference. Preferences items start
// selected when their tab is the window's current one.
CarbonToolbarItem* CreateToolbarItem(CFStringRef identifier);

// The preferences toolbar ("com.ostrell.toolbar.preferences"): its twelve items in order, attached
// to the window and shown. A click clears every item's selection, selects the clicked one and
// shows its tab (select_preferences_tab).
class Preferences_Toolbar_Class : public NSResponder {
public:
    explicit Preferences_Toolbar_Class(NSWindow* window);
    ~Preferences_Toolbar_Class() override;
    CFTypeID typeID() const override { return 0x50544243; }   // 'PTBC'

    NSToolbar* toolbar() const { return toolbar_.get(); }
    // The identifiers of the default, allowed and selectable lists (all the same order here).
    static std::vector<CFStringRef> itemIdentifiers();
    void toolbar_deselect_all_items();
    // The identifier of the selected item; null when none. Not owned by the caller.
    CFStringRef selectedItemIdentifier() const;

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    Preferences_Toolbar_Class(const Preferences_Toolbar_Class&) = delete;
    Preferences_Toolbar_Class& operator=(const Preferences_Toolbar_Class&) = delete;

private:
    CFRef<NSToolbar*> toolbar_;
    NSWindow* window_;
};
