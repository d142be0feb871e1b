// Resizing the selected buttons of the button area as one block by the eight handles on the
// rectangle that encloses them.
//
// The drag keeps the rectangle at mouse-down and the buttons' frames at mouse-down, and maps every
// step from those, so rounding never accumulates. Undo registration is off during the drag; at
// mouse-up the frames go back to where they started and the final frames are set again with
// registration on, so that the whole drag is one undo step.
#include "codewindow/code_area_control.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/event.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/number.h"
#include "core/logging.h"

#include <algorithm>
#include <string>
#include <utility>

const CFStringRef CONTEXT_EDGES_TO_RESIZE_XB = CFSTR("CONTEXT_EDGES_TO_RESIZE_XB");
const CFStringRef CONTEXT_ORIGINAL_ENCLOSING_RECT_XB = CFSTR("CONTEXT_ORIGINAL_ENCLOSING_RECT_XB");
const CFStringRef CONTEXT_KEEP_ASPECT_DURING_RESIZE_XB = CFSTR("CONTEXT_KEEP_ASPECT_DURING_RESIZE_XB");
const CFStringRef CONTEXT_LAST_MOUSE_DRAGGED_EVENT_XB = CFSTR("CONTEXT_LAST_MOUSE_DRAGGED_EVENT_XB");
const CFStringRef TEMP_VAR_REMEMBERED_BUTTON_FRAMES_XB = CFSTR("TEMP_VAR_REMEMBERED_BUTTON_FRAMES_XB");

namespace {

using core::cocoa::assertionFailed;

constexpr CGFloat kHandleSide = 7.5;
constexpr CGFloat kSmallestButtonSide = 2;

CWButton* buttonAt(CFArrayRef buttons, std::size_t index)
{
    return static_cast<CWButton*>(const_cast<NSObject*>(static_cast<const NSObject*>(buttons->values()[index])));
}

bool isXEdge(NSRectEdge edge) { return edge == NSMinXEdge || edge == NSMaxXEdge; }

// Whether the inner rectangle has area and lies wholly inside the outer one.
bool containsRect(NSRect outer, NSRect inner)
{
    return !CGRectIsEmpty(inner) && inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

// "(1, 2)" for logging a list of edges.
CFRef<CFStringRef> describeEdges(const std::vector<NSRectEdge>& edges)
{
    std::string text = "(";
    for (std::size_t i = 0; i < edges.size(); ++i)
        text += (i ? ", " : "") + std::to_string(edges[i]);
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text + ")"));
}

// Context values: rectangles as dictionaries, edges as an array of numbers.
void setRect(CFMutableDictionaryRef context, CFStringRef key, NSRect rect)
{
    CFDictionarySetValue(context, key, CFRef<CFDictionaryRef>::adopt(CGRectCreateDictionaryRepresentation(rect)).get());
}

bool getRect(CFDictionaryRef dictionary, const void* key, NSRect& rect)
{
    const auto* value = dynamic_cast<const NSDictionary*>(static_cast<const NSObject*>(CFDictionaryGetValue(dictionary, key)));
    return value && CGRectMakeWithDictionaryRepresentation(value, &rect);
}

void setEdges(CFMutableDictionaryRef context, const std::vector<NSRectEdge>& edges)
{
    const auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (NSRectEdge edge : edges)
        CFArrayAppendValue(array.get(), NSNumber::numberWithInteger(edge));
    CFDictionarySetValue(context, CONTEXT_EDGES_TO_RESIZE_XB, array.get());
}

bool getEdges(CFDictionaryRef context, std::vector<NSRectEdge>& edges)
{
    const auto* array = dynamic_cast<const NSArray*>(static_cast<const NSObject*>(CFDictionaryGetValue(context, CONTEXT_EDGES_TO_RESIZE_XB)));
    if (!array)
        return false;
    edges.clear();
    for (const void* value : array->values())
        if (const auto* number = dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(value)))
            edges.push_back(static_cast<NSRectEdge>(number->longLongValue()));
    return true;
}

