#include "ui/controls/colour_picker.h"

#include "core/cocoa_extensions.h"
#include "core/colour_grid.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/mouse_tracking.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/string.h"
#include "core/logging.h"
#include "ui/rect_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr CFTypeID kColorGridTypeID = 0x58424347;         // 'XBCG'
constexpr CFTypeID kColorGridWindowTypeID = 0x58424757;   // 'XBGW'
constexpr CGFloat kFaintAlpha = 0.6;
constexpr CGFloat kControlGrey = 0.93;
constexpr double kWaitForever = 1e9;
constexpr NSEventMask kPressMask = NSEventMaskFromType(NSEventTypeLeftMouseDown) |
                                   NSEventMaskFromType(NSEventTypeLeftMouseUp) |
                                   NSEventMaskFromType(NSEventTypeLeftMouseDragged);

CFRef<NSColor*>& lastColor()
{
    static CFRef<NSColor*> color;
    return color;
}

bool sameColor(const NSColor* a, const NSColor* b)
{
    if (!a || !b)
        return a == b;
    return a->isEqual(b);
}

CFRef<NSColor*> copyOf(const NSColor* color)
{
    if (!color)
        return {};
    return CFRef<NSColor*>::retain(NSColor::colorWithDeviceRed_green_blue_alpha(
        color->redComponent(), color->greenComponent(), color->blueComponent(), color->alphaComponent()));
}

NSColor* clearColor()
{
    return NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 0, 0);
}

bool contains(NSRect rect, NSPoint point)
{
    return point.x >= rect.origin.x && point.x < NSMaxX(rect) && point.y >= rect.origin.y && point.y < NSMaxY(rect);
}

// The colour chooser's colour of the block: grey in column 0, white at the top.
NSColor* ringColor(UInt32 row, UInt32 column, UInt32 rows, UInt32 columns)
{
    return kq_colorFromRGBColor(Get_RGBColour_for_box(static_cast<SInt32>(column + 1), static_cast<SInt32>(rows - row),
                                                      static_cast<SInt32>(rows), static_cast<SInt32>(columns), 0));
}

void frameRect(NSRect rect, NSColor* color)
{
    color->setStroke();
    NSBezierPath::bezierPathWithRect(rect)->stroke();
}

}  // namespace

NSColor* LastColor_XB()
{
    return lastColor().get();
}

void SetLastColor_XB(NSColor* color)
{
    lastColor() = copyOf(color);
}

// ---- The grid ----

ColorGridControl_XB::ColorGridControl_XB() : ColorGridControl_XB(NSMakeRect(0, 0, 300, 200))
{
    sizeToFit();
}

ColorGridControl_XB::ColorGridControl_XB(NSRect frame)
    : NSControl(frame), m_tooltipWindow(CFRef<ToolTipWindow_XB*>::adopt(new ToolTipWindow_XB()))
{
    m_tooltipWindow->setReleasedWhenClosed(false);
}

ColorGridControl_XB::~ColorGridControl_XB()
{
    m_tooltipWindow->close();
}

CFTypeID ColorGridControl_XB::typeID() const
{
    return kColorGridTypeID;
}

void ColorGridControl_XB::setP_numRows(UInt32 rows)
{
    if (rows == 0) {
        XBLogError("tried to set p_numRows to 0");
        return;
    }
    m_numRows = rows;
    setNeedsDisplay(true);
}

void ColorGridControl_XB::setP_numCols(UInt32 columns)
{
    if (columns == 0) {
        XBLogError("tried to set p_numCols to 0");
        return;
    }
    m_numCols = columns;
    setNeedsDisplay(true);
}

void ColorGridControl_XB::setP_color(NSColor* color)
{
    if (sameColor(color, m_color.get()))
        return;
    m_color = copyOf(color);
    setNeedsDisplay(true);
}

void ColorGridControl_XB::sizeToFit()
{
    setFrameSize(NSMakeSize(m_numCols * 9.0 + 1, m_numRows * 9.0 + 1));
}

NSSize ColorGridControl_XB::prv_colorBlockSize() const
{
    const NSSize size = bounds().size;
    return NSMakeSize((size.width - 1) / m_numCols + 1, (size.height - 1) / m_numRows + 1);
}

