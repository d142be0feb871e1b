// Menus: an NSMenu holds NSMenuItems in order. An item has a title, a tag, an action (the name
// of the command it sends, such as "openDocument:"; null for none), a target (retained, null for
// the first responder), a key equivalent (one character, with Command; an upper-case letter adds
// Shift), a state (off, on, mixed) and an enabled flag. A menu stands over a toolkit menu and each
// item over a toolkit action, which follow the item's properties as they change.
// Menus are made once the application (NSApplication) exists. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/string.h"

#include <memory>

using NSControlStateValue = NSInteger;
enum : NSControlStateValue {
    NSMixedState = -1,
    NSOffState = 0,
    NSOnState = 1,
};

class NSMenuItem : public NSObject {
public:
    // The creator holds one reference. Null texts count as empty; a null action is none.
    NSMenuItem(CFStringRef title, CFStringRef action, CFStringRef keyEquivalent);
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

private:
    friend class NSMenu;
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
    NSInteger numberOfItems() const;
    // Null out of range.
    NSMenuItem* itemAtIndex(NSInteger index) const;
    // Appends the item, retained; null is ignored.
    void addItem(NSMenuItem* item);
    // Makes, appends and returns a new item (held by the menu).
    NSMenuItem* addItemWithTitle_action_keyEquivalent(CFStringRef title, CFStringRef action, CFStringRef keyEquivalent);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
