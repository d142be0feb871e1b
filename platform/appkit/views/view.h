// Views: the rectangles of a window's content, in a tree whose root is the window's content view.
//
// - A view is a model: a frame in its superview's coordinates (points; y up from the bottom-left
//   corner unless the superview is flipped), bounds (its own coordinates: the frame's size at a
//   bounds origin, (0, 0) when made), subviews in order (retained; later ones in front), a tag,
//   a hidden state, an autoresizing mask, a tool tip, a menu and values attached under key objects.
// - On screen each view is a non-native child widget of its superview's widget, made when its
//   window is first shown (or when the view joins a shown window) and dropped when it leaves.
//   Geometry passes to the widget in one place: frame changes, hiding and subviews follow at once.
// - When a view's size changes, its subviews with an autoresizing mask follow: the change of each
//   axis is shared evenly among the flexible parts (the margin on the low side, the size, the
//   margin on the high side); a mask with none of the three keeps the size and the low margin.
// - A view is a responder: its next responder is its superview (the content view's: its window).
//   hitTest answers the frontmost visible descendant under a point; mouse events reach the view
//   that the window's hit test answers, keys the window's first responder (window.h).
// - Custom views draw in drawRect: with the current graphics context bound to the paint (in the
//   view's coordinates, flipped or not); setNeedsDisplay…/display ask for and make a paint.
// - Controls (controls.h) and containers (container_views.h) derive from NSView and show real
//   toolkit controls; sizeToFit sizes a control to its texts measured in the interface font, and
//   leaves it alone while no application exists.
// Views are made once the application (NSApplication) exists. Main thread only.
#pragma once

#include "platform/appkit/cursor.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

#include <map>
#include <vector>

class QWidget;

using NSAutoresizingMaskOptions = NSUInteger;
enum : NSAutoresizingMaskOptions {
    NSViewNotSizable = 0,
    NSViewMinXMargin = 1,
    NSViewWidthSizable = 2,
    NSViewMaxXMargin = 4,
    NSViewMinYMargin = 8,
    NSViewHeightSizable = 16,
    NSViewMaxYMargin = 32,
};

using NSTrackingAreaOptions = NSUInteger;
enum : NSTrackingAreaOptions {
    NSTrackingMouseEnteredAndExited = 0x01,
    NSTrackingMouseMoved = 0x02,
    NSTrackingCursorUpdate = 0x04,
    NSTrackingActiveWhenFirstResponder = 0x10,
    NSTrackingActiveInKeyWindow = 0x20,
    NSTrackingActiveInActiveApp = 0x40,
    NSTrackingActiveAlways = 0x80,
    NSTrackingInVisibleRect = 0x200,
};

inline bool NSPointInRect(NSPoint point, NSRect rect)
{
    return point.x >= rect.origin.x && point.y >= rect.origin.y && point.x < rect.origin.x + rect.size.width &&
           point.y < rect.origin.y + rect.size.height;
}

// A rectangle of a view whose owner is told when the mouse enters, moves in or leaves it. The owner
// is not retained.
class NSTrackingArea : public NSObject {
public:
    // The creator holds one reference. With NSTrackingInVisibleRect the rectangle is the view's
    // bounds, whatever was given. The user info (retained; may be null) tells areas apart.
    NSTrackingArea(NSRect rect, NSTrackingAreaOptions options, NSResponder* owner, CFDictionaryRef userInfo = nullptr);
    CFTypeID typeID() const override;

    NSRect rect() const { return rect_; }
    NSTrackingAreaOptions options() const { return options_; }
    NSResponder* owner() const { return owner_; }
    // Null when none. Not owned by the caller.
    CFDictionaryRef userInfo() const { return userInfo_.get(); }

private:
    NSRect rect_;
    NSTrackingAreaOptions options_;
    NSResponder* owner_;
    CFRef<CFDictionaryRef> userInfo_;
};

class NSView : public NSResponder {
public:
    // The creator holds one reference.
    explicit NSView(NSRect frame);
    ~NSView() override;
    CFTypeID typeID() const override;