NSRect ColorGridControl_XB::prv_colorBlockRectAtRow_column(UInt32 row, UInt32 column) const
{
    const NSSize block = prv_colorBlockSize();
    return NSMakeRect(column * (block.width - 1), row * (block.height - 1), block.width, block.height);
}

NSColor* ColorGridControl_XB::prv_colorAtRow_andColumn(UInt32 row, UInt32 column) const
{
    if (row >= m_numRows || column >= m_numCols)
        return NSColor::blackColor();
    if (m_allowsTransparentColor && column == 0) {
        if (row + 1 == m_numRows)
            return clearColor();
        if (row + 2 == m_numRows)
            return ringColor(m_numRows - 1, 0, m_numRows, m_numCols);
    }
    return ringColor(row, column, m_numRows, m_numCols);
}

NSColor* ColorGridControl_XB::prv_colorAtPoint(NSPoint point) const
{
    if (!contains(bounds(), point))
        return NSColor::blackColor();
    for (UInt32 row = 0; row < m_numRows; ++row) {
        for (UInt32 column = 0; column < m_numCols; ++column) {
            if (contains(prv_colorBlockRectAtRow_column(row, column), point))
                return prv_colorAtRow_andColumn(row, column);
        }
    }
    XBLogWarning("point was in bounds, but not in a color block. colour blocks should be completely filling the bounds");
    return NSColor::blackColor();
}

NSRect ColorGridControl_XB::prv_colorBlockRectForColor_row_column(const NSColor* color, UInt32* row, UInt32* column) const
{
    if (!color)
        return NSRect{};
    UInt32 bestRow = 0;
    UInt32 bestColumn = 0;
    if (m_allowsTransparentColor && color->alphaComponent() <= 0) {
        bestRow = m_numRows - 1;
    } else {
        float best = 1.0f;
        for (UInt32 r = 0; r < m_numRows; ++r) {
            for (UInt32 c = 0; c < m_numCols; ++c) {
                const float difference = q_COLOR_difference_between_NSColors(color, prv_colorAtRow_andColumn(r, c));
                if (difference < best) {
                    best = difference;
                    bestRow = r;
                    bestColumn = c;
                }
            }
        }
    }
    if (row)
        *row = bestRow;
    if (column)
        *column = bestColumn;
    return prv_colorBlockRectAtRow_column(bestRow, bestColumn);
}

void ColorGridControl_XB::mouseDown(const NSEvent* event)
{
    prv_updateColorForMouseEvent(event);
}

void ColorGridControl_XB::mouseDragged(const NSEvent* event)
{
    prv_updateColorForMouseEvent(event);
    if (m_continuous)
        prv_triggerTargetAction();
}

void ColorGridControl_XB::mouseUp(const NSEvent* event)
{
    prv_updateColorForMouseEvent(event);
    m_colorBeforeMouseDown = {};
    m_pressing = false;
    SetLastColor_XB(m_color.get());
    prv_triggerTargetAction();
}

void ColorGridControl_XB::prv_triggerTargetAction()
{
    if (target() && action())
        target()->tryToPerform_with(action(), this);
}

void ColorGridControl_XB::prv_updateColorForMouseEvent(const NSEvent* event)
{
    NSPoint location = event->locationInWindow();
    NSWindow* own = window();
    if (NSWindow* from = event->window(); own && from && from != own)
        location = own->convertScreenToBase(from->convertBaseToScreen(location));
    prv_updateColorAtPoint_finishedChoosingColor(convertPoint_fromView(location, nullptr),
                                                 event->type() == NSEventTypeLeftMouseUp);
    if (!m_tooltipWindow->isShown()) {
        prv_setTooltipString();
        prv_positionTooltipUnderColorBox();
        m_tooltipWindow->show();
    }
}

