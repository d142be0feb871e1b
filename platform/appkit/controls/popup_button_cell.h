// A pop-up button cell: shows its menu over a rectangle of a view and returns when the menu has
// closed. A pull-down cell's menu takes its first item as its title and does not list it. Main
// thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/controls/menu.h"

class NSView;

class NSPopUpButtonCell : public NSCell {
public:
    NSPopUpButtonCell(CFStringRef title, bool pullsDown) : NSCell(title), pullsDown_(pullsDown) {}

    bool pullsDown() const { return pullsDown_; }
    // Retained; null when none.
    NSMenu* menu() const { return menu_.get(); }
    void setMenu(NSMenu* menu) { menu_ = CFRef<NSMenu*>::retain(menu); }
    NSRectEdge preferredEdge() const { return preferredEdge_; }
    void setPreferredEdge(NSRectEdge edge) { preferredEdge_ = edge; }

    // Shows the menu at the frame (the view's coordinates): a pull-down menu below it without its
    // title item, a pop-up menu with its first item under the pointer. Nothing without a menu.
    void performClickWithFrame_inView(NSRect frame, NSView* view);

private:
    bool pullsDown_;
    CFRef<NSMenu*> menu_;
    NSRectEdge preferredEdge_ = NSMaxYEdge;
};