    // Geometry.
    NSRect frame() const { return frame_; }
    // Every change of the frame (size and origin included) passes here.
    virtual void setFrame(NSRect frame);
    void setFrameSize(NSSize size);
    void setFrameOrigin(NSPoint origin);
    NSRect bounds() const { return {boundsOrigin_, frame_.size}; }
    void setBoundsOrigin(NSPoint origin);
    // Whether y grows downwards from the top-left corner in this view's coordinates.
    virtual bool isFlipped() const { return false; }
    // Whether the view paints every pixel of its bounds (false: what lies behind shows through).
    virtual bool isOpaque() const { return false; }

    NSAutoresizingMaskOptions autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(NSAutoresizingMaskOptions mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }
    // Tells each subview that this view's size was oldSize (when it autoresizes its subviews).
    virtual void resizeSubviewsWithOldSize(NSSize oldSize);
    // Applies the autoresizing mask to the change of the superview from oldSize to its size now.
    virtual void resizeWithOldSuperviewSize(NSSize oldSize);

    // Hidden views and their subviews are not shown and take no clicks.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    bool isHiddenOrHasHiddenAncestor() const;

    // A number that identifies the view among its window's views; 0 when made.
    NSInteger tag() const { return tag_; }
    void setTag(NSInteger tag) { tag_ = tag; }
    // The view itself or its first descendant (depth first, in subview order) with the tag; null
    // when none. Not owned by the caller.
    NSView* viewWithTag(NSInteger tag);

    // The tree.
    NSView* superview() const { return superview_; }
    const std::vector<NSView*>& subviews() const { return subviews_; }
    // Appends the view in front of the others (retained), taking it from its former superview,
    // then tells it viewDidMoveToSuperview and viewDidMoveToWindow. Null, the view itself and its
    // ancestors are ignored.
    void addSubview(NSView* view);
    // Told once the view has a new superview, and then once it is in that superview's window.
    virtual void viewDidMoveToSuperview() {}
    virtual void viewDidMoveToWindow() {}
    // The former superview releases the view; nothing when there is none.
    void removeFromSuperview();
    bool isDescendantOf(const NSView* view) const;
    // The live window that shows the view's tree; null when none.
    NSWindow* window() const;

    // Coordinates. A null view stands for the window's base coordinates (points, y up from the
    // bottom-left corner of the content); views must be in the same window.
    NSPoint convertPoint_fromView(NSPoint point, const NSView* view) const;
    NSPoint convertPoint_toView(NSPoint point, const NSView* view) const;
    NSRect convertRect_fromView(NSRect rect, const NSView* view) const;
    NSRect convertRect_toView(NSRect rect, const NSView* view) const;
    // The frontmost visible view of this tree that contains the point (in the superview's
    // coordinates), the view itself when no subview does; null when the point is outside.
    virtual NSView* hitTest(NSPoint point);
    bool mouse_inRect(NSPoint point, NSRect rect) const { return NSPointInRect(point, rect); }
    // Whether a click that activates the window also acts on the view (false here).
    virtual bool acceptsFirstMouse(const NSEvent* event) const { return false; }

    // Drawing: draws the part of the bounds asked for into the current context; nothing here.
    virtual void drawRect(NSRect dirtyRect) {}
    bool needsDisplay() const { return needsDisplay_; }
    virtual void setNeedsDisplay(bool needs);
    virtual void setNeedsDisplayInRect(NSRect rect);
    // Paints the view now (its widget's pending paint happens at once); displayRect paints only
    // the part rect of its bounds.
    void display();
    void displayRect(NSRect rect);

