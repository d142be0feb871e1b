#include "ui/controls/layout_views.h"

#include "platform/appkit/services/bindings.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/text/text_view.h"
#include "platform/cf/number.h"
#include "ui/controls/popup_button_wx.h"
#include "ui/controls/view_frame_components.h"

#include <algorithm>
#include <vector>

namespace {

constexpr CGFloat kRowGap = 5;
constexpr CGFloat kSmallestFittedButton = 96;
constexpr CGFloat kShrinkMargin = 20;

bool hasMask(const NSView* view, NSAutoresizingMaskOptions bit)
{
    return (view->autoresizingMask() & bit) != 0;
}

// Lays out an inner container; false for any other view.
bool updateInnerContainer(NSView* view)
{
    if (auto* row = dynamic_cast<ExpandWidthAndPlaceSubviewContinuous_WX*>(view)) {
        row->update_size();
        return true;
    }
    if (auto* column = dynamic_cast<ExpandWidthAndResizeSubviewWidths_WX*>(view)) {
        column->update_size();
        return true;
    }
    if (auto* popUp = dynamic_cast<PopUpButton_WX*>(view)) {
        popUp->update_size();
        return true;
    }
    return false;
}

bool isContainer(const NSView* view)
{
    return dynamic_cast<const ExpandWidthAndPlaceSubviewContinuous_WX*>(view) ||
           dynamic_cast<const ExpandWidthAndResizeSubviewWidths_WX*>(view);
}

// Sizes a subview of the row to its contents.
void fitInRow(NSView* view)
{
    if (auto* button = dynamic_cast<NSButton*>(view)) {
        const NSRect former = button->frame();
        button->sizeToFit();
        if (button->frame().size.width < kSmallestFittedButton)
            button->setFrame(former);
    } else if (auto* control = dynamic_cast<NSControl*>(view); control && !dynamic_cast<NSTextField*>(view)) {
        control->sizeToFit();
    }
    updateInnerContainer(view);
}

NSTextAlignment alignmentOf(const NSControl* control)
{
    if (auto* field = dynamic_cast<const NSTextField*>(control))
        return field->alignment();
    if (dynamic_cast<const NSButton*>(control))
        return NSTextAlignmentCenter;
    return NSTextAlignmentLeft;
}

// Views that shrink_view leaves as they are.
bool keepsItsSize(const NSView* view)
{
    if (dynamic_cast<const NSScrollView*>(view))
        return true;
    if (auto* field = dynamic_cast<const NSTextField*>(view); field && (field->isEditable() || infoForBinding(field, NSValueBinding)))
        return true;
    if (auto* text = dynamic_cast<const NSTextView*>(view); text && text->isEditable())
        return true;
    return !hasMask(view, NSViewMinXMargin) && !hasMask(view, NSViewMaxXMargin);
}

void fitControl(NSControl* control)
{
    const NSRect former = control->frame();
    if (!updateInnerContainer(control))
        control->sizeToFit();
    const CGFloat width = control->frame().size.width;
    const bool rightFlexible = hasMask(control, NSViewMaxXMargin);
    const NSTextAlignment alignment = alignmentOf(control);
    if (alignment == NSTextAlignmentRight || !rightFlexible)
        setP_originX(control, former.origin.x + former.size.width - width);
    else if (alignment == NSTextAlignmentCenter)
        setP_originX(control, former.origin.x + (former.size.width - width) / 2);
}

}  // namespace

int order_views_x(const NSView* a, const NSView* b)
{
    const NSRect first = a->frame();
    const NSRect second = b->frame();
    if (first.origin.x != second.origin.x)
        return first.origin.x > second.origin.x ? -1 : 1;
    if (first.size.width != second.size.width)
        return first.size.width > second.size.width ? -1 : 1;
    return 0;
}

int floatSort(CFNumberRef a, CFNumberRef b)
{
    float first = 0;
    float second = 0;
    CFNumberGetValue(a, kCFNumberFloatType, &first);
    CFNumberGetValue(b, kCFNumberFloatType, &second);
    if (first > second)
        return -1;
    return first < second ? 1 : 0;
}

