// The button area's pasteboard traffic: copy, cut, paste and select all, the move and copy drags
// of buttons, and the view as the destination of drops of buttons and images.
#include "codewindow/code_area_control.h"
#include "codewindow/flipped_image.h"

#include "codewindow/code_button_drag_info.h"
#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/rectangles.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/event.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "ui/image_utilities.h"

#include <cmath>

const CFStringRef TEMP_VAR_MOVE_DRAGGED_BUTTONS = CFSTR("TEMP_VAR_MOVE_DRAGGED_BUTTONS");
const CFStringRef TEMP_VAR_MOVE_DRAG_START_POINT = CFSTR("TEMP_VAR_MOVE_DRAG_START_POINT");
const CFStringRef TEMP_VAR_MOVE_DRAG_ORIGINAL_BUTTON_FRAMES = CFSTR("TEMP_VAR_MOVE_DRAG_ORIGINAL_BUTTON_FRAMES");

namespace {

using core::cocoa::assertionFailed;

CWButton* buttonAt(CFArrayRef buttons, std::size_t index)
{
    return static_cast<CWButton*>(const_cast<NSObject*>(static_cast<const NSObject*>(buttons->values()[index])));
}

CFRef<CFArrayRef> arrayOf(std::vector<const void*> objects)
{
    return CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, objects.data(), static_cast<CFIndex>(objects.size()), &kCFTypeArrayCallBacks));
}

template <class Cell>
CFRef<CFArrayRef> objectsOfCells(const std::vector<Cell*>& cells)
{
    std::vector<const void*> objects;
    for (const Cell* cell : cells)
        objects.push_back(cell->objectValue());
    return arrayOf(objects);
}

// The event's location in screen coordinates (the window's when it has none).
NSPoint screenLocationOf(const NSEvent* event)
{
    NSPoint point = event->locationInWindow();
    if (const NSWindow* window = event->window()) {
        const NSRect content = window->contentRectForFrameRect(window->frame());
        point.x += content.origin.x;
        point.y += content.origin.y;
    }
    return point;
}

// Runs the edit as one undo step of the document (nested in a step already open).
template <class Edit>
void asOneUndoStep(NSUndoManager* manager, Edit edit)
{
    if (manager)
        manager->beginUndoGrouping();
    edit();
    if (manager)
        manager->endUndoGrouping();
}

}  // namespace

// Edit actions.

void CodeAreaControl_XB::copy(NSObject*)
{
    const auto buttons = objectsOfCells(prv_selectedButtonCellsInOrder());
    prv_copyButtons_toPasteboard_mouseLocation(buttons.get(), NSPasteboard::generalPasteboard(), NSPoint{});
}

void CodeAreaControl_XB::cut(NSObject* sender)
{
    asOneUndoStep(prv_undoManager(), [this, sender] {
        copy(sender);
        prv_removeSelectedObjectsViaBindings();
    });
}

void CodeAreaControl_XB::paste(NSObject*)
{
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    if (CFRef<CodeButtonDragInfo_XB*> info = CodeButtonDragInfo_XB::f_codeButtonDragInfoFromPasteboard(pasteboard)) {
        prv_addDragInfoContentToSelf_dragOperation(info.get(), nullptr);
        return;
    }
    if (CFRef<CGImageRef> image = kq_imageFromPasteboard(pasteboard)) {
        const NSScrollView* scrollView = NSView_enclosingScrollView(this);
        const NSRect visible = scrollView ? scrollView->documentVisibleRect() : bounds();
        prv_addButtonWithImage_centeredAtPoint(image.get(), q_RECT__Get_Centre(visible));
        return;
    }
    NSBeep();
}

void CodeAreaControl_XB::selectAll(NSObject*)
{
    for (CodeAreaControlCell_XB* cell : prv_allCells())
        cell->setHighlighted(true);
    prv_propagateSelectionForAllObjects();
}

bool CodeAreaControl_XB::validateMenuItem(const NSMenuItem* item) const
{
    return item && prv_validateAction(item->action());
}

bool CodeAreaControl_XB::prv_validateAction(CFStringRef action) const
{
    const std::string name = CFStringToUTF8(action);
    if (name == "cut:" || name == "copy:")
        return prv_anyButtonIsSelected();
    if (name == "paste:")
        return prv_pasteboardHasValidData(NSPasteboard::generalPasteboard());
    return true;
}

// Pasteboards.

bool CodeAreaControl_XB::prv_pasteboardHasValidData(const NSPasteboard* pasteboard) const
{
    return CodeButtonDragInfo_XB::f_codeButtonDragInfoFromPasteboard(pasteboard) || kq_imageFromPasteboard(pasteboard);
}

