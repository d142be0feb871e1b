// The button area's event routing: mouse events by mode and button (Control turns a left click
// into a right one), the running drag gesture first; the editing keys; the cursor, the hovered
// button and the tool tip; undo.
#include "codewindow/code_area_control.h"

#include "codewindow/code_window_controller.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"

#include <map>

namespace {

constexpr UInt16 kKeyDelete = 51;
constexpr UInt16 kKeyForwardDelete = 117;
constexpr UInt16 kKeyLeftArrow = 123;
constexpr UInt16 kKeyRightArrow = 124;
constexpr UInt16 kKeyDownArrow = 125;
constexpr UInt16 kKeyUpArrow = 126;

bool withControl(const NSEvent* event) { return event->modifierFlags() & NSEventModifierFlagControl; }

void makeFirstResponder(CodeAreaControl_XB* view)
{
    if (NSWindow* window = view->window())
        window->makeFirstResponder(view);
}

using KeyAction = void (CodeAreaControl_XB::*)(NSObject* sender);

// The editing action of a key: Control before Shift, other modifiers ignored; null for none.
KeyAction editingActionForKey(const NSEvent* event)
{
    using C = CodeAreaControl_XB;
    struct Arrow {
        KeyAction withControl, withShift, alone;
    };
    static const std::map<UInt16, Arrow> arrows{
        {kKeyUpArrow, {&C::keyDown_orderSelectedToFront, &C::keyDown_shiftSelectedUpGreatly, &C::keyDown_shiftSelectedUpSlightly}},
        {kKeyDownArrow, {&C::keyDown_orderSelectedToBack, &C::keyDown_shiftSelectedDownGreatly, &C::keyDown_shiftSelectedDownSlightly}},
        {kKeyRightArrow,
         {&C::keyDown_orderSelectedForward, &C::keyDown_shiftSelectedRightGreatly, &C::keyDown_shiftSelectedRightSlightly}},
        {kKeyLeftArrow,
         {&C::keyDown_orderSelectedBackward, &C::keyDown_shiftSelectedLeftGreatly, &C::keyDown_shiftSelectedLeftSlightly}},
    };
    const UInt16 key = event->keyCode();
    if (key == kKeyDelete || key == kKeyForwardDelete)
        return &C::keyDown_deleteSelected;
    const auto found = arrows.find(key);
    if (found == arrows.end())
        return nullptr;
    if (withControl(event))
        return found->second.withControl;
    if (event->modifierFlags() & NSEventModifierFlagShift)
        return found->second.withShift;
    return found->second.alone;
}

}  // namespace

// ---- Left mouse ----

void CodeAreaControl_XB::mouseDown(const NSEvent* event)
{
    if (withControl(event)) {
        rightMouseDown(event);
        return;
    }
    setTempVar(TEMP_VAR_MOUSE_WAS_DRAGGED, nullptr);
    setTempVar(TEMP_VAR_LAST_MOUSE_DOWN_XB, event);
    makeFirstResponder(this);
    if (m_isCoding)
        prv_codingLeftMouseDown(event);
    else if (event->clickCount() == 2)
        prv_editingLeftMouseDoubleClick(event);
    else
        prv_editingLeftMouseDown(event);
}

void CodeAreaControl_XB::mouseDragged(const NSEvent* event)
{
    if (prv_dragLoopTakeEvent(event))
        return;
    if (withControl(event)) {
        rightMouseDragged(event);
        return;
    }
    setTempVar(TEMP_VAR_MOUSE_WAS_DRAGGED, kCFBooleanTrue);
    if (!m_isCoding)
        prv_editingLeftMouseDragged(event);
}

void CodeAreaControl_XB::mouseUp(const NSEvent* event)
{
    if (prv_dragLoopTakeEvent(event))
        return;
    if (withControl(event)) {
        rightMouseUp(event);
        return;
    }
    if (m_isCoding)
        prv_codingLeftMouseUp(event);
    else
        prv_editingLeftMouseUp(event);
    setTempVar(TEMP_VAR_MOUSE_WAS_DRAGGED, nullptr);
    setTempVar(TEMP_VAR_LAST_MOUSE_DOWN_XB, nullptr);
}