void ExpandWidthAndPlaceSubviewContinuous_WX::update_size()
{
    std::vector<NSView*> row = subviews();
    if (row.empty())
        return;
    std::stable_sort(row.begin(), row.end(), [](const NSView* a, const NSView* b) { return order_views_x(a, b) < 0; });

    CGFloat stretchX = -1;
    bool stretches = false;
    for (NSView* view : row) {
        if (hasMask(view, NSViewWidthSizable) && view->frame().origin.x > stretchX) {
            stretchX = view->frame().origin.x;
            stretches = true;
        }
        fitInRow(view);
    }

    const CGFloat width = frame().size.width;
    const auto widthsWithGaps = [&](std::size_t from, std::size_t to) {
        CGFloat sum = 0;
        for (std::size_t j = from; j < to; ++j)
            sum += row[j]->frame().size.width + kRowGap;
        return sum;
    };
    CGFloat rightEdge = -1;
    for (std::size_t i = 0; i < row.size(); ++i) {
        NSView* view = row[i];
        const CGFloat x = view->frame().origin.x;
        if (stretches && x > stretchX) {
            setP_originX(view, width - view->frame().size.width - widthsWithGaps(0, i));
        } else {
            const CGFloat placed = widthsWithGaps(i + 1, row.size());
            if (stretches && x == stretchX) {
                NSRect frame = view->frame();
                frame.origin.x = placed;
                frame.size.width = std::max<CGFloat>(0, width - widthsWithGaps(0, i) - placed);
                view->setFrame(frame);
            } else {
                setP_originX(view, placed);
            }
        }
        rightEdge = std::max(rightEdge, view->frame().origin.x + view->frame().size.width);
    }
    if (!hasMask(this, NSViewWidthSizable))
        setP_width(this, rightEdge);
}

void ExpandWidthAndResizeSubviewWidths_WX::update_size()
{
    CGFloat rightEdge = 0;
    for (NSView* view : subviews()) {
        if (!updateInnerContainer(view))
            if (auto* control = dynamic_cast<NSControl*>(view))
                control->sizeToFit();
        rightEdge = std::max(rightEdge, view->frame().origin.x + view->frame().size.width);
    }
    for (NSView* view : subviews())
        setP_width(view, rightEdge - view->frame().origin.x);
    NSRect own = frame();
    if (!hasMask(this, NSViewMaxXMargin))
        own.origin.x += own.size.width - rightEdge;
    own.size.width = rightEdge;
    setFrame(own);
}

void shrink_view(NSView* view)
{
    if (!view)
        return;
    CGFloat rightEdge = 0;
    for (NSView* subview : view->subviews()) {
        if (!keepsItsSize(subview)) {
            if (auto* control = dynamic_cast<NSControl*>(subview)) {
                fitControl(control);
            } else if (dynamic_cast<NSBox*>(subview)) {
                shrink_view(subview);
            } else if (isContainer(subview)) {
                shrink_view(subview);
                updateInnerContainer(subview);
            }
        }
        rightEdge = std::max(rightEdge, subview->frame().origin.x + subview->frame().size.width);
    }
    if (rightEdge <= 0)
        return;
    CGFloat width = rightEdge + kShrinkMargin;
    if (auto* box = dynamic_cast<const NSBox*>(view))
        width += 2 * box->contentViewMargins().width;
    setP_width(view, width);
}

bool overlap_view(const NSView* view, const NSView* other)
{
    if (!view || !other)
        return false;
    const NSRect own = view->superview() ? view->superview()->convertRect_toView(view->frame(), nullptr) : view->frame();
    for (const NSView* subview : other->subviews()) {
        const CGRect common = CGRectIntersection(own, other->convertRect_toView(subview->frame(), nullptr));
        if (common.size.width != 0 || common.size.height != 0)
            return true;
    }
    return false;
}