void CodeAreaControl_XB::prv_copyButtons_toPasteboard_mouseLocation(CFArrayRef buttons, NSPasteboard* pasteboard,
                                                                     NSPoint location) const
{
    const auto links = objectsOfCells(prv_linkCellsBetweenButtons(buttons));
    const auto info = CFRef<CodeButtonDragInfo_XB*>::adopt(CodeButtonDragInfo_XB::init());
    info->setP_dragStartPoint(location);
    info->setP_codeButtons(buttons);
    info->setP_codeButtonLinks(links.get());
    info->setP_source(this);
    const void* type = CodeButtonDragInfoPasteboardType_XB;
    pasteboard->declareTypes_owner(arrayOf({type}).get(), nullptr);
    info->f_writeToPasteboard(pasteboard);
}

std::vector<CodeButtonCell_XB*> CodeAreaControl_XB::prv_selectedButtonCellsInOrder() const
{
    std::vector<CodeButtonCell_XB*> cells;
    NSArrayController* controller = prv_boundArrayControllerForObjectClass("CWButton");
    CFArrayRef arranged = controller ? controller->arrangedObjects() : nullptr;
    for (std::size_t i = 0; arranged && i < arranged->values().size(); ++i) {
        auto* cell = dynamic_cast<CodeButtonCell_XB*>(prv_cellForObject(buttonAt(arranged, i)));
        if (cell && cell->isHighlighted())
            cells.push_back(cell);
    }
    return cells;
}

std::vector<CodeButtonCell_XB*> CodeAreaControl_XB::prv_proposedButtonCellsToBeDraggedForClickedCell(
    CodeButtonCell_XB* cell) const
{
    if (!cell) {
        assertionFailed("clickedCell");
        return {};
    }
    return cell->isHighlighted() ? prv_selectedButtonCellsInOrder() : std::vector<CodeButtonCell_XB*>{cell};
}

CFArrayRef CodeAreaControl_XB::prv_draggedTypes()
{
    static const CFArrayRef types = [] {
        CFMutableArrayRef list = CFArrayCreateMutableCopy(nullptr, 0, NSImage_imagePasteboardTypes());
        CFArrayAppendValue(list, NSFilenamesPboardType);
        CFArrayAppendValue(list, CodeButtonDragInfoPasteboardType_XB);
        return list;
    }();
    return types;
}

// Dragging out.

void CodeAreaControl_XB::prv_doDragAndDropForMouseDownEvent_clickedCell(const NSEvent* event,
                                                                        CodeAreaControlCell_XB* cell)
{
    auto* buttonCell = dynamic_cast<CodeButtonCell_XB*>(cell);
    if (!event || !buttonCell)
        return;
    const auto* stored = static_cast<const NSEvent*>(static_cast<const NSObject*>(tempVar(TEMP_VAR_LAST_MOUSE_DOWN_XB)));
    const NSEvent* mouseDown = stored ? stored : event;
    if (mouseDown->modifierFlags() & NSEventModifierFlagOption) {
        doCopyDragForMouseDownEvent_clickedCell(mouseDown, buttonCell);
        return;
    }
    doMoveDragForMouseDownEvent_clickedCell(mouseDown, buttonCell);
    prv_moveButtonsMouseDragged_context(event, nullptr);
}

void CodeAreaControl_XB::doMoveDragForMouseDownEvent_clickedCell(const NSEvent* event, CodeButtonCell_XB* cell)
{
    std::vector<CodeButtonCell_XB*> cells = prv_proposedButtonCellsToBeDraggedForClickedCell(cell);
    std::erase_if(cells, [](CodeButtonCell_XB* proposed) {
        const bool locked = proposed->codeButton()->p_frameIsLocked();
        if (locked)
            proposed->setP_displayLock(true);
        return locked;
    });
    const auto start = CFRef<CFDictionaryRef>::adopt(CGPointCreateDictionaryRepresentation(screenLocationOf(event)));
    std::vector<CFRef<CFDictionaryRef>> frames;
    std::vector<const void*> frameValues;
    for (const CodeButtonCell_XB* moved : cells) {
        frames.push_back(CFRef<CFDictionaryRef>::adopt(CGRectCreateDictionaryRepresentation(moved->codeButton()->p_frame())));
        frameValues.push_back(frames.back().get());
    }
    setTempVar(TEMP_VAR_MOVE_DRAGGED_BUTTONS, objectsOfCells(cells).get());
    setTempVar(TEMP_VAR_MOVE_DRAG_START_POINT, start.get());
    setTempVar(TEMP_VAR_MOVE_DRAG_ORIGINAL_BUTTON_FRAMES, arrayOf(frameValues).get());
    prv_runModalDragLoop_mouseDown_context(CFSTR("moveButtons"), event, nullptr);
}