void ColorGridControl_XB::prv_updateColorAtPoint_finishedChoosingColor(NSPoint point, bool finished)
{
    if (!m_pressing) {
        m_pressing = true;
        m_colorBeforeMouseDown = copyOf(m_color.get());
    }
    const CFRef<NSColor*> before = m_color;
    if (contains(bounds(), point)) {
        setP_color(prv_colorAtPoint(point));
        m_tooltipWindow->positionAtMouseLocation(NSEvent::mouseLocation());
    } else {
        setP_color(m_colorBeforeMouseDown.get());
        prv_positionTooltipUnderColorBox();
    }
    if (!finished && sameColor(before.get(), m_color.get()))
        return;
    prv_setTooltipString();
    kq_propagateValue_forBinding(this, m_color.get(), CFSTR("p_color"));
}

void ColorGridControl_XB::prv_setTooltipString()
{
    UInt32 row = 0;
    UInt32 column = 0;
    if (!m_color)
        return;
    prv_colorBlockRectForColor_row_column(m_color.get(), &row, &column);
    char text[32];
    std::snprintf(text, sizeof text, "%u, %u", column + 1, row + 1);
    m_tooltipWindow->setString_wrapText(CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8)).get(),
                                        false);
}

void ColorGridControl_XB::prv_positionTooltipUnderColorBox()
{
    NSWindow* own = window();
    if (!own || !m_color)
        return;
    const NSRect block = own->convertRectToScreen(
        convertRect_toView(prv_colorBlockRectForColor_row_column(m_color.get(), nullptr, nullptr), nullptr));
    const NSSize tip = m_tooltipWindow->frame().size;
    m_tooltipWindow->setFrameOrigin(
        NSMakePoint(block.origin.x + block.size.width / 2 - tip.width / 2, block.origin.y - tip.height - 1));
}

void ColorGridControl_XB::drawRect(NSRect)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    if (!graphics)
        return;
    CGContextRef context = graphics->CGContext();
    CGContextTranslateCTM(context, 0.5, 0.5);
    NSColor::colorWithDeviceRed_green_blue_alpha(0, 1, 0, 1)->setFill();
    NSRectFill(bounds());
    for (UInt32 row = 0; row < m_numRows; ++row) {
        for (UInt32 column = 0; column < m_numCols; ++column) {
            const NSRect block = prv_colorBlockRectAtRow_column(row, column);
            prv_colorAtRow_andColumn(row, column)->setFill();
            NSRectFill(block);
            frameRect(NSMakeRect(block.origin.x, block.origin.y, block.size.width - 1, block.size.height - 1),
                      NSColor::blackColor());
        }
    }
    if (m_allowsTransparentColor) {
        const NSRect r = NSInsetRect(prv_colorBlockRectAtRow_column(m_numRows - 1, 0), 0.5, 0.5);
        NSColor::colorWithDeviceWhite_alpha(0.5, 1)->setFill();
        NSRectFill(r);
        const CGFloat hw = std::floor(r.size.width / 2);
        const CGFloat hh = std::floor(r.size.height / 2);
        NSColor::whiteColor()->setFill();
        NSRectFill(NSMakeRect(r.origin.x, r.origin.y, hw, hh));
        NSRectFill(NSMakeRect(r.origin.x + hw, r.origin.y + hh, r.size.width - hw, r.size.height - hh));
        frameRect(NSInsetRect(NSMakeRect(r.origin.x, r.origin.y, r.size.width - 1, r.size.height - 1), -0.5, -0.5),
                  NSColor::blackColor());
    }
    if (m_color) {
        const NSRect found = prv_colorBlockRectForColor_row_column(m_color.get(), nullptr, nullptr);
        const NSRect block = NSMakeRect(found.origin.x, found.origin.y, found.size.width - 1, found.size.height - 1);
        frameRect(NSInsetRect(block, -1, -1), NSColor::blackColor());
        frameRect(NSInsetRect(block, 1, 1), NSColor::blackColor());
        frameRect(block, NSColor::whiteColor());
    }
    CGContextTranslateCTM(context, -0.5, -0.5);
    if (NSColor* last = LastColor_XB()) {
        const NSRect block = prv_colorBlockRectForColor_row_column(last, nullptr, nullptr);
        const CGFloat inset = 0.3 * std::min(block.size.width, block.size.height);
        kq_contrastingBlackOrWhite(last)->setFill();
        NSRectFill(NSInsetRect(block, inset, inset));
    }
}

