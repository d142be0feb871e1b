#include "codewindow/code_link_cell.h"

#include "codewindow/code_button.h"
#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "core/logging.h"
#include "ui/rect_functions.h"

#include <algorithm>
#include <cmath>

using core::cocoa::assertionFailed;

namespace {

const CFStringRef kLinkTypeChangedContext = CFSTR("KVO_CONTEXT_LINK_TYPE_CHANGED_XB");
const CFStringRef kLinkButtonFrameChangedContext = CFSTR("KVO_CONTEXT_LINK_BUTTON_FRAME_CHANGED_XB");
constexpr CGFloat kHighlightMargin = 5;
constexpr CGFloat kHitDistance = 5;
constexpr CGFloat kLineWidth = 2;

void* contextOf(CFStringRef context)
{
    return const_cast<void*>(static_cast<const void*>(context));
}

struct Observation {
    CFStringRef keyPath;
    CFStringRef context;
    NSKeyValueObservingOptions options;
};
const Observation kObservations[] = {
    {CFSTR("type"), kLinkTypeChangedContext, NSKeyValueObservingOptionPrior},
    {CFSTR("fromButton.p_frame"), kLinkButtonFrameChangedContext,
     NSKeyValueObservingOptionInitial | NSKeyValueObservingOptionPrior},
    {CFSTR("toButton.p_frame"), kLinkButtonFrameChangedContext,
     NSKeyValueObservingOptionInitial | NSKeyValueObservingOptionPrior},
    {CFSTR("fromButton.p_codeButtonType"), kLinkTypeChangedContext, NSKeyValueObservingOptionInitial},
    {CFSTR("toButton.p_codeButtonType"), kLinkTypeChangedContext, NSKeyValueObservingOptionInitial},
};

NSRect unionRect(NSRect a, NSRect b)
{
    const CGFloat x = std::min(a.origin.x, b.origin.x);
    const CGFloat y = std::min(a.origin.y, b.origin.y);
    return NSMakeRect(x, y, std::max(a.origin.x + a.size.width, b.origin.x + b.size.width) - x,
                      std::max(a.origin.y + a.size.height, b.origin.y + b.size.height) - y);
}

NSPoint midpoint(NSPoint a, NSPoint b)
{
    return NSMakePoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

NSPoint centreOf(NSRect r)
{
    return NSMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

// The distance from the point to the nearest point of the segment.
CGFloat distanceToSegment(NSPoint point, NSPoint a, NSPoint b)
{
    const NSPoint nearest = KQPointConstrainToLine(point, a, b, true);
    return std::hypot(point.x - nearest.x, point.y - nearest.y);
}

void strokeLine(CGContextRef context, NSPoint from, NSPoint to)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, from.x, from.y);
    CGContextAddLineToPoint(context, to.x, to.y);
    CGContextStrokePath(context);
}

CGContextRef currentContext()
{
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    return current ? current->CGContext() : nullptr;
}

bool isLabel(const CWButton* button)
{
    return button && button->p_codeButtonType() == CWButtonType_Label;
}

}  // namespace

std::unique_ptr<CodeButtonLinkCellType_XB> CodeButtonLinkCellType_XB::f_cellTypeForLinkType(CWLinkType type)
{
    switch (type) {
    case CWLinkType_Exclusive: return std::make_unique<CodeButtonExclusiveLinkCellType_XB>();
    case CWLinkType_Activation: return std::make_unique<CodeButtonActivationLinkCellType_XB>();
    case CWLinkType_Deactivation: return std::make_unique<CodeButtonDeactivationLinkCellType_XB>();
    }
    XBLogError("unhandled CWLinkType: %i", int(type));
    return nullptr;
}

NSRect CodeButtonExclusiveLinkCellType_XB::p_drawingRect() const
{
    return NSInsetRect(q_RECT_rect_between_points(m_fromPoint, m_toPoint), -2, -2);
}

void CodeButtonExclusiveLinkCellType_XB::f_draw() const
{
    CGContextRef context = currentContext();
    CGContextSaveGState(context);
    if (m_isAttachedToLabel)
        CGContextSetRGBStrokeColor(context, 58 / 255.0, 163 / 255.0, 185 / 255.0, 1);
    else
        CGContextSetRGBStrokeColor(context, 78 / 255.0, 43 / 255.0, 185 / 255.0, 1);
    CGContextSetLineWidth(context, kLineWidth);
    strokeLine(context, m_fromPoint, m_toPoint);
    CGContextRestoreGState(context);
}

bool CodeButtonExclusiveLinkCellType_XB::f_hitTestAtPoint_distance(NSPoint point, float* distance) const
{
    const CGFloat d = distanceToSegment(point, m_fromPoint, m_toPoint);
    if (d >= kHitDistance)
        return false;
    if (distance)
        *distance = float(d);
    return true;
}