// A cursor drawn from the application's artwork of that name, hot spot in its middle; the arrow
// when the artwork is missing.
NSCursor* imageCursor(CFStringRef name)
{
    const NSImage* image = NSImage::imageNamed(name);
    if (!image)
        return NSCursor::arrowCursor();
    return new NSCursor(image, NSMakePoint(8, 8));
}

}  // namespace

// Geometry and hit-testing.

NSRect CodeAreaControl_XB::prv_rectEnclosingSelectedButtons() const
{
    NSRect enclosing = NSZeroRect;
    const CFRef<CFArrayRef> buttons = prv_selectedObjectsOfClass<CWButton>();
    for (std::size_t i = 0; i < buttons->values().size(); ++i)
        enclosing = NSUnionRect(enclosing, buttonAt(buttons.get(), i)->p_frame());
    return enclosing;
}

std::vector<NSPoint> CodeAreaControl_XB::prv_resizeHandlePointsOnRect(NSRect r)
{
    const CGFloat minX = r.origin.x, midX = r.origin.x + r.size.width / 2, maxX = r.origin.x + r.size.width;
    const CGFloat minY = r.origin.y, midY = r.origin.y + r.size.height / 2, maxY = r.origin.y + r.size.height;
    return {{minX, minY}, {midX, minY}, {maxX, minY}, {minX, midY},
            {maxX, midY}, {minX, maxY}, {midX, maxY}, {maxX, maxY}};
}

NSRect CodeAreaControl_XB::prv_resizeHandleRectAtPoint(NSPoint centre)
{
    return NSMakeRect(centre.x - kHandleSide / 2, centre.y - kHandleSide / 2, kHandleSide, kHandleSide);
}

std::vector<NSRect> CodeAreaControl_XB::prv_resizeHandleRects() const
{
    const NSRect enclosing = prv_rectEnclosingSelectedButtons();
    if (m_isCoding || enclosing == NSZeroRect)
        return {};
    std::vector<NSRect> squares;
    for (NSPoint centre : prv_resizeHandlePointsOnRect(enclosing))
        squares.push_back(prv_resizeHandleRectAtPoint(centre));
    return squares;
}

NSUInteger CodeAreaControl_XB::prv_resizeHandleAtPoint(NSPoint point) const
{
    const std::vector<NSRect> squares = prv_resizeHandleRects();
    const auto found = std::find_if(squares.begin(), squares.end(), [point](NSRect square) {
        return NSPointInRect(point, square);
    });
    return found == squares.end() ? NSNotFound : static_cast<NSUInteger>(found - squares.begin());
}

NSCursor* CodeAreaControl_XB::prv_cursorForResizeHandle(NSInteger handle)
{
    static NSCursor* const topLeft = imageCursor(CFSTR("ResizeDiagonalTopLeft_XB"));
    static NSCursor* const topRight = imageCursor(CFSTR("ResizeDiagonalTopRight_XB"));
    switch (handle) {
    case ResizeHandle_TopLeft_XB:
    case ResizeHandle_BottomRight_XB:
        return topLeft;
    case ResizeHandle_TopRight_XB:
    case ResizeHandle_BottomLeft_XB:
        return topRight;
    case ResizeHandle_Top_XB:
    case ResizeHandle_Bottom_XB:
        return NSCursor::resizeUpDownCursor();
    case ResizeHandle_Left_XB:
    case ResizeHandle_Right_XB:
        return NSCursor::resizeLeftRightCursor();
    default:
        XBLogWarning("%i is not a valid ResizeHandle_XB", static_cast<int>(handle));
        return nullptr;
    }
}