// ---- The window ----

ColorGridWindow_XB::ColorGridWindow_XB() : NSWindow(NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskBorderless)
{
    setLevel(NSPopUpMenuWindowLevel);
    auto* grid = new ColorGridControl_XB(NSMakeRect(0, 0, 300, 200));
    setP_colorGrid(grid);
    grid->release();
    f_positionAtPoint(NSEvent::mouseLocation());
}

CFTypeID ColorGridWindow_XB::typeID() const
{
    return kColorGridWindowTypeID;
}

ColorGridControl_XB* ColorGridWindow_XB::p_colorGrid() const
{
    return dynamic_cast<ColorGridControl_XB*>(NSWindow_contentView(this));
}

void ColorGridWindow_XB::setP_colorGrid(ColorGridControl_XB* grid)
{
    if (grid) {
        grid->sizeToFit();
        grid->setFrameOrigin(NSMakePoint(0, 0));
        NSRect frame = this->frame();
        frame.origin.y += frame.size.height - grid->frame().size.height;
        frame.size = grid->frame().size;
        setFrame_display(frame, false);
    }
    NSWindow_setContentView(this, grid);
}

void ColorGridWindow_XB::f_positionAtPoint(NSPoint point)
{
    const NSSize size = frame().size;
    const auto screens = platform::screens().screens();
    const NSRect main = screens.empty() ? NSRect{} : screens.front().frame;
    NSPoint origin = NSMakePoint(point.x, point.y - size.height);
    if (point.x + size.width > NSMaxX(main))
        origin.x = point.x - size.width;
    if (point.y > NSMaxY(main))
        origin.y = point.y - 2 * size.height;
    setFrame_display(NSMakeRect(origin.x, origin.y, size.width, size.height), true);
}

void ColorGridWindow_XB::updateOpacity()
{
    setAlphaValue(NSPointInRect(NSEvent::mouseLocation(), frame()) ? 1 : kFaintAlpha);
}

void ColorGridWindow_XB::sendArtificialMouseEvent(NSEventType type)
{
    ColorGridControl_XB* grid = p_colorGrid();
    const NSEvent* event =
        NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, convertScreenToBase(NSEvent::mouseLocation()), 0, 0, windowNumber(), nullptr, 0, 0, 0);
    if (!grid || !event)
        return;
    switch (type) {
    case NSEventTypeLeftMouseDragged:
        grid->mouseDragged(event);
        break;
    case NSEventTypeLeftMouseUp:
        grid->mouseUp(event);
        break;
    case NSEventTypeLeftMouseDown:
        grid->mouseDown(event);
        break;
    default:
        XBLogError("can't handle event type %i", static_cast<int>(type));
        break;
    }
}

void ColorGridWindow_XB::f_beginMouseDownLoop()
{
    orderFront();
    sendArtificialMouseEvent(NSEventTypeLeftMouseDown);
}

bool ColorGridWindow_XB::f_updateInsideMouseDownLoop()
{
    ColorGridControl_XB* grid = p_colorGrid();
    const CFRef<NSColor*> before = copyOf(grid ? grid->p_color() : nullptr);
    sendArtificialMouseEvent(NSEventTypeLeftMouseDragged);
    updateOpacity();
    return !sameColor(before.get(), grid ? grid->p_color() : nullptr);
}

void ColorGridWindow_XB::f_endMouseDownLoop()
{
    sendArtificialMouseEvent(NSEventTypeLeftMouseUp);
    orderOutWithTooltip();
}

void ColorGridWindow_XB::orderOutWithTooltip()
{
    if (ColorGridControl_XB* grid = p_colorGrid())
        grid->tooltipWindow()->hide(false);
    orderOut();
}

