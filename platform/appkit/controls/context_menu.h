// Context menus: a menu shown under the pointer for a view. While it is open, the actions of items
// without a target go along the view's responder chain (the view, its superviews, its window)
// before the menus' action responder. Tests replace the showing with a presenter that chooses an
// item (NSMenuItem::performAction). Main thread only.
#pragma once

#include "platform/appkit/controls/menu.h"

#include <functional>

class NSView;

namespace platform {

// Told each item that becomes highlighted while the menu is open, and null once it has closed.
using MenuHighlightHandler = std::function<void(NSMenuItem* item)>;

// Returns when the menu has closed; nothing for a null menu. A positive font size (points) sets
// the menu's font size.
void popUpContextMenu_forView(NSMenu* menu, NSView* view, CGFloat fontSize = 0,
                              const MenuHighlightHandler& highlighted = {});
// Closes the menu being shown and its open submenus, as Escape would; nothing while none is open.
void cancelMenuTracking();
// The same, with the menu's top-left corner `gap` points below the view's bottom-left corner (under
// the pointer when the view is not on screen).
void popUpMenu_belowView(NSMenu* menu, NSView* view, CGFloat gap);

// The same, with the item at the index (the first when out of range) placed under the pointer, as a
// popup button shows its menu.
void popUpMenu_withItemAtPointer(NSMenu* menu, NSView* view, NSInteger item, CGFloat fontSize = 0,
                                 const MenuHighlightHandler& highlighted = {});
// The same as a pull-down menu: the items after the first (its title, not listed), with the menu's
// top-left corner at the bottom-left corner of the rectangle (the view's coordinates; under the
// pointer when the view is not on screen).
void popUpPullDownMenu_belowRect(NSMenu* menu, NSView* view, NSRect rect);
// The height in points that the menu takes on screen.
CGFloat menuHeight(NSMenu* menu);

using ContextMenuPresenter = std::function<void(NSMenu* menu)>;
// An empty function restores the toolkit's showing.
void setContextMenuPresenter(ContextMenuPresenter presenter);

}  // namespace platform