std::vector<NSRectEdge> CodeAreaControl_XB::prv_resizeEdgesForHandle(NSInteger handle)
{
    switch (handle) {
    case ResizeHandle_TopLeft_XB: return {NSMinYEdge, NSMinXEdge};
    case ResizeHandle_Top_XB: return {NSMinYEdge};
    case ResizeHandle_TopRight_XB: return {NSMinYEdge, NSMaxXEdge};
    case ResizeHandle_Left_XB: return {NSMinXEdge};
    case ResizeHandle_Right_XB: return {NSMaxXEdge};
    case ResizeHandle_BottomLeft_XB: return {NSMaxYEdge, NSMinXEdge};
    case ResizeHandle_Bottom_XB: return {NSMaxYEdge};
    case ResizeHandle_BottomRight_XB: return {NSMaxYEdge, NSMaxXEdge};
    default:
        XBLogError("%i is not a valid ResizeHandle_XB", static_cast<int>(handle));
        return {};
    }
}

// Drawing.

void CodeAreaControl_XB::prv_drawResizeHandles() const
{
    if (tempVar(TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB))
        return;
    for (const NSRect& square : prv_resizeHandleRects())
        prv_drawResizeHandleInRect(square);
}

// A blue ball: lighter at the top on screen, outlined in black.
void CodeAreaControl_XB::prv_drawResizeHandleInRect(NSRect square)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef cg = graphics ? graphics->CGContext() : nullptr;
    if (!cg)
        return;
    const CGFloat colours[] = {0, 0.5, 1, 1, 0.5, 0.75, 1, 1};
    CGGradientRef gradient = CGGradientCreateWithColorComponents(colours, nullptr, 2);
    const CGFloat midX = square.origin.x + square.size.width / 2;
    // 270 degrees: from the largest y towards the smallest.
    const NSPoint start{midX, square.origin.y + square.size.height};
    const NSPoint end{midX, square.origin.y};
    CGContextSaveGState(cg);
    CGContextBeginPath(cg);
    CGContextAddEllipseInRect(cg, square);
    CGContextClip(cg);
    CGContextDrawLinearGradient(cg, gradient, start, end, 0);
    CGContextRestoreGState(cg);
    CGGradientRelease(gradient);
    CGContextSaveGState(cg);
    CGContextSetRGBStrokeColor(cg, 0, 0, 0, 1);
    CGContextSetLineWidth(cg, 0.6);
    CGContextBeginPath(cg);
    CGContextAddEllipseInRect(cg, square);
    CGContextStrokePath(cg);
    CGContextRestoreGState(cg);
}

void CodeAreaControl_XB::prv_setNeedsDisplayInResizeHandles()
{
    for (const NSRect& square : prv_resizeHandleRects())
        setNeedsDisplayInRect(NSInsetRect(square, -1, -1));
}

// The drag.

void CodeAreaControl_XB::prv_doResizeForHandle_mouseDownEvent(NSUInteger handle, const NSEvent* event)
{
    const auto context = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    setEdges(context.get(), prv_resizeEdgesForHandle(static_cast<NSInteger>(handle)));
    const std::vector<CodeButtonCell_XB*> cells = prv_selectedCellsOfClass<CodeButtonCell_XB>();
    prv_setDisplaysLock_forButtonCellsIfLocked(true, cells);
    // The gesture runs on after this call; its mouse-up hides the locks again.
    prv_runModalDragLoop_mouseDown_context(CFSTR("resizeButtons"), event, context.get());
    if (!prv_isRunningDragLoop())
        prv_setDisplaysLock_forButtonCellsIfLocked(false, cells);
}