    // Tracking areas (retained) and cursor rectangles. Cursor rectangles are made again by
    // resetCursorRects whenever the window's cursor rectangles are invalid; the cursor is not
    // retained (the shared cursors live for the whole run).
    void addTrackingArea(NSTrackingArea* area);
    void removeTrackingArea(NSTrackingArea* area);
    const std::vector<CFRef<NSTrackingArea*>>& trackingAreas() const { return trackingAreas_; }
    // Told when the window's geometry changed; does nothing here.
    virtual void updateTrackingAreas() {}
    void addCursorRect_cursor(NSRect rect, NSCursor* cursor);
    void removeCursorRect_cursor(NSRect rect, NSCursor* cursor);
    void discardCursorRects();
    virtual void resetCursorRects() {}
    // The cursor of the cursor rectangle that contains the point (in the view's coordinates); null
    // when none. Made from resetCursorRects first when the rectangles were discarded.
    NSCursor* cursorAtPoint(NSPoint point);

    // The key-view loop: the view that takes the keyboard after this one on Tab (not retained;
    // views drop each other from the loop when they go away).
    NSView* nextKeyView() const { return nextKeyView_; }
    void setNextKeyView(NSView* view);
    NSView* previousKeyView() const { return previousKeyView_; }
    // The next view in the loop that is shown and accepts the keyboard; null when none.
    NSView* nextValidKeyView() const;
    NSView* previousValidKeyView() const;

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

    // Inside the layer: the view's widget (null while it has none), made under the parent widget
    // with the view's subviews; dropped with theirs.
    QWidget* widget_() const { return widgetPtr_; }
    void realizeWidget_(QWidget* parent);
    void dropWidget_();
    // Sets the widget's geometry from the frame (the superview's widget coordinates, or the
    // content area for a content view) and places the subviews' widgets.
    void placeWidget_();
    // A point of the view's coordinates in its widget's (y down from the top-left corner), and back.
    NSPoint topDownFromLocal_(NSPoint point) const;
    NSPoint localFromTopDown_(NSPoint point) const;
    // The rectangle of the view's coordinates in its widget's (origin at the top-left corner).
    NSRect topDownRectFromLocal_(NSRect rect) const;
    NSRect localRectFromTopDown_(NSRect rect) const;

    NSView(const NSView&) = delete;
    NSView& operator=(const NSView&) = delete;

protected:
    // The widget that shows the view: a plain view widget that paints with drawRect and passes
    // mouse and key events to the window; controls make the toolkit's own.
    virtual QWidget* makeWidget_(QWidget* parent);
    // The widget under which subviews' widgets go (the view's own widget here).
    virtual QWidget* subviewParentWidget_() const { return widgetPtr_; }
    // Gives a subview's widget its geometry from the subview's frame (in this view's widget).
    virtual void placeSubviewWidget_(NSView* subview);
    // Told after the widget was made, to give it the model's state.
    virtual void widgetMade_() {}
    // Told as the widget is let go; the toolkit deletes it later, and it must ask nothing of the
    // view meanwhile. Not told from the view's own destructor.
    virtual void widgetDropping_(QWidget*) {}

private:
    void subviewsChanged();
    void widgetDestroyed();

    NSRect frame_;
    NSPoint boundsOrigin_{};
    NSAutoresizingMaskOptions autoresizingMask_ = NSViewNotSizable;
    bool autoresizesSubviews_ = true;
    bool hidden_ = false;
    bool needsDisplay_ = false;
    bool cursorRectsValid_ = false;
    NSInteger tag_ = 0;
    NSView* superview_ = nullptr;
    std::vector<NSView*> subviews_;
    NSView* nextKeyView_ = nullptr;
    NSView* previousKeyView_ = nullptr;
    std::vector<CFRef<NSTrackingArea*>> trackingAreas_;
    struct CursorRect {
        NSRect rect;
        NSCursor* cursor;
    };
    std::vector<CursorRect> cursorRects_;
    CFRef<CFStringRef> toolTip_;
    CFRef<NSMenu*> menu_;
    std::map<const void*, CFRef<CFTypeRef>> associated_;
    QWidget* widgetPtr_ = nullptr;
};

// The window's content view; null when it has none (or for a null window). Not owned by the caller.
NSView* NSWindow_contentView(const NSWindow* window);
// Replaces the window's content view (retained by the window, released with it); null removes it.
// The view's frame becomes the content's bounds, and it follows the content's size.
void NSWindow_setContentView(NSWindow* window, NSView* view);
