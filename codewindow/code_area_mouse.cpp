// The button area with the mouse in editing mode: selecting by click and rubber band, moving a
// button's name, drawing new links, the drag gestures and their loop, and the button under the
// pointer. Clicks while coding are in code_area_coding.cpp; the routing is in code_area_keys.cpp.
#include "codewindow/code_area_control.h"

#include "core/cocoa_support.h"
#include "platform/appkit/services/class_name.h"
#include "platform/appkit/event.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

using core::cocoa::assertionFailed;

const CFStringRef CONTEXT_ORIGINAL_OFFSET_XB = CFSTR("CONTEXT_ORIGINAL_OFFSET_XB");
const CFStringRef CONTEXT_MOUSE_DOWN_POINT_XB = CFSTR("CONTEXT_MOUSE_DOWN_POINT_XB");
const CFStringRef CONTEXT_BUTTON_CELL_XB = CFSTR("CONTEXT_BUTTON_CELL_XB");

bool has(const NSEvent* event, NSEventModifierFlags flags) { return (event->modifierFlags() & flags) == flags; }

NSObject* objectOf(CFTypeRef value) { return const_cast<NSObject*>(static_cast<const NSObject*>(value)); }

void setPoint(CFMutableDictionaryRef dictionary, CFStringRef key, NSPoint point)
{
    CFDictionarySetValue(dictionary, key, CFRef<CFDictionaryRef>::adopt(CGPointCreateDictionaryRepresentation(point)).get());
}

bool getPoint(CFDictionaryRef dictionary, CFStringRef key, NSPoint& point)
{
    auto value = dictionary ? static_cast<CFDictionaryRef>(CFDictionaryGetValue(dictionary, key)) : nullptr;
    return value && CGPointMakeWithDictionaryRepresentation(value, &point);
}

CFRef<CFArrayRef> arrayOfOne(const void* object)
{
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &object, 1, &kCFTypeArrayCallBacks));
}

// The link type that the modifiers of a link drag choose.
CWLinkType linkTypeForModifiers(const NSEvent* event)
{
    if (has(event, NSEventModifierFlagOption))
        return CWLinkType_Activation;
    if (has(event, NSEventModifierFlagShift))
        return CWLinkType_Deactivation;
    return CWLinkType_Exclusive;
}

CodeButtonLinkCell_XB* linkCellBeingCreated(const CodeAreaControl_XB& view)
{
    return dynamic_cast<CodeButtonLinkCell_XB*>(objectOf(view.tempVar(TEMP_VAR_LINK_CELL_BEING_CREATED_XB)));
}

void setLinkHighlight(CodeAreaControl_XB& view, const CWButton* button, bool highlighted)
{
    if (auto* cell = button ? dynamic_cast<CodeButtonCell_XB*>(view.prv_cellForObject(button)) : nullptr)
        cell->setP_highlightedForLink(highlighted);
}

// Gives the button's name the offset, registering the undo that gives back the one it had.
void setTextOffsetUndoably(CodeAreaControl_XB& area, CWButton* button, CGPoint offset)
{
    const CGPoint old = button->p_textOffset();
    button->setP_textOffset(offset);
    if (NSUndoManager* manager = area.prv_undoManager())
        manager->registerUndoWithTarget_handler(
            &area, [self = CFRef<CodeAreaControl_XB*>::retain(&area), kept = CFRef<CWButton*>::retain(button), old] {
                setTextOffsetUndoably(*self, kept.get(), old);
            });
}

}  // namespace

// ---- Editing clicks ----

NSPoint CodeAreaControl_XB::prv_pointOfEvent(const NSEvent* event) const
{
    return convertPoint_fromView(event->locationInWindow(), nullptr);
}