// ---- Right mouse ----

void CodeAreaControl_XB::rightMouseDown(const NSEvent* event)
{
    setTempVar(TEMP_VAR_MOUSE_WAS_DRAGGED, nullptr);
    setTempVar(TEMP_VAR_LAST_MOUSE_DOWN_XB, event);
    makeFirstResponder(this);
}

void CodeAreaControl_XB::rightMouseDragged(const NSEvent* event)
{
    if (prv_dragLoopTakeEvent(event))
        return;
    setTempVar(TEMP_VAR_MOUSE_WAS_DRAGGED, kCFBooleanTrue);
    if (!m_isCoding)
        prv_editingRightMouseDragged(event);
}

void CodeAreaControl_XB::rightMouseUp(const NSEvent* event)
{
    if (prv_dragLoopTakeEvent(event))
        return;
    const bool renamed = !tempVar(TEMP_VAR_MOUSE_WAS_DRAGGED) && prv_changeButtonNameViaMasterLabelsTreeForMouseEvent(event);
    if (!renamed && m_isCoding)
        prv_showContextMenu(event);
    else if (!renamed)
        prv_editingRightMouseUp(event);
    setTempVar(TEMP_VAR_MOUSE_WAS_DRAGGED, nullptr);
    setTempVar(TEMP_VAR_LAST_MOUSE_DOWN_XB, nullptr);
}

// ---- Modifiers, pointer and cursor ----

void CodeAreaControl_XB::flagsChanged(const NSEvent* event)
{
    prv_dragLoopTakeEvent(event);
    cursorUpdate(event);
}

void CodeAreaControl_XB::mouseEntered(const NSEvent* event)
{
    NSWindow* window = this->window();
    if (window) {
        window->setAcceptsMouseMovedEvents(true);
        if (!prv_buttonWithNameBeingEdited())
            window->makeFirstResponder(this);
    }
    cursorUpdate(event);
    prv_updateHoveredButtonAtPoint(prv_pointOfEvent(event));
}

void CodeAreaControl_XB::mouseExited(const NSEvent*)
{
    if (NSWindow* window = this->window())
        window->setAcceptsMouseMovedEvents(false);
    m_currentCursor = NSCursor::arrowCursor();
    m_currentCursor->set();
    prv_updateHoveredButtonAtPoint(NSMakePoint(0, 0));
}

void CodeAreaControl_XB::mouseMoved(const NSEvent* event)
{
    cursorUpdate(event);
    const NSPoint point = prv_pointOfEvent(event);
    prv_updateHoveredButtonAtPoint(point);
}

void CodeAreaControl_XB::cursorUpdate(const NSEvent* event)
{
    if (m_isCoding && isEnabled())
        return;
    const NSPoint point = prv_pointOfEvent(event);
    const NSScrollView* scrollView = prv_enclosingScrollView();
    const NSRect visible = scrollView ? scrollView->documentVisibleRect() : bounds();
    NSCursor* cursor = NSCursor::crosshairCursor();
    if (!isEnabled() || !NSPointInRect(point, visible))
        cursor = NSCursor::arrowCursor();
    else if (const NSUInteger handle = prv_resizeHandleAtPoint(point); handle != NSNotFound)
        cursor = prv_cursorForResizeHandle(handle);
    else if (event->modifierFlags() & NSEventModifierFlagShift)
        cursor = NSCursor::crosshairCursor();
    else if (CodeAreaControlCell_XB* cell = prv_cellAtPoint(point))
        cursor = cell->p_hoverCursor() ? cell->p_hoverCursor() : NSCursor::arrowCursor();
    if (!cursor)
        return;
    if (cursor != m_currentCursor) {
        m_currentCursor = cursor;
        if (NSWindow* window = this->window())
            window->invalidateCursorRectsForView(this);
    }
    cursor->set();
}

// Keeps the chosen cursor over the view when the pointer moves.
void CodeAreaControl_XB::resetCursorRects()
{
    if (m_currentCursor)
        addCursorRect_cursor(bounds(), m_currentCursor);
}