NSColor* ColorGridWindow_XB::f_runModal()
{
    constexpr NSEventMask kFollowed = kPressMask | NSEventMaskFromType(NSEventTypeMouseMoved);
    orderFront();
    const CFRef<ColorGridWindow_XB*> keep = CFRef<ColorGridWindow_XB*>::retain(this);
    while (ColorGridControl_XB* grid = p_colorGrid()) {
        const CFRef<NSEvent*> event = platform::nextEventMatchingMask(this, kFollowed, kWaitForever);
        if (!event)
            break;
        updateOpacity();
        if (event->type() == NSEventTypeLeftMouseUp) {
            grid->mouseUp(event.get());
            break;
        }
        if (event->type() == NSEventTypeLeftMouseDown)
            grid->mouseDown(event.get());
        else
            grid->mouseDragged(event.get());
    }
    orderOutWithTooltip();
    ColorGridControl_XB* grid = p_colorGrid();
    return grid ? grid->p_color() : nullptr;
}

ColorGridWindow_XB* NewColorGridWindow_XB(UInt32 columns, UInt32 rows, UInt32, const RGBColor& color, NSPoint point)
{
    auto* window = new ColorGridWindow_XB();
    auto* grid = new ColorGridControl_XB(NSMakeRect(0, 0, 300, 200));
    grid->setP_numCols(columns);
    grid->setP_numRows(rows);
    grid->setP_color(kq_colorFromRGBColor(color));
    window->setP_colorGrid(grid);
    grid->release();
    window->f_positionAtPoint(point);
    return window;
}

// ---- The well ----

ColourPicker_XB::ColourPicker_XB(NSRect frame) : NSColorWell(frame) {}

void ColourPicker_XB::takeColorOfGrid(const ColorGridControl_XB* grid)
{
    if (!grid || !grid->p_color())
        return;
    setColor(grid->p_color());
    kq_propagateValue_forBinding(this, color(), NSValueBinding);
}

void ColourPicker_XB::mouseDown(const NSEvent* event)
{
    if (!isEnabled()) {
        NSColorWell::mouseDown(event);
        return;
    }
    NSWindow* own = window();
    if (!own)
        return;
    const CFRef<ColourPicker_XB*> keep = CFRef<ColourPicker_XB*>::retain(this);
    const NSPoint corner = own->convertBaseToScreen(convertPoint_toView(NSMakePoint(0, 0), nullptr));
    const auto picker = CFRef<ColorGridWindow_XB*>::adopt(NewColorGridWindow_XB(30, 20, 10, kq_RGBColor(color()), corner));
    picker->setReleasedWhenClosed(false);
    ColorGridControl_XB* grid = picker->p_colorGrid();
    grid->setP_color(color());
    grid->setP_allowsTransparentColor(m_allowsTransparentColor);
    picker->f_beginMouseDownLoop();
    while (NSWindow::isLive(own)) {
        const CFRef<NSEvent*> next = platform::nextEventMatchingMask(own, kPressMask, kWaitForever);
        if (!next)
            break;
        if (picker->f_updateInsideMouseDownLoop())
            takeColorOfGrid(grid);
        if (next->type() == NSEventTypeLeftMouseUp)
            break;
    }
    picker->f_endMouseDownLoop();
    takeColorOfGrid(grid);
    picker->close();
    if (target() && action())
        target()->tryToPerform_with(action(), this);
}

NSColor* ColourPicker_XB::defaultPlaceholderForMarker_withBinding(CFTypeRef marker, CFStringRef binding)
{
    if (!binding || !CFEqual(binding, NSValueBinding) || !NSIsControllerMarker(marker))
        return nullptr;
    return NSColor::colorWithDeviceWhite_alpha(kControlGrey, 1);
}

const NSKeyValueKeys& ColourPicker_XB::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        const auto get = [](const NSObject& object) {
            return CFRef<CFTypeRef>::retain(dynamic_cast<const ColourPicker_XB&>(object).color());
        };
        const auto set = [](NSObject& object, CFTypeRef value) {
            auto& well = dynamic_cast<ColourPicker_XB&>(object);
            if (NSColor* placeholder = defaultPlaceholderForMarker_withBinding(value, NSValueBinding)) {
                well.setColor(placeholder);
                return true;
            }
            NSColor* color = nullptr;
            if (!platform::kvc::unbox(value, color) || !color)
                return false;
            well.setColor(color);
            return true;
        };
        table.add("value", get, set);
        table.add("color", get, set);
        return table;
    }();
    return keys;
}
