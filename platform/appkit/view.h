// Views: the rectangles of a window's content, in a tree whose root is the window's content view.
//
// - A view has a frame in its superview's coordinates (points, y up from the bottom-left corner),
//   its subviews in order (retained; later ones in front), a tool tip, a menu and values attached
//   under key objects. So far views keep their geometry and texts for the code that builds and
//   translates windows; they are not yet shown on screen.
// - Controls (controls.h) and containers (container_views.h) derive from NSView; sizeToFit sizes
//   a control to its texts measured in the toolkit's interface font, and leaves it alone while no
//   application exists.
// Views are made once the application (NSApplication) exists. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"
#include "platform/cf/string.h"

#include <map>
#include <vector>

class NSView : public NSObject {
public:
    // The creator holds one reference.
    explicit NSView(NSRect frame);
    ~NSView() override;
    CFTypeID typeID() const override;

    NSRect frame() const { return frame_; }
    void setFrame(NSRect frame) { frame_ = frame; }
    void setFrameSize(NSSize size) { frame_.size = size; }

    // A number that identifies the view among its window's views; 0 when made.
    NSInteger tag() const { return tag_; }
    void setTag(NSInteger tag) { tag_ = tag; }
    // The view itself or its first descendant (depth first, in subview order) with the tag; null
    // when none. Not owned by the caller.
    NSView* viewWithTag(NSInteger tag);

    NSView* superview() const { return superview_; }
    const std::vector<NSView*>& subviews() const { return subviews_; }
    // Appends the view in front of the others (retained), taking it from its former superview.
    // Null, the view itself and its ancestors are ignored.
    void addSubview(NSView* view);
    // The former superview releases the view; nothing when there is none.
    void removeFromSuperview();

    // Null when none. Not owned by the caller.
    CFStringRef toolTip() const { return toolTip_.get(); }
    void setToolTip(CFStringRef toolTip);
    // The view's menu (retained); null when none. Not owned by the caller.
    NSMenu* menu() const { return menu_.get(); }
    void setMenu(NSMenu* menu);

    // Values attached under a key object (compared by identity), retained while attached and
    // released with the view; a null value removes the key. Not owned by the caller.
    void setAssociatedObject(const void* key, CFTypeRef value);
    CFTypeRef associatedObject(const void* key) const;

    NSView(const NSView&) = delete;
    NSView& operator=(const NSView&) = delete;

private:
    NSRect frame_;
    NSInteger tag_ = 0;
    NSView* superview_ = nullptr;
    std::vector<NSView*> subviews_;
    CFRef<CFStringRef> toolTip_;
    CFRef<NSMenu*> menu_;
    std::map<const void*, CFRef<CFTypeRef>> associated_;
};

// The window's content view; null when it has none (or for a null window). Not owned by the caller.
NSView* NSWindow_contentView(const NSWindow* window);
// Replaces the window's content view (retained by the window, released with it); null removes it.
void NSWindow_setContentView(NSWindow* window, NSView* view);