void CodeAreaControl_XB::prv_moveButtonsMouseUp_context(const NSEvent*, CFMutableDictionaryRef)
{
    setTempVar(TEMP_VAR_MOVE_DRAGGED_BUTTONS, nullptr);
    setTempVar(TEMP_VAR_MOVE_DRAG_START_POINT, nullptr);
    setTempVar(TEMP_VAR_MOVE_DRAG_ORIGINAL_BUTTON_FRAMES, nullptr);
    for (CodeButtonCell_XB* cell : prv_allCellsOfClass<CodeButtonCell_XB>())
        cell->setP_displayLock(false);
}

void CodeAreaControl_XB::prv_moveButtonsMouseDragged_context(const NSEvent* event, CFMutableDictionaryRef)
{
    const auto* buttons = static_cast<CFArrayRef>(tempVar(TEMP_VAR_MOVE_DRAGGED_BUTTONS));
    const auto* frames = static_cast<CFArrayRef>(tempVar(TEMP_VAR_MOVE_DRAG_ORIGINAL_BUTTON_FRAMES));
    NSPoint start;
    if (!event || !buttons || !frames ||
        !CGPointMakeWithDictionaryRepresentation(static_cast<CFDictionaryRef>(tempVar(TEMP_VAR_MOVE_DRAG_START_POINT)),
                                                 &start))
        return;
    prv_beforeBulkButtonFrameUpdate();
    const NSPoint location = screenLocationOf(event);
    const CGFloat dx = std::round(location.x - start.x);
    const CGFloat dy = std::round(start.y - location.y);
    for (std::size_t i = 0; i < buttons->values().size() && i < frames->values().size(); ++i) {
        CWButton* button = buttonAt(buttons, i);
        NSRect frame;
        if (button->p_frameIsLocked() ||
            !CGRectMakeWithDictionaryRepresentation(static_cast<CFDictionaryRef>(frames->values()[i]), &frame))
            continue;
        frame = CGRectIntegral(CGRectOffset(frame, dx, dy));
        frame.origin.x = std::max<CGFloat>(frame.origin.x, 0);
        frame.origin.y = std::max<CGFloat>(frame.origin.y, 0);
        button->setP_frame(frame);
    }
    prv_afterBulkButtonFrameUpdate(true);
}

void CodeAreaControl_XB::doCopyDragForMouseDownEvent_clickedCell(const NSEvent* event, CodeButtonCell_XB* cell)
{
    const std::vector<CodeButtonCell_XB*> cells = prv_proposedButtonCellsToBeDraggedForClickedCell(cell);
    const auto buttons = objectsOfCells(cells);
    const DragImage dragImage = prv_dragImageForButtonCells_andLinkCells(cells, prv_linkCellsBetweenButtons(buttons.get()));
    const NSRect aligned = dragImage.image ? dragImage.alignmentRect : NSZeroRect;
    NSPasteboard* pasteboard = NSPasteboard::pasteboardWithName(NSDragPboard);
    prv_copyButtons_toPasteboard_mouseLocation(buttons.get(), pasteboard,
                                               convertPoint_fromView(event->locationInWindow(), nullptr));

    prv_setNeedsDisplayInResizeHandles();
    setTempVar(TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB, kCFBooleanTrue);
    setTempVar(TEMP_VAR_IS_DRAGGING_BUTTONS_XB, kCFBooleanTrue);
    NSCursor::closedHandCursor()->set();
    NSDragRequest request;
    request.view = this;
    request.image = dragImage.image.get();
    request.imageLocation = NSMakePoint(aligned.origin.x, aligned.origin.y + aligned.size.height);
    request.event = event;
    request.pasteboard = pasteboard;
    request.source = this;
    request.slideBack = !cells.empty();
    NSView_dragImage(request);

    cursorUpdate(event);
    setTempVar(TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB, nullptr);
    setTempVar(TEMP_VAR_IS_DRAGGING_BUTTONS_XB, nullptr);
    prv_setFrameInScrollViewIfNeeded();
    prv_setNeedsDisplayInResizeHandles();
    for (CodeButtonCell_XB* buttonCell : prv_allCellsOfClass<CodeButtonCell_XB>())
        buttonCell->setP_isHidden(false);
}