bool CodeAreaControl_XB::prv_resizeButtonsMouseDown_context(const NSEvent* event, CFMutableDictionaryRef context)
{
    if (!context || !CFDictionaryContainsKey(context, CONTEXT_EDGES_TO_RESIZE_XB)) {
        assertionFailed("[context objectForKey:CONTEXT_EDGES_TO_RESIZE_XB]");
        return false;
    }
    const NSRect enclosing = prv_rectEnclosingSelectedButtons();
    if (enclosing == NSZeroRect) {
        assertionFailed("!NSEqualRects(enclosingRect, NSZeroRect)");
        return false;
    }
    if (NSUndoManager* undo = prv_undoManager())
        undo->disableUndoRegistration();
    setRect(context, CONTEXT_ORIGINAL_ENCLOSING_RECT_XB, enclosing);
    prv_setNeedsDisplayInResizeHandles();
    setTempVar(TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB, kCFBooleanTrue);
    setTempVar(TEMP_VAR_IS_DRAGGING_BUTTONS_XB, kCFBooleanTrue);
    prv_rememberFramesOfButtons(prv_selectedObjectsOfClass<CWButton>().get());
    prv_resizeButtonsFlagsChanged_context(event, context);
    return true;
}

void CodeAreaControl_XB::prv_resizeButtonsFlagsChanged_context(const NSEvent* event, CFMutableDictionaryRef context)
{
    const bool shift = event && (event->modifierFlags() & NSEventModifierFlagShift);
    const bool keepAspect = prv_defaultShouldKeepAspectDuringCurrentResize() != shift;
    CFDictionarySetValue(context, CONTEXT_KEEP_ASPECT_DURING_RESIZE_XB, keepAspect ? kCFBooleanTrue : kCFBooleanFalse);
    if (const void* last = CFDictionaryGetValue(context, CONTEXT_LAST_MOUSE_DRAGGED_EVENT_XB))
        prv_resizeButtonsMouseDragged_context(static_cast<const NSEvent*>(static_cast<const NSObject*>(last)), context);
}

void CodeAreaControl_XB::prv_resizeButtonsMouseDragged_context(const NSEvent* event, CFMutableDictionaryRef context)
{
    NSRect original{};
    std::vector<NSRectEdge> edges;
    if (!getRect(context, CONTEXT_ORIGINAL_ENCLOSING_RECT_XB, original) || !getEdges(context, edges)) {
        assertionFailed("originalRect && edges");
        return;
    }
    const NSPoint point = convertPoint_fromView(event->locationInWindow(), nullptr);
    const bool keepAspect = platform::kvc::isTrue(CFDictionaryGetValue(context, CONTEXT_KEEP_ASPECT_DURING_RESIZE_XB));
    const NSRect resized = prv_resizeEdges_ofRect_toPoint_keepAspectRatio(edges, original, point, keepAspect);
    prv_setNeedsDisplayInResizeHandles();
    prv_resizeSelectedButtonsFromEnclosingRect_toNewEnclosingRect(original, resized);
    if (tempVar(TEMP_VAR_IS_DRAGGING_BUTTONS_XB))
        prv_refitDuringResize(context);
    prv_setNeedsDisplayInResizeHandles();
    CFDictionarySetValue(context, CONTEXT_LAST_MOUSE_DRAGGED_EVENT_XB, event);
}

