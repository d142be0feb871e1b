// Carbon toolbars over the toolbars of toolbar.h. A toolbar made by HIToolbarCreate asks the event
// handler installed on it for its identifier lists and items when it is attached to a window: the
// default identifiers are made into items in order, each through a create-item event; when the
// handler passes an identifier on (eventNotHandledErr), the toolbar makes its standard item for a
// standard identifier and leaves any other out. Every item carries a command code, which a click
// hands to the toolbar's command handler (the window's command events). Main thread only.
#pragma once

#include "platform/appkit/controls/toolbar.h"
#include "platform/cf/array.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/window_ref.h"

#include <functional>

using HIToolbarRef = NSToolbar*;
using HIToolbarItemRef = NSToolbarItem*;
using OptionBits = UInt32;
using MenuCommand = UInt32;

enum : OptionBits {
    kHIToolbarNoAttributes = 0,
    kHIToolbarAutoSavesConfig = 1u << 0,
    kHIToolbarIsConfigurable = 1u << 1,
};
enum : OptionBits { kHIToolbarItemNoAttributes = 0 };

using HIToolbarDisplayMode = UInt32;
enum : HIToolbarDisplayMode {
    kHIToolbarDisplayModeDefault = 0,
    kHIToolbarDisplayModeIconAndLabel = 1,
    kHIToolbarDisplayModeIconOnly = 2,
    kHIToolbarDisplayModeLabelOnly = 3,
};
using HIToolbarDisplaySize = UInt32;
enum : HIToolbarDisplaySize {
    kHIToolbarDisplaySizeDefault = 0,
    kHIToolbarDisplaySizeNormal = 1,
    kHIToolbarDisplaySizeSmall = 2,
};

// The standard identifiers.
extern const CFStringRef kHIToolbarSeparatorIdentifier;
extern const CFStringRef kHIToolbarSpaceIdentifier;
extern const CFStringRef kHIToolbarFlexibleSpaceIdentifier;
extern const CFStringRef kHIToolbarCustomizeIdentifier;
extern const CFStringRef kHIToolbarPrintItemIdentifier;
extern const CFStringRef kHIToolbarFontsItemIdentifier;

// The toolbar events.
enum : UInt32 {
    kEventToolbarGetDefaultIdentifiers = 1,
    kEventToolbarGetAllowedIdentifiers = 2,
    kEventToolbarCreateItemWithIdentifier = 3,
    kEventToolbarCreateItemFromDrag = 4,
    kEventToolbarGetSelectableIdentifiers = 7,
};

struct HIToolbarEvent {
    UInt32 kind = 0;
    // The lists: the handler appends identifiers; null when the event lacks the parameter.
    CFMutableArrayRef identifiers = nullptr;
    // Create with identifier: the identifier (null when missing) and the optional configuration.
    CFStringRef identifier = nullptr;
    CFTypeRef configurationData = nullptr;
    // Create from drag: the drag (null when missing).
    const void* drag = nullptr;
    // The item made, one reference held by the event's sender; setItem fails with
    // eventParameterNotFoundErr when the sender takes no item.
    bool takesItem = true;
    HIToolbarItemRef item = nullptr;
};
// The handler's answer: noErr when handled, eventNotHandledErr to pass the event on, or an error.
using HIToolbarEventHandler = OSStatus (*)(void* handlerCall, HIToolbarEvent* event, void* context);

// The item made for the event; the event's sender keeps a reference.
[[nodiscard]] OSStatus SetToolbarEventItem(HIToolbarEvent* event, HIToolbarItemRef item);

// A new toolbar (the caller releases it).
[[nodiscard]] OSStatus HIToolbarCreate(CFStringRef identifier, OptionBits attributes, HIToolbarRef* toolbar);
OptionBits HIToolbarGetAttributes(HIToolbarRef toolbar);
// One handler per toolbar; a second replaces the first.
[[nodiscard]] OSStatus InstallToolbarEventHandler(HIToolbarRef toolbar, HIToolbarEventHandler handler, void* context);
// Receives the command code of each clicked item (the window's command handler).
void HIToolbarSetCommandHandler(HIToolbarRef toolbar, std::function<void(MenuCommand)> handler);
// Sends one event to the toolbar's handler; eventNotHandledErr without one.
[[nodiscard]] OSStatus SendToolbarEvent(HIToolbarRef toolbar, HIToolbarEvent* event);
[[nodiscard]] OSStatus HIToolbarSetDisplayMode(HIToolbarRef toolbar, HIToolbarDisplayMode mode);
[[nodiscard]] OSStatus HIToolbarSetDisplaySize(HIToolbarRef toolbar, HIToolbarDisplaySize size);
// A new array of the toolbar's items in order (the caller releases it).
[[nodiscard]] OSStatus HIToolbarCopyItems(HIToolbarRef toolbar, CFArrayRef* items);

// Builds the toolbar's items from its handler's lists (the first time only) and attaches it to
// the window, hidden until ShowHideWindowToolbar shows it; paramErr without a window or toolbar.
[[nodiscard]] OSStatus SetWindowToolbar(WindowRef window, HIToolbarRef toolbar);
// The toolbar set on the window (not retained for the caller); paramErr when it has none.
[[nodiscard]] OSStatus GetWindowToolbar(WindowRef window, HIToolbarRef* toolbar);
[[nodiscard]] OSStatus ShowHideWindowToolbar(WindowRef window, Boolean show, Boolean animate);
bool IsWindowToolbarVisible(WindowRef window);

// A new item (the caller releases it); paramErr without an identifier.
[[nodiscard]] OSStatus HIToolbarItemCreate(CFStringRef identifier, OptionBits options, HIToolbarItemRef* item);
[[nodiscard]] OSStatus HIToolbarItemSetLabel(HIToolbarItemRef item, CFStringRef label);
[[nodiscard]] OSStatus HIToolbarItemSetHelpText(HIToolbarItemRef item, CFStringRef text, CFStringRef extendedText);
[[nodiscard]] OSStatus HIToolbarItemSetCommandID(HIToolbarItemRef item, MenuCommand command);
MenuCommand HIToolbarItemGetCommandID(HIToolbarItemRef item);
[[nodiscard]] OSStatus HIToolbarItemSetImage(HIToolbarItemRef item, NSImage* image);
// A new copy of the item's identifier (the caller releases it).
[[nodiscard]] OSStatus HIToolbarItemCopyIdentifier(HIToolbarItemRef item, CFStringRef* identifier);