std::array<NSPoint, 3> CodeButtonArrowLinkCellType_XB::prv_arrowHeadPath() const
{
    // The triangle (0, 6), (6, -6), (-6, -6) turned by -90 degrees, then along the link, then
    // moved to the midpoint.
    const double angle = std::atan2(m_toPoint.y - m_fromPoint.y, m_toPoint.x - m_fromPoint.x);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const NSPoint middle = midpoint(m_fromPoint, m_toPoint);
    std::array<NSPoint, 3> corners{NSMakePoint(0, 6), NSMakePoint(6, -6), NSMakePoint(-6, -6)};
    for (NSPoint& p : corners) {
        const NSPoint turned = NSMakePoint(p.y, -p.x);
        p = NSMakePoint(middle.x + turned.x * c - turned.y * s, middle.y + turned.x * s + turned.y * c);
    }
    return corners;
}

NSRect CodeButtonArrowLinkCellType_XB::p_drawingRect() const
{
    const std::array<NSPoint, 3> head = prv_arrowHeadPath();
    NSRect bounds = q_RECT_rect_between_points(head[0], head[1]);
    bounds = unionRect(bounds, q_RECT_rect_between_points(head[1], head[2]));
    return unionRect(NSInsetRect(q_RECT_rect_between_points(m_fromPoint, m_toPoint), -2, -2), bounds);
}

bool CodeButtonArrowLinkCellType_XB::f_hitTestAtPoint_distance(NSPoint point, float* distance) const
{
    const CGFloat d = distanceToSegment(point, m_fromPoint, m_toPoint);
    if (d < kHitDistance) {
        if (distance)
            *distance = float(d);
        return true;
    }
    // Inside the arrow head: the point lies on the same side of its three edges.
    const std::array<NSPoint, 3> head = prv_arrowHeadPath();
    const auto side = [&](NSPoint a, NSPoint b) { return (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x); };
    const CGFloat s1 = side(head[0], head[1]);
    const CGFloat s2 = side(head[1], head[2]);
    const CGFloat s3 = side(head[2], head[0]);
    const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    if (inside && distance)
        *distance = 0;
    return inside;
}

namespace {

void fillArrowHead(CGContextRef context, const std::array<NSPoint, 3>& head)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, head[0].x, head[0].y);
    CGContextAddLineToPoint(context, head[1].x, head[1].y);
    CGContextAddLineToPoint(context, head[2].x, head[2].y);
    CGContextClosePath(context);
    CGContextFillPath(context);
}

}  // namespace

void CodeButtonActivationLinkCellType_XB::f_draw() const
{
    CGContextRef context = currentContext();
    const NSPoint middle = midpoint(m_fromPoint, m_toPoint);
    CGContextSaveGState(context);
    CGContextSetRGBStrokeColor(context, 0, 136 / 255.0, 0, 1);
    CGContextSetRGBFillColor(context, 0, 136 / 255.0, 0, 1);
    CGContextSetLineWidth(context, kLineWidth);
    strokeLine(context, m_fromPoint, middle);
    strokeLine(context, middle, m_toPoint);
    fillArrowHead(context, prv_arrowHeadPath());
    CGContextRestoreGState(context);
}

void CodeButtonDeactivationLinkCellType_XB::f_draw() const
{
    CGContextRef context = currentContext();
    const NSPoint middle = midpoint(m_fromPoint, m_toPoint);
    const CGFloat dash[] = {5, 2};
    CGContextSaveGState(context);
    CGContextSetRGBStrokeColor(context, 253 / 255.0, 39 / 255.0, 39 / 255.0, 1);
    CGContextSetRGBFillColor(context, 253 / 255.0, 39 / 255.0, 39 / 255.0, 1);
    CGContextSetLineWidth(context, kLineWidth);
    CGContextSetLineDash(context, 0, dash, 2);
    strokeLine(context, m_fromPoint, middle);
    strokeLine(context, middle, m_toPoint);
    CGContextSetLineDash(context, 0, nullptr, 0);
    fillArrowHead(context, prv_arrowHeadPath());
    CGContextRestoreGState(context);
}

CodeButtonLinkCell_XB::CodeButtonLinkCell_XB(CWLink* link, NSView* view)
    : CodeAreaControlCell_XB(link, view), m_cellType(CodeButtonLinkCellType_XB::f_cellTypeForLinkType(link->type()))
{
    copyEndPoints();
    for (const Observation& observation : kObservations)
        addObserver_forKeyPath_options_context(link, this, observation.keyPath, observation.options,
                                               contextOf(observation.context));
}

CodeButtonLinkCell_XB* CodeButtonLinkCell_XB::initWithObjectValue_controlView(NSObject* link, NSView* view)
{
    auto* codeLink = dynamic_cast<CWLink*>(link);
    if (!codeLink || !view) {
        XBLogError("link and controlView must not be nil");
        return nullptr;
    }
    return new CodeButtonLinkCell_XB(codeLink, view);
}