// A selection pulled above or left of the origin makes the re-fit shift every button, and scroll
// by as much, so that nothing moves on screen. The starting rectangle and the remembered frames
// follow that shift, so the next step maps from where the buttons now are and the pointer's new
// view coordinates still match. The shift is not an undo step of its own: the drag's one undo
// step returns the buttons to their shifted starting frames, keeping the layout as a whole.
void CodeAreaControl_XB::prv_refitDuringResize(CFMutableDictionaryRef context)
{
    const CFRef<CFArrayRef> buttons = prv_allObjectsOfClass<CWButton>();
    if (buttons->values().empty())
        return;
    const NSPoint before = buttonAt(buttons.get(), 0)->p_frame().origin;
    setTempVar(TEMP_VAR_IS_DRAGGING_BUTTONS_XB, nullptr);
    prv_setFrameInScrollViewIfNeeded();
    setTempVar(TEMP_VAR_IS_DRAGGING_BUTTONS_XB, kCFBooleanTrue);
    const NSPoint after = buttonAt(buttons.get(), 0)->p_frame().origin;
    const CGFloat dx = after.x - before.x, dy = after.y - before.y;
    if (dx == 0 && dy == 0)
        return;
    NSRect original{};
    if (getRect(context, CONTEXT_ORIGINAL_ENCLOSING_RECT_XB, original))
        setRect(context, CONTEXT_ORIGINAL_ENCLOSING_RECT_XB, NSOffsetRect(original, dx, dy));
    const auto* frames = static_cast<CFDictionaryRef>(tempVar(TEMP_VAR_REMEMBERED_BUTTON_FRAMES_XB));
    if (!frames)
        return;
    const auto shifted = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, nullptr, &kCFTypeDictionaryValueCallBacks));
    struct Shift {
        CFMutableDictionaryRef into;
        CGFloat dx, dy;
    } shift{shifted.get(), dx, dy};
    CFDictionaryApplyFunction(
        frames,
        [](const void* key, const void* value, void* info) {
            const auto& shift = *static_cast<Shift*>(info);
            NSRect frame{};
            if (CGRectMakeWithDictionaryRepresentation(static_cast<CFDictionaryRef>(value), &frame))
                CFDictionarySetValue(shift.into, key, CFRef<CFDictionaryRef>::adopt(CGRectCreateDictionaryRepresentation(
                                                          NSOffsetRect(frame, shift.dx, shift.dy))).get());
        },
        &shift);
    setTempVar(TEMP_VAR_REMEMBERED_BUTTON_FRAMES_XB, shifted.get());
}

// The release is a last drag step like the others, so a button squeezed below 2 points keeps its
// last frame of 2 points or more. The frames it leaves are then set again from the frames at
// mouse-down with undo registration on: the whole drag becomes one undo step.
void CodeAreaControl_XB::prv_resizeButtonsMouseUp_context(const NSEvent* event, CFMutableDictionaryRef context)
{
    prv_resizeButtonsMouseDragged_context(event, context);
    std::vector<std::pair<CWButton*, NSRect>> finalFrames;
    const CFRef<CFArrayRef> buttons = prv_selectedObjectsOfClass<CWButton>();
    for (std::size_t i = 0; i < buttons->values().size(); ++i)
        if (CWButton* button = buttonAt(buttons.get(), i); !button->p_frameIsLocked())
            finalFrames.emplace_back(button, button->p_frame());
    prv_resetButtonFramesToRememberedFrames();
    if (NSUndoManager* undo = prv_undoManager())
        undo->enableUndoRegistration();
    setTempVar(TEMP_VAR_IS_DRAGGING_BUTTONS_XB, nullptr);
    setTempVar(TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB, nullptr);
    prv_beforeBulkButtonFrameUpdate();
    for (const auto& [button, frame] : finalFrames)
        button->setP_frame(frame);
    prv_afterBulkButtonFrameUpdate(true);
    prv_forgetFramesOfButtons();
    prv_setDisplaysLock_forButtonCellsIfLocked(false, prv_selectedCellsOfClass<CodeButtonCell_XB>());
}

void CodeAreaControl_XB::prv_setDisplaysLock_forButtonCellsIfLocked(bool displays,
                                                                    const std::vector<CodeButtonCell_XB*>& cells)
{
    for (CodeButtonCell_XB* cell : cells)
        if (cell->codeButton() && cell->codeButton()->p_frameIsLocked())
            cell->setP_displayLock(displays);
}

// Arithmetic.

NSRect CodeAreaControl_XB::prv_resizeEdges_ofRect_toPoint_keepAspectRatio(const std::vector<NSRectEdge>& edges,
                                                                          NSRect rect, NSPoint point, bool keepAspect)
{
    if (edges.size() == 1)
        return prv_resizeSingleEdge_ofRect_toPoint_keepAspectRatio(edges.front(), rect, point, keepAspect);
    if (edges.size() == 2)
        return prv_resizeTwoEdges_ofRect_toPoint_keepAspectRatio(edges, rect, point, keepAspect);
    XBLogError("Don't know how to resize more than two edges at once: %@", describeEdges(edges).get());
    return rect;
}

