// The view tree: frames, subviews retained by their superview, and a window's content view kept
// among the window's attached values.
#include "platform/appkit/view.h"

#include <algorithm>

namespace {

constexpr CFTypeID kViewTypeID = 0x56494557;   // 'VIEW'

const char kContentViewKey = 0;

bool isAncestorOrSelf(const NSView* candidate, const NSView* view)
{
    for (const NSView* v = view; v; v = v->superview())
        if (v == candidate)
            return true;
    return false;
}

}  // namespace

NSView::NSView(NSRect frame) : frame_(frame) {}

NSView::~NSView()
{
    for (NSView* subview : subviews_) {
        subview->superview_ = nullptr;
        subview->release();
    }
}

CFTypeID NSView::typeID() const { return kViewTypeID; }

void NSView::addSubview(NSView* view)
{
    if (!view || isAncestorOrSelf(view, this))
        return;
    view->retain();
    view->removeFromSuperview();
    view->superview_ = this;
    subviews_.push_back(view);
}

void NSView::removeFromSuperview()
{
    NSView* former = superview_;
    if (!former)
        return;
    auto& siblings = former->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    superview_ = nullptr;
    release();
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

NSView* NSWindow_contentView(const NSWindow* window)
{
    return window ? static_cast<NSView*>(const_cast<void*>(window->associatedObject(&kContentViewKey))) : nullptr;
}

void NSWindow_setContentView(NSWindow* window, NSView* view)
{
    if (window)
        window->setAssociatedObject(&kContentViewKey, view);
}
