#include "ui/relayout.h"

#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/predicate_editor.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "ui/cocoa_translation.h"
#include "core/logging.h"

#include <algorithm>
#include <cmath>

float g_relayoutGapSize = 8.0f;

namespace {

CGFloat minX(const NSView* view) { return view->frame().origin.x; }
CGFloat maxX(const NSView* view) { return view->frame().origin.x + view->frame().size.width; }

RelayoutDelegate_XB* relayoutDelegate(const NSView* view)
{
    NSWindow* window = view->window();
    return window ? dynamic_cast<RelayoutDelegate_XB*>(window->delegate()) : nullptr;
}

std::vector<NSView*> f_alignedFriends(NSView* view)
{
    RelayoutDelegate_XB* delegate = relayoutDelegate(view);
    return delegate ? delegate->f_alignedFriendsOfView(view) : std::vector<NSView*>();
}

void markMoved(NSView* view)
{
    view->setNeedsDisplay(true);
    if (NSView* superview = view->superview())
        superview->setNeedsDisplay(true);
}

// Views squeezed between others pushing opposite ways would be pushed back and forth for ever:
// the passes stop after this many.
constexpr int kMostCollisionPasses = 100;

void resolveCollisions(NSView* view)
{
    const std::vector<NSView*> subviews = view->subviews();
    int passes = 0;
    for (bool moved = true; moved; ++passes) {
        if (passes == kMostCollisionPasses) {
            XBLogWarning("relayout: views still overlap after %i passes", passes);
            return;
        }
        moved = false;
        for (NSView* a : subviews) {
            for (NSView* b : subviews) {
                if (a != b && NSIntersectsRect(a->frame(), b->frame()))
                    moved = f_resolveCollisionWith(a, b) || moved;
            }
        }
    }
}

void expandControl(NSControl* control)
{
    if ((HasLeftStrut_XB(control) && HasRightStrut_XB(control)) || !f_shouldResolveCollision(control))
        return;
    const NSRect old = control->frame();
    control->sizeToFit();
    NSRect frame = old;
    frame.size.width = std::max(old.size.width, control->frame().size.width);
    if (HasRightStrut_XB(control))
        frame.origin.x -= frame.size.width - old.size.width;
    control->setFrame(frame);
    control->setNeedsDisplay(true);
    for (NSView* friendView : f_alignedFriends(control)) {
        NSRect aligned = friendView->frame();
        if (aligned.origin.x == old.origin.x)
            aligned.origin.x = frame.origin.x;
        if (aligned.size.width == old.size.width)
            aligned.size.width = frame.size.width;
        friendView->setFrame(aligned);
    }
}

void expandBox(NSBox* box)
{
    if ((HasLeftStrut_XB(box) && HasRightStrut_XB(box)) || !f_shouldResolveCollision(box) || box->subviews().empty())
        return;
    CGFloat right = 0;
    for (const NSView* subview : box->subviews())
        right = std::max(right, maxX(subview));
    NSRect frame = box->frame();
    frame.size.width = std::max(right + 20, frame.size.width);
    box->setFrame(frame);
    box->setNeedsDisplay(true);
}

}  // namespace

void RelayoutSetGapSize_XB(float gap)
{
    g_relayoutGapSize = gap;
}

bool HasLeftStrut_XB(const NSView* view)
{
    return !(view->autoresizingMask() & NSViewMinXMargin);
}

bool HasRightStrut_XB(const NSView* view)
{
    return !(view->autoresizingMask() & NSViewMaxXMargin);
}

bool ExpandsHorizontally_XB(const NSView* view)
{
    return view->autoresizingMask() & NSViewWidthSizable;
}

void f_relayout(NSView* view)
{
    if (!view || dynamic_cast<NSPredicateEditor*>(view))
        return;
    for (NSView* subview : std::vector<NSView*>(view->subviews()))
        f_relayout(subview);
    resolveCollisions(view);
    f_expandToFitContent(view);
}

void f_relayout(NSWindow* window)
{
    f_relayout(NSWindow_contentView(window));
}

bool f_shouldResolveCollision(NSView* view)
{
    if (view->tag() == kNoRelayoutTag || dynamic_cast<NSScroller*>(view))
        return false;
    if (const auto* box = dynamic_cast<const NSBox*>(view)) {
        if (box->boxType() == NSBoxSeparator || CFStringToUTF8(box->title()) == kNoRelayoutBoxTitle)
            return false;
    }
    RelayoutDelegate_XB* delegate = relayoutDelegate(view);
    return !delegate || delegate->f_shouldRelayoutObject(view);
}

bool f_resolveCollisionWith(NSView* view, NSView* other)
{
    if (!f_shouldResolveCollision(view) || !f_shouldResolveCollision(other))
        return false;
    NSView* moved = nullptr;
    CGFloat shift = 0;
    const bool right = HasLeftStrut_XB(view) && HasLeftStrut_XB(other);
    if (!right) {
        if (!HasRightStrut_XB(view) || !HasRightStrut_XB(other))
            return false;
        moved = maxX(view) < maxX(other) ? view : other;
        NSView* fixed = moved == view ? other : view;
        shift = minX(fixed) - g_relayoutGapSize - maxX(moved);
    } else {
        moved = minX(view) >= minX(other) ? view : other;
        NSView* fixed = moved == view ? other : view;
        shift = maxX(fixed) + g_relayoutGapSize - minX(moved);
    }
    if (std::abs(shift) < 1)
        return false;
    std::vector<NSView*> movers = f_alignedFriends(moved);
    if (std::find(movers.begin(), movers.end(), moved) == movers.end())
        movers.push_back(moved);
    for (NSView* mover : movers) {
        NSRect frame = mover->frame();
        const bool keepsEdge = ExpandsHorizontally_XB(mover) && (right ? HasRightStrut_XB(mover) : HasLeftStrut_XB(mover));
        if (right || !keepsEdge)
            frame.origin.x += shift;
        if (keepsEdge)
            frame.size.width -= std::abs(shift);
        mover->setFrame(frame);
        markMoved(mover);
    }
    return true;
}

void f_expandToFitContent(NSView* view)
{
    if (auto* control = dynamic_cast<NSControl*>(view))
        return expandControl(control);
    if (auto* box = dynamic_cast<NSBox*>(view))
        return expandBox(box);
    if (view->tag() == kNoRelayoutTag || !view->window())
        return;
    if (NSWindow_contentView(view->window()) == view)
        f_setContentSize(view->window(), f_minFrameSize(view));
}

NSSize f_minFrameSize(NSView* view)
{
    NSRect all = NSZeroRect;
    for (const NSView* subview : view->subviews())
        all = NSUnionRect(all, subview->frame());
    const CGFloat margin = view->window() && NSWindow_contentView(view->window()) == view ? 0 : 20;
    return NSMakeSize(all.origin.x + all.size.width + margin, all.origin.y + all.size.height + margin);
}

void f_setContentSize(NSWindow* window, NSSize size)
{
    const NSRect frame = window->frame();
    const NSRect content = window->contentRectForFrameRect(frame);
    NSRect resized = window->frameRectForContentRect(NSMakeRect(content.origin.x, content.origin.y, size.width, size.height));
    resized.origin.y = frame.origin.y + frame.size.height - resized.size.height;
    window->setFrame_display(resized, true);
}