NSRect CodeAreaControl_XB::prv_resizeSingleEdge_ofRect_toPoint_keepAspectRatio(NSRectEdge edge, NSRect rect,
                                                                               NSPoint point, bool keepAspect)
{
    NSRect resized = q_RECT_set_edge_to_location(rect, edge, isXEdge(edge) ? point.x : point.y);
    if (!keepAspect || rect.size.height == 0)
        return resized;
    const CGFloat aspect = rect.size.width / rect.size.height;
    if (isXEdge(edge)) {
        resized.size.height = resized.size.width / aspect;
        resized.origin.y -= (resized.size.height - rect.size.height) / 2;
    } else {
        resized.size.width = aspect * resized.size.height;
        resized.origin.x -= (resized.size.width - rect.size.width) / 2;
    }
    return resized;
}

NSRect CodeAreaControl_XB::prv_resizeTwoEdges_ofRect_toPoint_keepAspectRatio(const std::vector<NSRectEdge>& edges,
                                                                             NSRect rect, NSPoint point, bool keepAspect)
{
    q_RECT_corner corner{};
    if (!prv_convertEdges_toCorner(edges, corner)) {
        XBLogError("couldn't convert edges to a corner: %@", describeEdges(edges).get());
        return rect;
    }
    if (keepAspect)
        point = prv_closestPointTo_alongDiagonalOfRect_throughCorner(point, rect, corner);
    return q_RECT_set_corner_to_point(rect, corner, point);
}

bool CodeAreaControl_XB::prv_convertEdges_toCorner(const std::vector<NSRectEdge>& edges, q_RECT_corner& corner)
{
    if (edges.size() != 2) {
        assertionFailed("[edgeList count] == 2");
        return false;
    }
    if (isXEdge(edges[0]) == isXEdge(edges[1])) {
        assertionFailed("!e1IsXAxis != !e2IsXAxis");
        return false;
    }
    const NSRectEdge x = isXEdge(edges[0]) ? edges[0] : edges[1];
    const NSRectEdge y = isXEdge(edges[0]) ? edges[1] : edges[0];
    if (x == NSMinXEdge)
        corner = y == NSMinYEdge ? q_RECT_corner_MinXMinY : q_RECT_corner_MinXMaxY;
    else
        corner = y == NSMinYEdge ? q_RECT_corner_MaxXMinY : q_RECT_corner_MaxXMaxY;
    return true;
}

NSPoint CodeAreaControl_XB::prv_closestPointTo_alongDiagonalOfRect_throughCorner(NSPoint point, NSRect rect,
                                                                                q_RECT_corner corner)
{
    if (rect == NSZeroRect) {
        assertionFailed("!NSEqualRects(rect, NSZeroRect)");
        return point;
    }
    const CGFloat minX = rect.origin.x, maxX = rect.origin.x + rect.size.width;
    const CGFloat minY = rect.origin.y, maxY = rect.origin.y + rect.size.height;
    switch (corner) {
    case q_RECT_corner_MinXMinY:
    case q_RECT_corner_MaxXMaxY:
        return KQPointConstrainToLine(point, {minX, minY}, {maxX, maxY}, false);
    case q_RECT_corner_MinXMaxY:
    case q_RECT_corner_MaxXMinY:
        return KQPointConstrainToLine(point, {minX, maxY}, {maxX, minY}, false);
    default:
        XBLogError("%i is not a valid q_RECT_corner", static_cast<int>(corner));
        return point;
    }
}

