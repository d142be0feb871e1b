#include "ui/controls/position_control.h"

#include "core/input_state.h"
#include "platform/appkit/event.h"
#include "platform/appkit/color.h"
#include "platform/appkit/graphics.h"
#include "core/logging.h"

namespace {

constexpr CFTypeID kPositionControlTypeID = 0x58425043;   // 'XBPC'
constexpr double kFirstRepeatSeconds = 0.5;
constexpr double kRepeatSeconds = 0.02;
constexpr CGFloat kSideOfPad = 28;

// Whether the point lies inside the convex shape (its corners in either turning order).
bool insideConvex(const std::vector<NSPoint>& corners, NSPoint point)
{
    bool left = false;
    bool right = false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const NSPoint a = corners[i];
        const NSPoint b = corners[(i + 1) % corners.size()];
        const CGFloat cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        left = left || cross > 0;
        right = right || cross < 0;
    }
    return !(left && right);
}

void fillShape(const std::vector<NSPoint>& corners, NSColor* colour)
{
    NSBezierPath* path = NSBezierPath::bezierPath();
    path->moveToPoint(corners.front());
    for (std::size_t i = 1; i < corners.size(); ++i)
        path->lineToPoint(corners[i]);
    path->closePath();
    colour->setFill();
    path->fill();
}

}  // namespace

PositionControl_XB::PositionControl_XB() : PositionControl_XB(NSMakeRect(0, 0, 100, 100))
{
    sizeToFit();
}

PositionControl_XB::PositionControl_XB(NSRect frame) : NSControl(frame) {}

PositionControl_XB::~PositionControl_XB()
{
    cancelRepeats();
}

CFTypeID PositionControl_XB::typeID() const
{
    return kPositionControlTypeID;
}

void PositionControl_XB::setP_allowHorizontalMovement(bool allow)
{
    if (allow == m_allowHorizontalMovement)
        return;
    m_allowHorizontalMovement = allow;
    setNeedsDisplay(true);
}

void PositionControl_XB::sizeToFit()
{
    setFrameSize(NSMakeSize(kSideOfPad, kSideOfPad));
}

void PositionControl_XB::updateWidget_()
{
    NSControl::updateWidget_();
    setNeedsDisplay(true);
}

std::vector<PositionControl_XB::Part> PositionControl_XB::prv_allParts() const
{
    const NSRect b = bounds();
    const CGFloat x = b.origin.x;
    const CGFloat y = b.origin.y;
    const CGFloat w = b.size.width;
    const CGFloat h = b.size.height;
    const NSRect centre = NSInsetRect(NSMakeRect(w / 4, h / 4, w / 2, h / 2), 2, 2);
    std::vector<Part> parts{
        {PositionControlPart_Up, {{x + w / 2, y + h}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}}},
        {PositionControlPart_Down, {{x + w / 2, 0}, {w / 4, h / 4}, {3 * w / 4, h / 4}}},
        {PositionControlPart_Center,
         {centre.origin, {NSMaxX(centre), centre.origin.y}, {NSMaxX(centre), NSMaxY(centre)}, {centre.origin.x, NSMaxY(centre)}}},
    };
    if (m_allowHorizontalMovement) {
        parts.push_back({PositionControlPart_Left, {{0, y + h / 2}, {w / 4, 3 * h / 4}, {w / 4, h / 4}}});
        parts.push_back({PositionControlPart_Right, {{x + w, y + h / 2}, {3 * w / 4, 3 * h / 4}, {3 * w / 4, h / 4}}});
    }
    return parts;
}

SInt32 PositionControl_XB::partAtPoint(NSPoint point) const
{
    for (const Part& part : prv_allParts()) {
        if (insideConvex(part.corners, point))
            return part.number;
    }
    return PositionControlPart_None;
}

void PositionControl_XB::mouseDown(const NSEvent* event)
{
    if (!isEnabled())
        return;
    const SInt32 part = partAtPoint(convertPoint_fromView(event->locationInWindow(), nullptr));
    if (part == PositionControlPart_None)
        return;
    m_clickedPart = part;
    setNeedsDisplay(true);
    prv_doActionForClickedPart();
    if (!m_continuous || part == PositionControlPart_Center)
        return;
    cancelRepeats();
    m_repeat = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(kFirstRepeatSeconds, false, [this](NSTimer*) {
        m_repeat = CFRef<NSTimer*>::retain(
            NSTimer::scheduledTimerWithTimeInterval(kRepeatSeconds, true, [this](NSTimer*) { prv_doActionForClickedPartContinually(); }));
        prv_doActionForClickedPartContinually();
    }));
}

void PositionControl_XB::mouseUp(const NSEvent*)
{
    m_clickedPart = PositionControlPart_None;
    setNeedsDisplay(true);
    cancelRepeats();
}

void PositionControl_XB::cancelRepeats()
{
    if (m_repeat)
        m_repeat->invalidate();
    m_repeat = {};
}

void PositionControl_XB::prv_doActionForClickedPartContinually()
{
    prv_doActionForClickedPart();
}

void PositionControl_XB::prv_doActionForClickedPart()
{
    if (m_clickedPart == PositionControlPart_None)
        return;
    if (m_clickedPart == PositionControlPart_Center) {
        if (m_delegate)
            m_delegate->f_centerPosition();
        return;
    }
    prv_doMoveActionForClickedPart(m_clickedPart);
}

void PositionControl_XB::prv_doMoveActionForClickedPart(SInt32 part)
{
    const CGFloat step = Shift_Key() ? 3 * m_moveIncrement : m_moveIncrement;
    const CGFloat vertical = m_flipYPosition ? -step : step;
    NSSize size{};
    switch (part) {
    case PositionControlPart_Up:
        size = NSMakeSize(0, vertical);
        break;
    case PositionControlPart_Down:
        size = NSMakeSize(0, -vertical);
        break;
    case PositionControlPart_Left:
        size = NSMakeSize(-step, 0);
        break;
    case PositionControlPart_Right:
        size = NSMakeSize(step, 0);
        break;
    default:
        XBLogWarning("unhandled PositionControlPart_XB value: %i", static_cast<int>(part));
        return;
    }
    if (m_delegate)
        m_delegate->f_adjustPositionBySize(size);
    if (target() && action())
        target()->tryToPerform_with(action(), this);
}

void PositionControl_XB::drawRect(NSRect)
{
    NSColor* pressed = NSColor::colorWithDeviceWhite_alpha(82.0 / 255, 1);
    NSColor* centre = NSColor::colorWithDeviceWhite_alpha(187.0 / 255, 1);
    NSColor* arrow = isEnabled() ? NSColor::colorWithDeviceRed_green_blue_alpha(0.6, 0.6, 0.8, 1) : centre;
    for (const Part& part : prv_allParts()) {
        NSColor* colour = part.number == m_clickedPart ? pressed : part.number == PositionControlPart_Center ? centre : arrow;
        fillShape(part.corners, colour);
    }
}

const NSKeyValueKeys& PositionControl_XB::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.property("p_allowHorizontalMovement", &PositionControl_XB::p_allowHorizontalMovement,
                       &PositionControl_XB::setP_allowHorizontalMovement);
        return table;
    }();
    return keys;
}
