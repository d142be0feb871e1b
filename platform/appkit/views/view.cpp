// The view tree as a model: geometry, autoresizing, coordinates, hit testing, tracking areas,
// cursor rectangles and the key-view loop; a window's content view kept among the window's
// attached values. The widgets that show views are in view_widget.cpp.
#include "platform/appkit/views/view.h"

#include "platform/appkit/first_responder.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view_frame_notices.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/cf/number.h"

#include <algorithm>

namespace {

constexpr CFTypeID kViewTypeID = 0x56494557;           // 'VIEW'
constexpr CFTypeID kTrackingAreaTypeID = 0x5452434B;   // 'TRCK'

const char kContentViewKey = 0;

bool isAncestorOrSelf(const NSView* candidate, const NSView* view)
{
    for (const NSView* v = view; v; v = v->superview())
        if (v == candidate)
            return true;
    return false;
}

const NSView* rootOf(const NSView* view)
{
    while (view->superview())
        view = view->superview();
    return view;
}

// One axis of autoresizing: the low margin and the size after the superview's extent changed by
// delta, the change shared evenly among the flexible parts.
void resizeAxis(CGFloat& origin, CGFloat& size, CGFloat delta, bool lowFlexible, bool sizeFlexible, bool highFlexible)
{
    const int parts = int(lowFlexible) + int(sizeFlexible) + int(highFlexible);
    if (parts == 0 || delta == 0)
        return;
    const CGFloat share = delta / parts;
    if (lowFlexible)
        origin += share;
    if (sizeFlexible)
        size = std::max<CGFloat>(0, size + share);
}

NSRect rectOfPoints(NSPoint a, NSPoint b)
{
    return NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

}  // namespace

NSTrackingArea::NSTrackingArea(NSRect rect, NSTrackingAreaOptions options, NSResponder* owner,
                               CFDictionaryRef userInfo)
    : rect_(rect), options_(options), owner_(owner), userInfo_(CFRef<CFDictionaryRef>::retain(userInfo))
{
}

CFTypeID NSTrackingArea::typeID() const { return kTrackingAreaTypeID; }

NSView::NSView(NSRect frame) : frame_(frame) {}

NSView::~NSView()
{
    if (nextKeyView_)
        nextKeyView_->previousKeyView_ = nullptr;
    if (previousKeyView_ && previousKeyView_->nextKeyView_ == this)
        previousKeyView_->nextKeyView_ = nullptr;
    dropWidget_();
    for (NSView* subview : subviews_) {
        subview->superview_ = nullptr;
        subview->setNextResponder(nullptr);
        subview->release();
    }
}

CFTypeID NSView::typeID() const { return kViewTypeID; }

// Geometry.

const CFStringRef NSViewFrameDidChangeNotification = CFSTR("NSViewFrameDidChangeNotification");

namespace {

const char kPostsFrameChanges = 0;

}  // namespace

void NSView_setPostsFrameChangedNotifications(NSView* view, bool posts)
{
    if (view)
        view->setAssociatedObject(&kPostsFrameChanges, posts ? kCFBooleanTrue : nullptr);
}

void NSView::setFrame(NSRect frame)
{
    const NSRect old = frame_;
    const NSSize oldSize = frame_.size;
    frame_ = frame;
    if (!(oldSize == frame.size) && autoresizesSubviews_)
        resizeSubviewsWithOldSize(oldSize);
    placeWidget_();
    if (!(oldSize == frame.size))
        updateTrackingAreas();
    if (!NSEqualRects(old, frame) && associatedObject(&kPostsFrameChanges))
        NSNotificationCenter::defaultCenter()->postNotificationName(NSViewFrameDidChangeNotification, this);
}

void NSView::setFrameSize(NSSize size)
{
    setFrame({frame_.origin, size});
}

void NSView::setFrameOrigin(NSPoint origin)
{
    setFrame({origin, frame_.size});
}

void NSView::setBoundsOrigin(NSPoint origin)
{
    boundsOrigin_ = origin;
    placeWidget_();
}

void NSView::resizeSubviewsWithOldSize(NSSize oldSize)
{
    for (NSView* subview : std::vector<NSView*>(subviews_))
        subview->resizeWithOldSuperviewSize(oldSize);
}

void NSView::resizeWithOldSuperviewSize(NSSize oldSize)
{
    if (!superview_ || autoresizingMask_ == NSViewNotSizable)
        return;
    const NSSize now = superview_->frame().size;
    NSRect frame = frame_;
    const NSAutoresizingMaskOptions m = autoresizingMask_;
    resizeAxis(frame.origin.x, frame.size.width, now.width - oldSize.width, m & NSViewMinXMargin,
               m & NSViewWidthSizable, m & NSViewMaxXMargin);
    resizeAxis(frame.origin.y, frame.size.height, now.height - oldSize.height, m & NSViewMinYMargin,
               m & NSViewHeightSizable, m & NSViewMaxYMargin);
    setFrame(frame);
}

void NSView::setHidden(bool hidden)
{
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    if (hidden) {
        NSWindow* shownIn = window();
        if (shownIn && NSWindow_firstResponder(shownIn) && NSWindow_firstResponder(shownIn)->isDescendantOf(this))
            NSWindow_makeFirstResponder(shownIn, nullptr);
    }
    placeWidget_();
}

bool NSView::isHiddenOrHasHiddenAncestor() const
{
    for (const NSView* v = this; v; v = v->superview_)
        if (v->hidden_)
            return true;
    return false;
}

NSView* NSView::viewWithTag(NSInteger tag)
{
    if (tag_ == tag)
        return this;
    for (NSView* subview : subviews_)
        if (NSView* found = subview->viewWithTag(tag))
            return found;
    return nullptr;
}

// The tree.

void NSView::addSubview(NSView* view)
{
    if (!view || isAncestorOrSelf(view, this))
        return;
    view->retain();
    view->removeFromSuperview();
    view->superview_ = this;
    view->setNextResponder(this);
    subviews_.push_back(view);
    if (QWidget* parent = subviewParentWidget_())
        view->realizeWidget_(parent);
    view->viewDidMoveToSuperview();
    view->viewDidMoveToWindow();
}

void NSView::removeFromSuperview()
{
    NSView* former = superview_;
    if (!former)
        return;
    if (NSWindow* shownIn = window()) {
        NSView* first = NSWindow_firstResponder(shownIn);
        if (first && first->isDescendantOf(this))
            NSWindow_makeFirstResponder(shownIn, nullptr);
    }
    dropWidget_();
    auto& siblings = former->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    superview_ = nullptr;
    setNextResponder(nullptr);
    release();
}

bool NSView::isDescendantOf(const NSView* view) const
{
    return view && isAncestorOrSelf(view, this);
}

NSWindow* NSView::window() const
{
    const NSView* root = rootOf(this);
    for (NSWindow* window : NSWindow::windows())
        if (NSWindow_contentView(window) == root)
            return window;
    return nullptr;
}

// Coordinates: every conversion goes through the widget system (y down from the top-left corner).

NSPoint NSView::topDownFromLocal_(NSPoint point) const
{
    const CGFloat x = point.x - boundsOrigin_.x;
    const CGFloat y = point.y - boundsOrigin_.y;
    return {x, isFlipped() ? y : frame_.size.height - y};
}

NSPoint NSView::localFromTopDown_(NSPoint point) const
{
    const CGFloat y = isFlipped() ? point.y : frame_.size.height - point.y;
    return {point.x + boundsOrigin_.x, y + boundsOrigin_.y};
}

NSRect NSView::topDownRectFromLocal_(NSRect rect) const
{
    const NSPoint a = topDownFromLocal_(rect.origin);
    const NSPoint b = topDownFromLocal_({rect.origin.x + rect.size.width, rect.origin.y + rect.size.height});
    return rectOfPoints(a, b);
}

NSRect NSView::localRectFromTopDown_(NSRect rect) const
{
    const NSPoint a = localFromTopDown_(rect.origin);
    const NSPoint b = localFromTopDown_({rect.origin.x + rect.size.width, rect.origin.y + rect.size.height});
    return rectOfPoints(a, b);
}

namespace {

// A point of the superview's coordinates (of the root's frame system for a root) in the view's
// widget coordinates, and back.
NSPoint topDownFromSuperview(const NSView* view, NSPoint point)
{
    const NSRect frame = view->frame();
    if (!view->superview())
        return {point.x - frame.origin.x, frame.origin.y + frame.size.height - point.y};
    const NSRect placed = view->superview()->topDownRectFromLocal_(frame);
    const NSPoint inSuperview = view->superview()->topDownFromLocal_(point);
    return {inSuperview.x - placed.origin.x, inSuperview.y - placed.origin.y};
}

NSPoint superviewFromTopDown(const NSView* view, NSPoint topDown)
{
    const NSRect frame = view->frame();
    if (!view->superview())
        return {frame.origin.x + topDown.x, frame.origin.y + frame.size.height - topDown.y};
    const NSRect placed = view->superview()->topDownRectFromLocal_(frame);
    return view->superview()->localFromTopDown_({topDown.x + placed.origin.x, topDown.y + placed.origin.y});
}

// A point of the view's coordinates in the base coordinates of the view's tree (the root's frame
// system), and back.
NSPoint baseFromLocal(const NSView* view, NSPoint point)
{
    for (; view; view = view->superview())
        point = superviewFromTopDown(view, view->topDownFromLocal_(point));
    return point;
}

NSPoint localFromBase(const NSView* view, NSPoint point)
{
    std::vector<const NSView*> chain;
    for (const NSView* v = view; v; v = v->superview())
        chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        point = (*it)->localFromTopDown_(topDownFromSuperview(*it, point));
    return point;
}

}  // namespace

NSPoint NSView::convertPoint_fromView(NSPoint point, const NSView* view) const
{
    return localFromBase(this, view ? baseFromLocal(view, point) : point);
}

NSPoint NSView::convertPoint_toView(NSPoint point, const NSView* view) const
{
    const NSPoint base = baseFromLocal(this, point);
    return view ? localFromBase(view, base) : base;
}

NSRect NSView::convertRect_fromView(NSRect rect, const NSView* view) const
{
    return rectOfPoints(convertPoint_fromView(rect.origin, view),
                        convertPoint_fromView({rect.origin.x + rect.size.width, rect.origin.y + rect.size.height}, view));
}

NSRect NSView::convertRect_toView(NSRect rect, const NSView* view) const
{
    return rectOfPoints(convertPoint_toView(rect.origin, view),
                        convertPoint_toView({rect.origin.x + rect.size.width, rect.origin.y + rect.size.height}, view));
}

NSView* NSView::hitTest(NSPoint point)
{
    if (hidden_ || !NSPointInRect(point, frame_))
        return nullptr;
    const NSPoint local = localFromTopDown_(topDownFromSuperview(this, point));
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        if (NSView* hit = (*it)->hitTest(local))
            return hit;
    return this;
}

// Tracking areas and cursor rectangles.

void NSView::addTrackingArea(NSTrackingArea* area)
{
    if (area)
        trackingAreas_.push_back(CFRef<NSTrackingArea*>::retain(area));
}

void NSView::removeTrackingArea(NSTrackingArea* area)
{
    trackingAreas_.erase(std::remove_if(trackingAreas_.begin(), trackingAreas_.end(),
                                        [area](const CFRef<NSTrackingArea*>& a) { return a.get() == area; }),
                         trackingAreas_.end());
}

void NSView::addCursorRect_cursor(NSRect rect, NSCursor* cursor)
{
    if (cursor)
        cursorRects_.push_back({rect, cursor});
}

void NSView::removeCursorRect_cursor(NSRect rect, NSCursor* cursor)
{
    cursorRects_.erase(std::remove_if(cursorRects_.begin(), cursorRects_.end(),
                                      [&](const CursorRect& c) { return c.rect == rect && c.cursor == cursor; }),
                       cursorRects_.end());
}

void NSView::discardCursorRects()
{
    cursorRects_.clear();
    cursorRectsValid_ = false;
}

NSCursor* NSView::cursorAtPoint(NSPoint point)
{
    if (!cursorRectsValid_) {
        cursorRectsValid_ = true;
        resetCursorRects();
    }
    for (auto it = cursorRects_.rbegin(); it != cursorRects_.rend(); ++it)
        if (NSPointInRect(point, it->rect))
            return it->cursor;
    return nullptr;
}

// The key-view loop.

void NSView::setNextKeyView(NSView* view)
{
    if (nextKeyView_ && nextKeyView_->previousKeyView_ == this)
        nextKeyView_->previousKeyView_ = nullptr;
    nextKeyView_ = view;
    if (view)
        view->previousKeyView_ = this;
}

namespace {

bool takesKeys(const NSView* view)
{
    return view->acceptsFirstResponder() && !view->isHiddenOrHasHiddenAncestor();
}

}  // namespace

NSView* NSView::nextValidKeyView() const
{
    for (NSView* v = nextKeyView_; v && v != this; v = v->nextKeyView_)
        if (takesKeys(v))
            return v;
    return nullptr;
}

NSView* NSView::previousValidKeyView() const
{
    for (NSView* v = previousKeyView_; v && v != this; v = v->previousKeyView_)
        if (takesKeys(v))
            return v;
    return nullptr;
}

// Texts and attached values.

void NSView::setToolTip(CFStringRef toolTip)
{
    toolTip_ = CFRef<CFStringRef>::adopt(toolTip ? CFStringCreateCopy(kCFAllocatorDefault, toolTip) : nullptr);
}

void NSView::setMenu(NSMenu* menu) { menu_ = CFRef<NSMenu*>::retain(menu); }

void NSView::setAssociatedObject(const void* key, CFTypeRef value)
{
    if (value)
        associated_[key] = CFRef<CFTypeRef>::retain(value);
    else
        associated_.erase(key);
}

CFTypeRef NSView::associatedObject(const void* key) const
{
    const auto found = associated_.find(key);
    return found == associated_.end() ? nullptr : found->second.get();
}

// The content view.

namespace {

bool treeNeedsDisplay(const NSView* view)
{
    if (view->needsDisplay())
        return true;
    for (const NSView* subview : view->subviews())
        if (treeNeedsDisplay(subview))
            return true;
    return false;
}

void displayMarked(NSView* view)
{
    if (view->needsDisplay()) {
        view->display();   // its subviews with it
        return;
    }
    for (NSView* subview : std::vector<NSView*>(view->subviews()))
        displayMarked(subview);
}

}  // namespace

bool platform::viewsNeedDisplay(const NSWindow* window)
{
    const NSView* content = NSWindow_contentView(window);
    return content && treeNeedsDisplay(content);
}

void NSWindow::display()
{
    if (NSView* content = NSWindow_contentView(this))
        content->display();
}

void NSWindow::displayIfNeeded()
{
    if (NSView* content = NSWindow_contentView(this))
        displayMarked(content);
}

NSView* NSWindow_contentView(const NSWindow* window)
{
    return window ? static_cast<NSView*>(const_cast<void*>(window->associatedObject(&kContentViewKey))) : nullptr;
}

void NSWindow_setContentView(NSWindow* window, NSView* view)
{
    if (!window)
        return;
    if (NSView* former = NSWindow_contentView(window)) {
        if (former == view)
            return;
        NSWindow_makeFirstResponder(window, nullptr);
        former->dropWidget_();
        former->setNextResponder(nullptr);
    }
    if (view) {
        view->removeFromSuperview();
        view->setNextResponder(window);
        const NSRect content = window->contentRectForFrameRect(window->frame());
        view->setFrame(NSMakeRect(0, 0, content.size.width, content.size.height));
    }
    window->setAssociatedObject(&kContentViewKey, view);
    if (view)
        platform::showContentView(window);
}