void CodeAreaControl_XB::prv_resizeSelectedButtonsFromEnclosingRect_toNewEnclosingRect(NSRect oldRect, NSRect newRect)
{
    prv_beforeBulkButtonFrameUpdate();
    const CFRef<CFArrayRef> buttons = prv_selectedObjectsOfClass<CWButton>();
    for (std::size_t i = 0; i < buttons->values().size(); ++i) {
        CWButton* button = buttonAt(buttons.get(), i);
        if (button->p_frameIsLocked())
            continue;
        const NSRect mapped =
            prv_resizeFrame_fromOldEnclosingRect_toNewEnclosingRect(prv_recallFrameForButton(button), oldRect, newRect);
        if (mapped.size.width >= kSmallestButtonSide && mapped.size.height >= kSmallestButtonSide)
            button->setP_frame(CGRectIntegral(mapped));
    }
    prv_afterBulkButtonFrameUpdate(true);
}

NSRect CodeAreaControl_XB::prv_resizeFrame_fromOldEnclosingRect_toNewEnclosingRect(NSRect frame, NSRect oldRect,
                                                                                   NSRect newRect)
{
    if (!containsRect(oldRect, frame)) {
        assertionFailed("NSContainsRect(oldRect, frame)");
        return frame;
    }
    const CGFloat sx = newRect.size.width / oldRect.size.width;
    const CGFloat sy = newRect.size.height / oldRect.size.height;
    return CGRectStandardize(NSMakeRect((frame.origin.x - oldRect.origin.x) * sx + newRect.origin.x,
                                        (frame.origin.y - oldRect.origin.y) * sy + newRect.origin.y,
                                        frame.size.width * sx, frame.size.height * sy));
}

// Remembered frames.

void CodeAreaControl_XB::prv_rememberFramesOfButtons(CFArrayRef buttons)
{
    const auto frames = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, nullptr, &kCFTypeDictionaryValueCallBacks));
    for (std::size_t i = 0; buttons && i < buttons->values().size(); ++i) {
        const CWButton* button = buttonAt(buttons, i);
        CFDictionarySetValue(frames.get(), button,
                             CFRef<CFDictionaryRef>::adopt(CGRectCreateDictionaryRepresentation(button->p_frame())).get());
    }
    setTempVar(TEMP_VAR_REMEMBERED_BUTTON_FRAMES_XB, frames.get());
}

NSRect CodeAreaControl_XB::prv_recallFrameForButton(const CWButton* button) const
{
    const auto* frames = static_cast<CFDictionaryRef>(tempVar(TEMP_VAR_REMEMBERED_BUTTON_FRAMES_XB));
    if (!frames) {
        XBLogWarning("Didn't have any button frames remembered");
        return NSZeroRect;
    }
    NSRect frame{};
    if (!getRect(frames, button, frame)) {
        XBLogWarning("Never remembered frame of button: %@", button);
        return NSZeroRect;
    }
    return frame;
}

void CodeAreaControl_XB::prv_forgetFramesOfButtons() { setTempVar(TEMP_VAR_REMEMBERED_BUTTON_FRAMES_XB, nullptr); }

void CodeAreaControl_XB::prv_resetButtonFramesToRememberedFrames()
{
    const auto* frames = static_cast<CFDictionaryRef>(tempVar(TEMP_VAR_REMEMBERED_BUTTON_FRAMES_XB));
    if (!frames) {
        XBLogWarning("Didn't have any button frames remembered");
        return;
    }
    prv_beforeBulkButtonFrameUpdate();
    CFDictionaryApplyFunction(
        frames,
        [](const void* key, const void* value, void*) {
            NSRect frame{};
            const auto* rect = static_cast<CFDictionaryRef>(value);
            if (CGRectMakeWithDictionaryRepresentation(rect, &frame))
                static_cast<CWButton*>(const_cast<void*>(key))->setP_frame(frame);
        },
        nullptr);
    prv_afterBulkButtonFrameUpdate(true);
}