void CodeAreaControl_XB::prv_editingLeftMouseDown(const NSEvent* event)
{
    const NSPoint point = prv_pointOfEvent(event);
    if (const NSUInteger handle = prv_resizeHandleAtPoint(point); handle != NSNotFound) {
        prv_doResizeForHandle_mouseDownEvent(handle, event);
        return;
    }
    if (has(event, NSEventModifierFlagShift)) {
        prv_runModalDragLoop_mouseDown_context(CFSTR("dragSelect"), event, nullptr);
        return;
    }
    if (has(event, NSEventModifierFlagOption | NSEventModifierFlagCommand)) {
        if (prv_buttonCellWithTextRectAtPoint(point)) {
            const auto context = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable(
                nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
            prv_runModalDragLoop_mouseDown_context(CFSTR("moveButtonName"), event, context.get());
        }
        return;
    }
    if (prv_cellAtPoint(point))
        prv_showInspectorForObjectClass_newWindowIfNeeded("CWButton", false);
}

void CodeAreaControl_XB::prv_editingLeftMouseDoubleClick(const NSEvent* event)
{
    if (CodeAreaControlCell_XB* cell = prv_cellAtPoint(prv_pointOfEvent(event)))
        prv_showInspectorForObjectClass_newWindowIfNeeded(platform::className(cell->objectValue()).c_str(), true);
}

void CodeAreaControl_XB::prv_editingLeftMouseDragged(const NSEvent* event)
{
    auto* mouseDown = static_cast<const NSEvent*>(objectOf(tempVar(TEMP_VAR_LAST_MOUSE_DOWN_XB)));
    CodeAreaControlCell_XB* cell = prv_cellAtPoint(prv_pointOfEvent(mouseDown ? mouseDown : event));
    if (!cell)
        prv_runModalDragLoop_mouseDown_context(CFSTR("dragSelect"), event, nullptr);
    else if (dynamic_cast<CodeButtonCell_XB*>(cell))
        prv_doDragAndDropForMouseDownEvent_clickedCell(event, cell);
}

void CodeAreaControl_XB::prv_editingLeftMouseUp(const NSEvent* event)
{
    if (tempVarIsTrue(TEMP_VAR_MOUSE_WAS_DRAGGED))
        return;
    auto* mouseDown = static_cast<const NSEvent*>(objectOf(tempVar(TEMP_VAR_LAST_MOUSE_DOWN_XB)));
    const NSEvent* click = mouseDown ? mouseDown : event;
    prv_changeSelectionOfHitCell_forMouseEvent(prv_cellAtPoint(prv_pointOfEvent(click)), click);
}

void CodeAreaControl_XB::prv_changeSelectionOfHitCell_forMouseEvent(CodeAreaControlCell_XB* cell, const NSEvent* event)
{
    if (!event) {
        assertionFailed("event");
        return;
    }
    prv_setNeedsDisplayInResizeHandles();
    if (!cell) {
        prv_deselectAllCells();
        prv_propagateSelectionForAllObjects();
        return;
    }
    if (has(event, NSEventModifierFlagShift))
        cell->setHighlighted(true);
    else if (has(event, NSEventModifierFlagCommand))
        cell->setHighlighted(!cell->isHighlighted());
    else if (!cell->isHighlighted())
        prv_selectSingleCell(cell);
    prv_propagateSelectionForObjectsOfClass(platform::className(cell->objectValue()).c_str());
    cursorUpdate(event);
}

void CodeAreaControl_XB::prv_editingRightMouseDragged(const NSEvent* event)
{
    if (!tempVar(TEMP_VAR_LAST_MOUSE_DOWN_XB) || !prv_cellAtPoint(prv_pointOfEvent(event)))
        return;
    prv_runModalDragLoop_mouseDown_context(CFSTR("createLink"), event, nullptr);
    setTempVar(TEMP_VAR_LAST_MOUSE_DOWN_XB, nullptr);
}

void CodeAreaControl_XB::prv_editingRightMouseUp(const NSEvent* event)
{
    if (!tempVar(TEMP_VAR_LAST_MOUSE_DOWN_XB))
        return;
    CodeAreaControlCell_XB* cell = prv_cellAtPoint(prv_pointOfEvent(event));
    if (cell && !cell->isHighlighted()) {
        prv_selectSingleCell(cell);
        prv_propagateSelectionForObjectsOfClass(platform::className(cell->objectValue()).c_str());
    }
    prv_showContextMenu(event);
}

// ---- Hover ----

void CodeAreaControl_XB::prv_updateHoveredButtonAtPoint(NSPoint point)
{
    CWButton* hovered = nullptr;
    if (point.x != 0 || point.y != 0)
        if (auto* cell = dynamic_cast<CodeButtonCell_XB*>(prv_cellAtPoint(point)))
            hovered = cell->codeButton();
    if (hovered == p_buttonHoveredOver())
        return;
    NSKeyValueChangeScope change(this, CFSTR("p_buttonHoveredOver"));
    setTempVar(TEMP_VAR_HOVERED_BUTTON_XB, hovered);
}

// ---- The drag loop ----

const CodeAreaControl_XB::DragGesture* CodeAreaControl_XB::prv_dragGestureNamed(CFStringRef prefix)
{
    using C = CodeAreaControl_XB;
    static const std::map<std::string, DragGesture> gestures{
        {"dragSelect",
         {&C::prv_dragSelectMouseDown_context, &C::prv_dragSelectMouseDragged_context, &C::prv_dragSelectMouseUp_context,
          nullptr}},
        {"moveButtonName",
         {&C::prv_moveButtonNameMouseDown_context, &C::prv_moveButtonNameMouseDragged_context,
          &C::prv_moveButtonNameMouseUp_context, nullptr}},
        {"createLink",
         {&C::prv_createLinkMouseDown_context, &C::prv_createLinkMouseDragged_context, &C::prv_createLinkMouseUp_context,
          &C::prv_createLinkFlagsChanged_context}},
        {"resizeButtons",
         {&C::prv_resizeButtonsMouseDown_context, &C::prv_resizeButtonsMouseDragged_context,
          &C::prv_resizeButtonsMouseUp_context, &C::prv_resizeButtonsFlagsChanged_context}},
        {"moveButtons", {nullptr, &C::prv_moveButtonsMouseDragged_context, &C::prv_moveButtonsMouseUp_context, nullptr}},
    };
    if (!prefix)
        return nullptr;
    const auto found = gestures.find(CFStringToUTF8(prefix));
    return found == gestures.end() ? nullptr : &found->second;
}

CodeAreaControl_XB::DragLoop::~DragLoop()
{
    if (auto* manager = static_cast<NSUndoManager*>(undoManager.get()))
        manager->endUndoGrouping();
}

void CodeAreaControl_XB::prv_runModalDragLoop_mouseDown_context(CFStringRef prefix, const NSEvent* mouseDown,
                                                                CFMutableDictionaryRef context)
{
    const DragGesture* gesture = prv_dragGestureNamed(prefix);
    if (!gesture || !mouseDown) {
        assertionFailed("prefix && mouseDownEvent");
        return;
    }
    if (prv_isRunningDragLoop())
        prv_endDragLoop();
    if (gesture->mouseDown && !(this->*gesture->mouseDown)(mouseDown, context))
        return;
    m_dragLoop.gesture = gesture;
    m_dragLoop.context = CFRef<CFMutableDictionaryRef>::retain(context);
    m_dragLoop.lastPoint = prv_pointOfEvent(mouseDown);
    if (NSUndoManager* manager = prv_undoManager()) {
        manager->beginUndoGrouping();
        m_dragLoop.undoManager = CFRef<NSObject*>::retain(manager);
    }
}

bool CodeAreaControl_XB::prv_dragLoopTakeEvent(const NSEvent* event)
{
    if (!prv_isRunningDragLoop())
        return false;
    const DragGesture& gesture = *m_dragLoop.gesture;
    CFMutableDictionaryRef context = m_dragLoop.context.get();
    switch (event->type()) {
    case NSEventTypeLeftMouseUp:
    case NSEventTypeRightMouseUp:
        if (gesture.mouseUp)
            (this->*gesture.mouseUp)(event, context);
        prv_endDragLoop();
        setTempVar(TEMP_VAR_MOUSE_WAS_DRAGGED, nullptr);
        setTempVar(TEMP_VAR_LAST_MOUSE_DOWN_XB, nullptr);
        break;
    case NSEventTypeLeftMouseDragged:
    case NSEventTypeRightMouseDragged:
        if (gesture.mouseDragged)
            (this->*gesture.mouseDragged)(event, context);
        m_dragLoop.lastPoint = prv_pointOfEvent(event);
        break;
    case NSEventTypeFlagsChanged:
        if (gesture.flagsChanged)
            (this->*gesture.flagsChanged)(event, context);
        break;
    default:
        return false;
    }
    return true;
}

void CodeAreaControl_XB::prv_endDragLoop()
{
    m_dragLoop.gesture = nullptr;
    m_dragLoop.context = {};
    if (auto* manager = static_cast<NSUndoManager*>(m_dragLoop.undoManager.get()))
        manager->endUndoGrouping();
    m_dragLoop.undoManager = {};
}

// ---- Rubber band ----

bool CodeAreaControl_XB::prv_dragSelectMouseDown_context(const NSEvent* event, CFMutableDictionaryRef)
{
    const NSPoint point = prv_pointOfEvent(event);
    setTempVar(TEMP_VAR_DENORMALISED_SELECTION_RECT_XB,
               CFRef<CFDictionaryRef>::adopt(CGRectCreateDictionaryRepresentation(NSMakeRect(point.x, point.y, 0, 0))).get());
    const auto selected = prv_selectedCellsOfClass<CodeButtonCell_XB>();
    if (has(event, NSEventModifierFlagShift) && !selected.empty()) {
        const auto kept = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (CodeButtonCell_XB* cell : selected)
            CFArrayAppendValue(kept, cell);
        setTempVar(TEMP_VAR_ALREADY_SELECTED_BUTTON_CELLS, kept.get());
    }
    return true;
}

void CodeAreaControl_XB::prv_dragSelectMouseDragged_context(const NSEvent* event, CFMutableDictionaryRef)
{
    NSRect band{};
    if (!CGRectMakeWithDictionaryRepresentation(static_cast<CFDictionaryRef>(tempVar(TEMP_VAR_DENORMALISED_SELECTION_RECT_XB)),
                                                &band))
        return;
    prv_setNeedsDisplayInSelectionRect();
    const NSPoint point = prv_pointOfEvent(event);
    band.size = NSMakeSize(point.x - band.origin.x, point.y - band.origin.y);
    setTempVar(TEMP_VAR_DENORMALISED_SELECTION_RECT_XB,
               CFRef<CFDictionaryRef>::adopt(CGRectCreateDictionaryRepresentation(band)).get());
    prv_setNeedsDisplayInSelectionRect();

    const std::vector<CodeAreaControlCell_XB*> inside = prv_cellsInRect(CGRectStandardize(band));
    auto kept = static_cast<CFArrayRef>(tempVar(TEMP_VAR_ALREADY_SELECTED_BUTTON_CELLS));
    prv_setNeedsDisplayInResizeHandles();
    bool changed = false;
    for (CodeAreaControlCell_XB* cell : prv_allCells()) {
        const bool select = std::find(inside.begin(), inside.end(), cell) != inside.end() ||
                            (kept && std::ranges::find(kept->values(), static_cast<const void*>(cell)) != kept->values().end());
        if (select != cell->isHighlighted()) {
            cell->setHighlighted(select);
            changed = true;
        }
    }
    if (changed)
        prv_propagateSelectionForAllObjects();
}

void CodeAreaControl_XB::prv_dragSelectMouseUp_context(const NSEvent* event, CFMutableDictionaryRef context)
{
    prv_dragSelectMouseDragged_context(event, context);
    prv_setNeedsDisplayInSelectionRect();
    setTempVar(TEMP_VAR_DENORMALISED_SELECTION_RECT_XB, nullptr);
    setTempVar(TEMP_VAR_ALREADY_SELECTED_BUTTON_CELLS, nullptr);
}

// ---- Moving a button's name ----

bool CodeAreaControl_XB::prv_moveButtonNameMouseDown_context(const NSEvent* event, CFMutableDictionaryRef context)
{
    const NSPoint point = prv_pointOfEvent(event);
    CodeButtonCell_XB* cell = prv_buttonCellWithTextRectAtPoint(point);
    if (!cell || !context)
        return false;
    setPoint(context, CONTEXT_ORIGINAL_OFFSET_XB, cell->codeButton()->p_textOffset());
    setPoint(context, CONTEXT_MOUSE_DOWN_POINT_XB, point);
    CFDictionarySetValue(context, CONTEXT_BUTTON_CELL_XB, cell);
    return true;
}

void CodeAreaControl_XB::prv_moveButtonNameMouseDragged_context(const NSEvent* event, CFMutableDictionaryRef context)
{
    auto* cell = context ? dynamic_cast<CodeButtonCell_XB*>(objectOf(CFDictionaryGetValue(context, CONTEXT_BUTTON_CELL_XB)))
                         : nullptr;
    NSPoint offset{}, down{};
    if (!cell || !getPoint(context, CONTEXT_ORIGINAL_OFFSET_XB, offset) ||
        !getPoint(context, CONTEXT_MOUSE_DOWN_POINT_XB, down)) {
        assertionFailed("buttonCell && mouseDownPoint");
        return;
    }
    const NSPoint point = prv_pointOfEvent(event);
    cell->codeButton()->setP_textOffset(NSMakePoint(offset.x + point.x - down.x, offset.y + point.y - down.y));
}

// The name stays where it was last dragged; the whole move becomes one undoable change.
void CodeAreaControl_XB::prv_moveButtonNameMouseUp_context(const NSEvent*, CFMutableDictionaryRef context)
{
    auto* cell = context ? dynamic_cast<CodeButtonCell_XB*>(objectOf(CFDictionaryGetValue(context, CONTEXT_BUTTON_CELL_XB)))
                         : nullptr;
    NSPoint original{};
    if (!cell || !getPoint(context, CONTEXT_ORIGINAL_OFFSET_XB, original))
        return;
    CWButton* button = cell->codeButton();
    const CGPoint moved = button->p_textOffset();
    if (moved == original)
        return;
    button->setP_textOffset(original);
    setTextOffsetUndoably(*this, button, moved);
}

// ---- Creating a link ----

bool CodeAreaControl_XB::prv_canLinkFromCell(const CodeAreaControlCell_XB* cell) const
{
    auto* button = cell ? dynamic_cast<const CWButton*>(cell->objectValue()) : nullptr;
    return button && button->p_codeButtonType() != CWButtonType_Inactive;
}

bool CodeAreaControl_XB::prv_createLinkMouseDown_context(const NSEvent* event, CFMutableDictionaryRef context)
{
    auto* cell = dynamic_cast<CodeButtonCell_XB*>(prv_cellAtPoint(prv_pointOfEvent(event)));
    if (!prv_canLinkFromCell(cell))
        return false;
    cell->setP_highlightedForLink(true);
    const auto link = CFRef<CWLink*>::adopt(CWLink::init());
    link->setFromButton(cell->codeButton());
    const auto linkCell =
        CFRef<CodeButtonLinkCell_XB*>::adopt(CodeButtonLinkCell_XB::initWithObjectValue_controlView(link.get(), this));
    setTempVar(TEMP_VAR_LINK_CELL_BEING_CREATED_XB, linkCell.get());
    prv_createLinkMouseDragged_context(event, context);
    prv_createLinkFlagsChanged_context(event, context);
    m_currentCursor = NSCursor::crosshairCursor();
    m_currentCursor->set();
    return true;
}

void CodeAreaControl_XB::prv_createLinkMouseDragged_context(const NSEvent* event, CFMutableDictionaryRef)
{
    CodeButtonLinkCell_XB* linkCell = linkCellBeingCreated(*this);
    if (!linkCell)
        return;
    const NSPoint point = prv_pointOfEvent(event);
    CodeAreaControlCell_XB* under = prv_cellAtPoint(point);
    auto* destination = under ? dynamic_cast<CWButton*>(under->objectValue()) : nullptr;
    setNeedsDisplayInRect(linkCell->p_drawingRect());
    linkCell->setP_floatingToPoint(point);
    prv_updateDestinationButton_ofLinkBeingCreated(destination, linkCell->link());
    setNeedsDisplayInRect(linkCell->p_drawingRect());
}

void CodeAreaControl_XB::prv_createLinkFlagsChanged_context(const NSEvent* event, CFMutableDictionaryRef)
{
    CodeButtonLinkCell_XB* linkCell = linkCellBeingCreated(*this);
    if (!linkCell)
        return;
    linkCell->link()->setType(linkTypeForModifiers(event));
    setNeedsDisplayInRect(linkCell->p_drawingRect());
}

void CodeAreaControl_XB::prv_createLinkMouseUp_context(const NSEvent* event, CFMutableDictionaryRef)
{
    const CFRef<CodeButtonLinkCell_XB*> linkCell = CFRef<CodeButtonLinkCell_XB*>::retain(linkCellBeingCreated(*this));
    if (!linkCell)
        return;
    CWLink* link = linkCell->link();
    if (prv_linkIsValid(link))
        prv_addObjectsViaBindings(arrayOfOne(link).get());
    setLinkHighlight(*this, link->fromButton(), false);
    setLinkHighlight(*this, link->toButton(), false);
    setNeedsDisplayInRect(linkCell->p_drawingRect());
    setTempVar(TEMP_VAR_LINK_CELL_BEING_CREATED_XB, nullptr);
    cursorUpdate(event);
}

void CodeAreaControl_XB::prv_updateDestinationButton_ofLinkBeingCreated(CWButton* button, CWLink* link)
{
    if (!link) {
        assertionFailed("link");
        return;
    }
    CWButton* previous = link->toButton();
    if (button == previous)
        return;
    link->setToButton(button);
    if (button && !prv_linkIsValid(link))
        link->setToButton(nullptr);
    setLinkHighlight(*this, previous, false);
    setLinkHighlight(*this, link->toButton(), true);
}

void CodeAreaControl_XB::prv_drawLinkCellBeingCreated()
{
    auto* cell = linkCellBeingCreated(*this);
    if (!cell)
        cell = dynamic_cast<CodeButtonLinkCell_XB*>(objectOf(tempVar(TEMP_VAR_PROPOSED_NEW_LINK_CELL)));
    if (cell)
        cell->drawWithFrame_inView(bounds(), this);
}