CFStringRef CodeAreaControl_XB::toolTipAtPoint_wrapText(NSPoint point, bool*) const
{
    CodeAreaControlCell_XB* cell = prv_cellAtPoint(point);
    auto* button = cell ? dynamic_cast<const CWButton*>(cell->objectValue()) : nullptr;
    CFStringRef tip = button ? button->p_toolTip() : nullptr;
    return tip && CFStringGetLength(tip) > 0 ? tip : nullptr;
}

bool CodeAreaControl_XB::resignFirstResponder()
{
    prv_updateHoveredButtonAtPoint(NSMakePoint(0, 0));
    return NSControl::resignFirstResponder();
}

// ---- Keys ----

void CodeAreaControl_XB::keyDown(const NSEvent* event)
{
    if (m_codeWindowController && m_codeWindowController->handleKeyDownEvent(event))
        return;
    if (m_isCoding)
        return;
    if (const KeyAction action = editingActionForKey(event))
        (this->*action)(const_cast<NSEvent*>(event));
}

void CodeAreaControl_XB::undo(NSObject* sender)
{
    prv_beforeBulkButtonFrameUpdate();
    if (m_isCoding)
        f_undoLastCodingAction();
    else if (!nextResponder() || !nextResponder()->tryToPerform_with(CFSTR("undo:"), sender))
        if (NSUndoManager* manager = prv_undoManager(); manager && manager->canUndo())
            manager->undo();
    prv_afterBulkButtonFrameUpdate(true);
}

void CodeAreaControl_XB::keyDown_deleteSelected(NSObject*)
{
    if (!m_isCoding)
        prv_removeSelectedObjectsViaBindings();
}

void CodeAreaControl_XB::keyDown_orderSelectedToFront(NSObject*)
{
    if (!m_isCoding)
        prv_moveSelectedButtonsWithIndexAdjustingBlock(&CodeAreaControl_XB::toFrontIndexAdjustingBlock);
}

void CodeAreaControl_XB::keyDown_orderSelectedToBack(NSObject*)
{
    if (!m_isCoding)
        prv_moveSelectedButtonsWithIndexAdjustingBlock(&CodeAreaControl_XB::toBackIndexAdjustingBlock);
}

void CodeAreaControl_XB::keyDown_orderSelectedForward(NSObject*)
{
    if (!m_isCoding)
        prv_moveSelectedButtonsWithIndexAdjustingBlock(&CodeAreaControl_XB::forwardsIndexAdjustingBlock);
}

void CodeAreaControl_XB::keyDown_orderSelectedBackward(NSObject*)
{
    if (!m_isCoding)
        prv_moveSelectedButtonsWithIndexAdjustingBlock(&CodeAreaControl_XB::backwardsIndexAdjustingBlock);
}

void CodeAreaControl_XB::prv_shiftSelectedButtonsFromKey(NSSize size)
{
    if (!m_isCoding)
        prv_shiftSelectedButtonsBySize(size);
}

void CodeAreaControl_XB::keyDown_shiftSelectedUpGreatly(NSObject*) { prv_shiftSelectedButtonsFromKey({0, -10}); }
void CodeAreaControl_XB::keyDown_shiftSelectedRightGreatly(NSObject*) { prv_shiftSelectedButtonsFromKey({10, 0}); }
void CodeAreaControl_XB::keyDown_shiftSelectedDownGreatly(NSObject*) { prv_shiftSelectedButtonsFromKey({0, 10}); }
void CodeAreaControl_XB::keyDown_shiftSelectedLeftGreatly(NSObject*) { prv_shiftSelectedButtonsFromKey({-10, 0}); }
void CodeAreaControl_XB::keyDown_shiftSelectedUpSlightly(NSObject*) { prv_shiftSelectedButtonsFromKey({0, -1}); }
void CodeAreaControl_XB::keyDown_shiftSelectedRightSlightly(NSObject*) { prv_shiftSelectedButtonsFromKey({1, 0}); }
void CodeAreaControl_XB::keyDown_shiftSelectedDownSlightly(NSObject*) { prv_shiftSelectedButtonsFromKey({0, 1}); }
void CodeAreaControl_XB::keyDown_shiftSelectedLeftSlightly(NSObject*) { prv_shiftSelectedButtonsFromKey({-1, 0}); }