CodeButtonLinkCell_XB* CodeButtonLinkCell_XB::init()
{
    XBLogError("Invalid initializer method called");
    return nullptr;
}

CodeButtonLinkCell_XB::~CodeButtonLinkCell_XB() = default;   // observations end with the observer

CWLink* CodeButtonLinkCell_XB::link() const
{
    return static_cast<CWLink*>(objectValue());
}

void CodeButtonLinkCell_XB::setObjectValue(NSObject*)
{
    XBLogError("objectValue is immutable on %s", "CodeButtonLinkCell_XB");
}

NSPoint CodeButtonLinkCell_XB::p_fromPoint() const
{
    const CWButton* button = link()->fromButton();
    return button ? centreOf(button->p_frame()) : m_floatingFromPoint;
}

NSPoint CodeButtonLinkCell_XB::p_toPoint() const
{
    const CWButton* button = link()->toButton();
    return button ? centreOf(button->p_frame()) : m_floatingToPoint;
}

void CodeButtonLinkCell_XB::setP_floatingToPoint(NSPoint point)
{
    m_floatingToPoint = point;
    if (link()->toButton() || !m_cellType)
        return;
    redraw();
    m_cellType->setP_toPoint(point);
    redraw();
}

void CodeButtonLinkCell_XB::setP_floatingFromPoint(NSPoint point)
{
    m_floatingFromPoint = point;
    if (link()->fromButton() || !m_cellType)
        return;
    redraw();
    m_cellType->setP_fromPoint(point);
    redraw();
}

NSRect CodeButtonLinkCell_XB::p_drawingRect() const
{
    if (!m_cellType)
        return NSZeroRect;
    const NSRect rect = m_cellType->p_drawingRect();
    return isHighlighted() ? NSInsetRect(rect, -kHighlightMargin, -kHighlightMargin) : rect;
}

bool CodeButtonLinkCell_XB::f_hitTestAtPoint(NSPoint point) const
{
    return m_cellType && m_cellType->f_hitTestAtPoint_distance(point, nullptr);
}

NSCursor* CodeButtonLinkCell_XB::p_hoverCursor() const
{
    return NSCursor::arrowCursor();
}

void CodeButtonLinkCell_XB::drawWithFrame_inView(NSRect, NSView*)
{
    CGContextRef context = currentContext();
    if (m_isHidden || !m_cellType || !context)
        return;
    CGContextSaveGState(context);
    if (isHighlighted()) {
        // The focus ring: a halo along the link within the highlight margin.
        const NSColor* ring = NSColor::selectedControlColor();
        CGContextSetRGBStrokeColor(context, ring->redComponent(), ring->greenComponent(), ring->blueComponent(), 1);
        CGContextSetLineWidth(context, 2 * kHighlightMargin);
        strokeLine(context, m_cellType->p_fromPoint(), m_cellType->p_toPoint());
    }
    m_cellType->f_draw();
    CGContextRestoreGState(context);
}

void CodeButtonLinkCell_XB::setHighlighted(bool highlighted)
{
    if (highlighted == isHighlighted())
        return;
    redraw();
    CodeAreaControlCell_XB::setHighlighted(highlighted);
    redraw();
}

void CodeButtonLinkCell_XB::setP_isHidden(bool hidden)
{
    if (hidden == m_isHidden)
        return;
    m_isHidden = hidden;
    redraw();
}

void CodeButtonLinkCell_XB::prv_updateCellType()
{
    const CWLink* codeLink = link();
    if (!m_cellType || m_cellType->p_linkType() != codeLink->type())
        m_cellType = CodeButtonLinkCellType_XB::f_cellTypeForLinkType(codeLink->type());
    if (auto* exclusive = dynamic_cast<CodeButtonExclusiveLinkCellType_XB*>(m_cellType.get()))
        exclusive->setP_isAttachedToLabel(isLabel(codeLink->fromButton()) || isLabel(codeLink->toButton()));
}

void CodeButtonLinkCell_XB::copyEndPoints()
{
    if (!m_cellType)
        return;
    m_cellType->setP_fromPoint(p_fromPoint());
    m_cellType->setP_toPoint(p_toPoint());
}

void CodeButtonLinkCell_XB::redraw() const
{
    if (NSView* view = controlView())
        view->setNeedsDisplayInRect(p_drawingRect());
}

void CodeButtonLinkCell_XB::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef change,
                                                                          void* context)
{
    if (context != contextOf(kLinkTypeChangedContext) && context != contextOf(kLinkButtonFrameChangedContext))
        return;
    if (platform::kvc::isTrue(CFDictionaryGetValue(change, NSKeyValueChangeNotificationIsPriorKey))) {
        redraw();
        return;
    }
    if (context == contextOf(kLinkTypeChangedContext))
        prv_updateCellType();
    copyEndPoints();
    redraw();
}