CodeAreaControl_XB::DragImage CodeAreaControl_XB::prv_dragImageForButtonCells_andLinkCells(
    const std::vector<CodeButtonCell_XB*>& buttonCells, const std::vector<CodeButtonLinkCell_XB*>& linkCells)
{
    if (buttonCells.empty())
        return {CFRef<CGImageRef>::adopt(CWDrawFlippedImage(NSMakeSize(1, 1), [](CGContextRef) {})), NSZeroRect};
    NSRect united = NSZeroRect;
    for (const CodeButtonCell_XB* cell : buttonCells)
        united = NSUnionRect(united, cell->p_drawingRect());
    const auto cells = CFRef<CGImageRef>::adopt(CWDrawFlippedImage(united.size, [&](CGContextRef context) {
        CGContextTranslateCTM(context, -united.origin.x, -united.origin.y);
        for (CodeButtonLinkCell_XB* cell : linkCells)
            cell->drawWithFrame_inView(NSZeroRect, this);
        for (CodeButtonCell_XB* cell : buttonCells)
            cell->drawWithFrame_inView(NSZeroRect, this);
    }));
    auto image = CFRef<CGImageRef>::adopt(cells ? q_IMAGE_transparent_image_from_image(cells.get(), 0.8) : nullptr);
    if (!image)
        return {};
    return {std::move(image), united};
}

NSDragOperation CodeAreaControl_XB::draggingSourceOperationMaskForLocal(bool) const
{
    return NSDragOperationCopy;
}

// Dropping in.

NSDragOperation CodeAreaControl_XB::draggingEntered(const NSDraggingInfo& drag)
{
    return prv_pasteboardHasValidData(drag.draggingPasteboard()) ? draggingUpdated(drag) : NSDragOperationNone;
}

NSDragOperation CodeAreaControl_XB::draggingUpdated(const NSDraggingInfo& drag)
{
    return drag.draggingSourceOperationMask() & NSDragOperationCopy;
}

bool CodeAreaControl_XB::prepareForDragOperation(const NSDraggingInfo&)
{
    return true;
}

bool CodeAreaControl_XB::performDragOperation(const NSDraggingInfo& drag)
{
    NSPasteboard* pasteboard = drag.draggingPasteboard();
    if (CFRef<CodeButtonDragInfo_XB*> info = CodeButtonDragInfo_XB::f_codeButtonDragInfoFromPasteboard(pasteboard)) {
        prv_addDragInfoContentToSelf_dragOperation(info.get(), &drag);
        return true;
    }
    if (CFRef<CGImageRef> image = kq_imageFromPasteboard(pasteboard))
        return prv_addButtonWithImage_centeredAtPoint(image.get(), convertPoint_fromView(drag.draggingLocation(), nullptr));
    return false;
}

NSSize CodeAreaControl_XB::prv_mouseDifferenceForDragOperation_codeButtonDragInfo(const NSDraggingInfo* drag,
                                                                                  const CodeButtonDragInfo_XB* info) const
{
    if (!drag || !info)
        return NSSize{};
    const NSPoint location = convertPoint_fromView(drag->draggingLocation(), nullptr);
    const NSPoint start = info->p_dragStartPoint();
    return NSMakeSize(std::round(location.x - start.x), std::round(location.y - start.y));
}

void CodeAreaControl_XB::prv_addDragInfoContentToSelf_dragOperation(CodeButtonDragInfo_XB* info, const NSDraggingInfo* drag)
{
    NSSize difference = prv_mouseDifferenceForDragOperation_codeButtonDragInfo(drag, info);
    const bool fromSelf = info->p_source() == this;
    if (!drag && fromSelf && difference.width == 0 && difference.height == 0)
        difference = NSMakeSize(20, 20);
    const auto none = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayRef buttons = info->p_codeButtons() ? info->p_codeButtons() : none.get();
    for (std::size_t i = 0; i < buttons->values().size(); ++i) {
        CWButton* button = buttonAt(buttons, i);
        button->setP_frame(CGRectIntegral(CGRectOffset(button->p_frame(), difference.width, difference.height)));
        if (fromSelf)
            button->setP_hotkey(nullptr);
    }
    asOneUndoStep(prv_undoManager(), [&] {
        prv_addObjectsViaBindings(buttons);
        if (info->p_codeButtonLinks())
            prv_addObjectsViaBindings(info->p_codeButtonLinks());
    });
}

bool CodeAreaControl_XB::prv_addButtonWithImage_centeredAtPoint(CGImageRef image, NSPoint point)
{
    if (!image) {
        assertionFailed("image");
        return false;
    }
    const auto width = CGFloat(CGImageGetWidth(image));
    const auto height = CGFloat(CGImageGetHeight(image));
    const auto button = CFRef<CWButton*>::adopt(CWButton::init());
    button->setP_backgroundCGImage(image);
    button->setP_frame(NSMakeRect(std::round(point.x - width / 2), std::round(point.y - height / 2), width, height));
    const void* one = button.get();
    asOneUndoStep(prv_undoManager(), [&] { prv_addObjectsViaBindings(arrayOf({one}).get()); });
    return true;
}
