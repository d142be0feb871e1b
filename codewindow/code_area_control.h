// The button area of a code window: the control inside the window's scroll view that shows the
// buttons (CWButton) and links (CWLink) of one document, on which the analyst edits them or codes
// with them.
//
// - Cells: every shown object has exactly one cell, kept under the object's identity (never its
//   equality); the cells registry is the only record of what the view shows, and the view owns the
//   cells. A cell's highlighted state is the selection.
// - The view follows two array controllers through its bindings ("p_codeButtons" and
//   "p_buttonLinks" to their arranged objects, the two selection keys to their selection indexes)
//   and changes the document only through them: adding and removing objects, reordering buttons.
// - Order: without a highlighter, links are drawn first, then the buttons in the controller's
//   order; a highlighter orders them itself and places a marker after which objects stand out.
//   Hits are tested in the reverse order, so what is drawn last is hit first.
// - The frame grows inside its scroll view to hold every button and what the scroll view shows;
//   no button keeps a negative coordinate (the view shifts every button instead).
// - The view draws flipped (y down) and opaque: background colour, background image by fill type,
//   cells in order, then on screen the rubber band, the resize handles and the disabled veil.
//
// Failed expectations are reported through KQAssertionFailed and the call gives its empty result.
// Cells answered here belong to the view and stay valid until the view changes; arrays answered
// are new. Main thread only.
#pragma once

#include "codewindow/code_area_cell.h"
#include "codewindow/code_button.h"
#include "codewindow/code_button_cell.h"
#include "codewindow/code_link.h"
#include "codewindow/code_link_cell.h"
#include "codewindow/coding_effects.h"
#include "codewindow/coding_target.h"
#include "codewindow/font_panel_accessory.h"
#include "objects/live_transcription_window.h"
#include "objects/info_panel_window.h"
#include "platform/appkit/color.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/index_set.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "ui/rect_functions.h"
#include "ui/controls/tooltips.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CodeAreaControl_XB;
class CodeButtonDragInfo_XB;
class CodingGraph_XB;
class CodeAreaControlFontPanelAccessoryView_XB;
class CodeButtonInspectorMode_XB;
class CodeWindowController_XB;
class KQAccessibility_CodeWindow;
class NSArrayController;
class NSCursor;
class NSEvent;
class NSMenuItem;
class NSScrollView;
class NSUndoManager;

// Decides the drawing and hit order of the cells of a button area.
class CodeAreaControlHighlighter_XB : public NSObject {
public:
    // A new array (the caller releases it) of the buttons and links in drawing order, with the
    // marker placed among them: what follows the marker stands out.
    virtual CFRef<CFMutableArrayRef> f_orderCodeButtons_andButtonLinks_highlightMarker(CFArrayRef buttons,
                                                                                      CFArrayRef links,
                                                                                      CFStringRef marker) const = 0;
    // Whether the buttons show their hotkeys while the highlighter is installed.
    virtual bool f_forceShowHotkeys() const { return false; }
    // A copy (the caller releases it); the view holds a copy of the highlighter it is given.
    virtual CodeAreaControlHighlighter_XB* copyWithZone() const = 0;
};

// Shows the links of one type of some buttons over everything else: the buttons (or the previous
// highlighter's order), the marker, then those links. Without a previous highlighter the other
// links are left out, so they are neither drawn nor hit.
class ButtonLinkHighlighter_XB : public CodeAreaControlHighlighter_XB {
public:
    // The creator holds one reference.
    ButtonLinkHighlighter_XB() = default;

    CWLinkType p_linkType() const { return m_linkType; }
    void setP_linkType(CWLinkType type) { m_linkType = type; }
    // Never null. Not owned by the caller.
    CFArrayRef p_buttons() const;
    void setP_buttons(CFArrayRef buttons);
    CodeAreaControlHighlighter_XB* p_originalHighlighter() const { return m_originalHighlighter.get(); }
    void setP_originalHighlighter(CodeAreaControlHighlighter_XB* highlighter);

    CFRef<CFMutableArrayRef> f_orderCodeButtons_andButtonLinks_highlightMarker(CFArrayRef buttons, CFArrayRef links,
                                                                              CFStringRef marker) const override;
    // The same link type, sharing the button list and the previous highlighter.
    CodeAreaControlHighlighter_XB* copyWithZone() const override;
    CFTypeID typeID() const override;

private:
    CWLinkType m_linkType = CWLinkType_Activation;
    CFRef<CFArrayRef> m_buttonList;
    CFRef<CodeAreaControlHighlighter_XB*> m_originalHighlighter;
};

// The separator that a highlighter places in ordered lists of objects and cells.
extern const CFStringRef CELL_HIGHLIGHT_MARKER_XB;

// Keys of the view's transient state (m_tempVars); presence is the flag.
extern const CFStringRef TEMP_VAR_LAST_MOUSE_DOWN_XB;
extern const CFStringRef TEMP_VAR_MOUSE_WAS_DRAGGED;
extern const CFStringRef TEMP_VAR_CODING_MOUSE_HELD_DOWN_OVER_BUTTON_CELL_XB;
extern const CFStringRef TEMP_VAR_CODING_MODIFIERS;
extern const CFStringRef TEMP_VAR_HOVERED_BUTTON_XB;
extern const CFStringRef TEMP_VAR_LINK_CELL_BEING_CREATED_XB;
extern const CFStringRef TEMP_VAR_PROPOSED_NEW_LINK_CELL;
extern const CFStringRef TEMP_VAR_DENORMALISED_SELECTION_RECT_XB;
extern const CFStringRef TEMP_VAR_ALREADY_SELECTED_BUTTON_CELLS;
extern const CFStringRef TEMP_VAR_DISABLE_OBJECT_ARRAY_UPDATING;
extern const CFStringRef TEMP_VAR_BULK_FRAME_UPDATE_IN_PROGRESS;
extern const CFStringRef TEMP_VAR_IS_DRAGGING_BUTTONS_XB;
extern const CFStringRef TEMP_VAR_REMEMBERED_HIGHLIGHTER;
extern const CFStringRef TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB;
extern const CFStringRef TEMP_VAR_BUTTON_WITH_NAME_BEING_EDITED_XB;

// Observation contexts, compared by identity.
extern const CFStringRef KVO_CONTEXT_BUTTONS_CHANGED_XB;
extern const CFStringRef KVO_CONTEXT_SELECTED_BUTTONS_CHANGED_XB;
extern const CFStringRef KVO_CONTEXT_LINKS_CHANGED_XB;
extern const CFStringRef KVO_CONTEXT_SELECTED_LINKS_CHANGED_XB;
extern const CFStringRef KVO_CONTEXT_BUTTON_FRAME_CHANGED_XB;

// The user default that makes cells draw into layers of their own while coding.
extern const CFStringRef kCodeWindowPerformanceDefaultKey_XB;   // "codeWindowPerformance"

// What the view knows of one class of shown objects: its cell, its bindings and its hooks.
struct CodeAreaObjectInfo_XB {
    using CellFactory = CodeAreaControlCell_XB* (*)(NSObject* object, CodeAreaControl_XB* view);
    using Hook = void (CodeAreaControl_XB::*)(NSObject* object);

    const char* cellClassName;   // "CodeButtonCell_XB"
    CellFactory makeCell;        // a new cell (the caller releases it), or null when it cannot be made
    CFStringRef arrayBinding;
    CFStringRef selectionBinding;
    const char* contextMenuSelector;
    Hook afterAdded;      // null when none
    Hook beforeRemoved;   // null when none
};

// Alignments of several buttons, numbered as the tags of the context menu's "Align" items.
enum prv_ButtonAlignment_XB : int {
    prv_ButtonAlignment_Left_XB = 0,
    prv_ButtonAlignment_MiddleVertical_XB = 1,
    prv_ButtonAlignment_Right_XB = 2,
    prv_ButtonAlignment_Top_XB = 3,
    prv_ButtonAlignment_MiddleHorizontal_XB = 4,
    prv_ButtonAlignment_Bottom_XB = 5,
};
// The position the buttons align to: the smallest left or top edge, the largest right or bottom
// edge, or the middle of the union of their frames. 0 (reported) for an empty list or an
// unknown alignment.
CGFloat GetAlignmentPositionForButtons_XB(CFArrayRef buttons, int alignment);
// Moves each button, keeping its size, so that its aligned edge or middle lies on the position;
// frames are made integral. An unknown alignment moves nothing.
void AlignButtonsToPosition_XB(CFArrayRef buttons, CGFloat position, int alignment);

// The resize handles, in the order of their centres: corners and edge middles of the enclosing
// rectangle, top row first (the view is flipped).
enum ResizeHandle_XB : int {
    ResizeHandle_TopLeft_XB = 0,
    ResizeHandle_Top_XB = 1,
    ResizeHandle_TopRight_XB = 2,
    ResizeHandle_Left_XB = 3,
    ResizeHandle_Right_XB = 4,
    ResizeHandle_BottomLeft_XB = 5,
    ResizeHandle_Bottom_XB = 6,
    ResizeHandle_BottomRight_XB = 7,
};

// Keys of a resize drag's context.
extern const CFStringRef CONTEXT_EDGES_TO_RESIZE_XB;
extern const CFStringRef CONTEXT_ORIGINAL_ENCLOSING_RECT_XB;
extern const CFStringRef CONTEXT_KEEP_ASPECT_DURING_RESIZE_XB;
extern const CFStringRef CONTEXT_LAST_MOUSE_DRAGGED_EVENT_XB;
// Button identity to its frame at the start of a resize.
extern const CFStringRef TEMP_VAR_REMEMBERED_BUTTON_FRAMES_XB;

class CodeAreaControl_XB : public NSControl,
                           public NSKeyValueCoding,
                           public NSKeyValueObserver,
                           public KQInspectorFocusOwner,
                           public CodeAreaControlFontPanelAccessoryViewDelegate_XB,
                           public NSDraggingDestination,
                           public NSDraggingSource,
                           public ToolTipSource_XB {
public:
    using IndexAdjustingBlock = std::function<std::vector<NSUInteger>(const std::vector<NSUInteger>& indexes,
                                                                      NSUInteger count)>;

    // The frame (0, 0, 300, 250).
    CodeAreaControl_XB();
    explicit CodeAreaControl_XB(NSRect frame);
    ~CodeAreaControl_XB() override;
    CFTypeID typeID() const override;
    const NSKeyValueKeys& keyValueKeys() const override;

    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    bool acceptsFirstMouse(const NSEvent*) const override { return true; }

    // The window controller that owns the view (not retained).
    CodeWindowController_XB* codeWindowController() const { return m_codeWindowController; }
    void setCodeWindowController(CodeWindowController_XB* controller) { m_codeWindowController = controller; }
    // Retained (a target is an object); null when none. Not owned by the caller.
    CodeAreaControlCodingTarget_XB* p_codingTarget() const { return m_codingTarget; }
    void setP_codingTarget(CodeAreaControlCodingTarget_XB* target);

    // Bindable properties.
    // The shown buttons and links (new arrays, in no defined order).
    CFRef<CFArrayRef> p_codeButtons() const;
    void setP_codeButtons(CFArrayRef buttons);
    CFRef<NSIndexSet*> p_codeButtonSelectionIndexes() const;
    void setP_codeButtonSelectionIndexes(NSIndexSet* indexes);
    CFRef<CFArrayRef> p_buttonLinks() const;
    void setP_buttonLinks(CFArrayRef links);
    CFRef<NSIndexSet*> p_buttonLinkSelectionIndexes() const;
    void setP_buttonLinkSelectionIndexes(NSIndexSet* indexes);
    bool p_isCoding() const { return m_isCoding; }
    void setP_isCoding(bool coding);
    // Held as a copy; null when none. Not owned by the caller.
    CodeAreaControlHighlighter_XB* p_highlighter() const { return m_highlighter.get(); }
    void setP_highlighter(const CodeAreaControlHighlighter_XB* highlighter);
    // White when none was given. Not owned by the caller.
    NSColor* backgroundColor() const { return m_backgroundColor.get(); }
    // An NSColor or a CGColor; null gives white.
    void setBackgroundColor(const NSObject* color);
    CGImageRef backgroundImage() const { return m_backgroundImage.get(); }
    void setBackgroundImage(CGImageRef image);
    int backgroundImageFillType() const { return m_backgroundImageFillType; }
    void setBackgroundImageFillType(int type);
    bool showIPadGuides() const { return m_showIPadGuides; }
    void setShowIPadGuides(bool show);
    // The button under the pointer; null when none.
    CWButton* p_buttonHoveredOver() const;

    // Bindings: the platform's binding, and for the four list and selection keys the view's own
    // observation of the array controller (refused, with an assertion report, for another object
    // or a list key path other than "arrangedObjects").
    void bind_toObject_withKeyPath_options(CFStringRef binding, NSObject* observable, CFStringRef keyPath,
                                           CFDictionaryRef options);
    void unbind(CFStringRef binding);
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;

    // Drawing and the control's own state.
    void drawRect(NSRect dirtyRect) override;
    void setEnabled(bool enabled);
    void resizeWithOldSuperviewSize(NSSize oldSize) override;
    void updateTrackingAreas() override;
    void cacheFlippedBackgroundImage();

    // The per-class table (by exact class name); null for a class the view does not show.
    static const CodeAreaObjectInfo_XB* prv_infoForClassName(const std::string& className);

    // Object registry.
    void prv_addObjects(CFArrayRef objects);
    void prv_removeObjects(CFArrayRef objects);
    void prv_removeObjects_removeDependentObjects(CFArrayRef objects, bool removeDependents);
    void prv_updateToNewObjectList_forObjectClass(CFArrayRef objects, const char* className);
    // A new cell (the caller releases it); null when it cannot be made.
    CodeAreaControlCell_XB* prv_createCellForObject(NSObject* object);
    void prv_afterAddingButton(NSObject* button);
    void prv_beforeRemovingButton(NSObject* button);

    // Queries: new arrays of shown objects, lists of cells (in no defined order unless said).
    CFRef<CFArrayRef> prv_allObjects() const;
    template <class ObjectClass>
    CFRef<CFArrayRef> prv_allObjectsOfClass() const;
    bool prv_objectExists(const NSObject* object) const;
    CFRef<CFArrayRef> prv_dependentObjectsOfObject(const NSObject* object) const;
    CFRef<CFArrayRef> prv_dependentObjectsOfObjectsInArray(CFArrayRef objects) const;
    std::vector<CodeButtonLinkCell_XB*> prv_linkCellsBetweenButtons(CFArrayRef buttons) const;
    std::vector<CodeButtonLinkCell_XB*> prv_linkCellsAttachedtoButtons_includeDirectedLinksToButton(
        CFArrayRef buttons, bool includeDirectedLinksToButton) const;
    CFRef<CFArrayRef> prv_linksFromButton_toButton(const CWButton* from, const CWButton* to) const;
    CodeAreaControlCell_XB* prv_cellForObject(const NSObject* object) const;
    // Null for an object without a cell (reported).
    std::vector<CodeAreaControlCell_XB*> prv_cellsForObjects(CFArrayRef objects) const;
    std::vector<CodeAreaControlCell_XB*> prv_allCells() const;
    template <class CellClass>
    std::vector<CellClass*> prv_allCellsOfClass() const;
    template <class CellClass>
    std::vector<CellClass*> prv_selectedCellsOfClass() const;
    CFRef<CFArrayRef> prv_allSelectedObjects() const;
    template <class ObjectClass>
    CFRef<CFArrayRef> prv_selectedObjectsOfClass() const;
    bool prv_anyButtonIsSelected() const;
    CodeAreaControlCell_XB* prv_cellAtPoint(NSPoint point) const;
    CodeButtonCell_XB* prv_buttonCellWithTextRectAtPoint(NSPoint point) const;
    std::vector<CodeAreaControlCell_XB*> prv_cellsInRect(NSRect rect) const;

    // Selection.
    void prv_selectSingleCell(CodeAreaControlCell_XB* cell);
    void prv_deselectAllCells();
    void prv_deselectAllObjects();
    void prv_setSelectedIndexes_forObjects(NSIndexSet* indexes, CFArrayRef objects);
    // Null for a null list or one holding an object without a cell.
    CFRef<NSIndexSet*> prv_selectedIndexesForObjects(CFArrayRef objects) const;
    void prv_propagateSelectionForObjectsOfClass(const char* className);
    void prv_propagateSelectionForAllObjects();
    void prv_setSelectionOfAllObjectsFromBindings();

    // Bindings of the object classes.
    NSArrayController* prv_boundArrayControllerForObjectClass(const char* className) const;
    static std::map<std::string, CFRef<CFMutableArrayRef>> prv_categoriseObjectsByClassName(CFArrayRef objects);
    void prv_addObjectsViaBindings(CFArrayRef objects);
    void prv_removeObjectsViaBindings(CFArrayRef objects);
    void prv_removeSelectedObjectsViaBindings();

    // Ordering: objects or cells with the highlight marker (CELL_HIGHLIGHT_MARKER_XB) among them.
    CFRef<CFArrayRef> prv_orderedObjectsWithHighlightMarker() const;
    static CFRef<CFMutableArrayRef> prv_defaultOrderingOfButtons_andLinks(CFArrayRef buttons, CFArrayRef links);
    std::vector<const NSObject*> prv_orderedCellsWithHighlightMarker() const;

    // Reordering buttons (indexes into the button controller's arranged objects).
    void prv_moveButtonsAtIndexes_selectMoved_withIndexAdjustingBlock(NSIndexSet* indexes, bool selectMoved,
                                                                      const IndexAdjustingBlock& block);
    void prv_moveSelectedButtonsWithIndexAdjustingBlock(const IndexAdjustingBlock& block);
    void prv_moveButton_toFrontOrBack(CWButton* button, bool toFront);
    static std::vector<NSUInteger> toFrontIndexAdjustingBlock(const std::vector<NSUInteger>& indexes, NSUInteger count);
    static std::vector<NSUInteger> toBackIndexAdjustingBlock(const std::vector<NSUInteger>& indexes, NSUInteger count);
    static std::vector<NSUInteger> forwardsIndexAdjustingBlock(const std::vector<NSUInteger>& indexes,
                                                               NSUInteger count);
    static std::vector<NSUInteger> backwardsIndexAdjustingBlock(const std::vector<NSUInteger>& indexes,
                                                                NSUInteger count);

    // Other.
    void prv_shiftSelectedButtonsBySize(NSSize size);
    void prv_rememberSelectedButtons();
    void prv_recallAndForgetSelectedButtons();

    // Frame in the scroll view and bulk frame updates.
    bool prv_isAloneInScrollView() const;
    void prv_setFrameInScrollViewIfNeeded();
    void prv_beforeBulkButtonFrameUpdate();
    void prv_afterBulkButtonFrameUpdate(bool refit);

    // Drawing helpers.
    void prv_drawSelectionRect() const;
    void prv_setNeedsDisplayInSelectionRect();
    // The union of the selected buttons' frames; zero when none is selected.
    NSRect prv_rectEnclosingSelectedButtons() const;
    // The eight squares of the resize handles on that rectangle; none while coding or without a
    // selected button.
    std::vector<NSRect> prv_resizeHandleRects() const;
    void prv_setNeedsDisplayInResizeHandles();

    // Modes: defined with the coding operations.
    void prv_switchToCodingMode();
    void prv_switchToEditingMode();

    // Transient state (m_tempVars): the value under the key, null when absent. Not owned by the
    // caller.
    CFTypeRef tempVar(CFStringRef key) const;
    // Null removes the key.
    void setTempVar(CFStringRef key, CFTypeRef value);
    bool tempVarIsTrue(CFStringRef key) const;

    // ---- Coding: presses of buttons while the window codes (code_area_coding.cpp) ----
    // Clicks and hotkeys become presses: the coding graph of the window's buttons and links
    // proposes effects, the coding target turns them into what really happened, and the cells
    // light, flash and go dark to show it. A timer every 0.05 s redraws cells with lag progress
    // and ends codes whose lag time ran out. Event times are seconds of the input-event clock
    // (0 = now); cell times are seconds since the reference date.

    // A click while coding: the button under it is pressed with the click's modifiers; releasing
    // a Code button held past its lag time ends its code at the release.
    void prv_codingLeftMouseDown(const NSEvent* event);
    void prv_codingLeftMouseUp(const NSEvent* event);
    // One press of the cell's button by a click or a hotkey.
    void prv_codingButtonCellClickedOrHotkeyed_event(CodeButtonCell_XB* cell, const NSEvent* event);
    // Presses the first button, in the view's order, whose hotkey matches the key event while
    // coding: true when a button took the key. A repeat of a held hotkey is taken without a press.
    bool f_triggerHotkeysForKeyEvent(const NSEvent* event);
    // The cell of that first button while coding; null when no button would take the key.
    CodeButtonCell_XB* f_cellForHotkeyEvent(const NSEvent* event);
    // Switches a button on or off as if pressed (scripts, remote copies).
    void f_setActivated_forButton(bool activated, CWButton* button);
    // Applies a label (name, group, identifier or null) to the active codes, or after the fact to
    // the codes just ended: true when it was applied. False outside coding.
    bool applyLabelDuringCoding_group_identifier(CFStringRef label, CFStringRef group, CFStringRef identifier);
    // Ends every active code now, lag times cut short; buttons that block it stay on.
    void f_enterAllActiveButtons();
    // Forgets every active code without making anything.
    void f_clearAllActiveButtons();
    // Takes back the coding target's last step (only while coding).
    void f_undoLastCodingAction();
    // The cell of the button, or null.
    CodeButtonCell_XB* f_cellForButton(const CWButton* button) const;
    // The open live transcription window of the button, or null.
    KQLiveTranscriptionWindow* f_liveTranscriptionWindowForButton(const CWButton* button) const;
    // The live notes window: the transcription window of the code pressed last among the lit
    // ones and those showing the after-the-fact indicator; false outside coding or without one.
    CWButton* buttonToLinkLiveNotesWindowTo() const;
    bool showLiveNotesWindow();

    // A lit Code button cell with a lag time whose deactivation time (reference-date seconds) has
    // come, or any such cell while the timeline is paused.
    bool prv_hasLagTimeExpiredForCell_currentTime_timelinePausedDuringCoding(const CodeAreaControlCell_XB* cell,
                                                                          double currentTime,
                                                                          bool timelinePausedDuringCoding) const;
    void prv_deactivateButtonsDueToLagTimeExpiring_atEventTime(const CWButtonSet& buttons, double eventTime);
    // The effects that really happened (autoreleased), shown on the cells; null without a target.
    CodingEffects_XB* prv_processProposedEffects_atEventTime(const CodingEffects_XB* effects, double eventTime);
    // What clicking the cell proposes (autoreleased), or null for nothing.
    CodingEffects_XB* prv_effectsOfClickingButtonCell(CodeButtonCell_XB* cell);
    // What switching the cell's button on or off proposes (autoreleased), or null for nothing.
    CodingEffects_XB* prv_effectsOfSettingActivationStateTo_forButtonCell(bool activated, CodeButtonCell_XB* cell);
    // One tick of the coding timer.
    void prv_codingTimerFired();
    // Coding into a timeline whose movie stands still: lag codes end at once.
    bool isTimelinePausedDuringCoding() const;

private:
    CodingGraph_XB* prv_codingGraph() const;
    CodingEffects_XB* prv_effectsOfReactivatingCodeTypeButtonCell(CodeButtonCell_XB* cell);
    void prv_processActualEffects_atEventTime(const CodingEffects_XB* effects, double eventTime);
    // Live transcription windows (code_area_transcription.cpp): opened, relinked to the instance a
    // code made, or closed by the step's effects; their texts go to the coding target before any
    // step that may end codes.
    void prv_showLiveTranscriptionWindowsForEffects(const CodingEffects_XB* effects);
    void prv_showLiveTranscriptionWindowForButton_createdInstance(CWButton* button, KQTimelinePersistentInstance* instance);
    void prv_relinkLiveTranscriptionWindowForButton_toCreatedInstance(CWButton* button,
                                                                     KQTimelinePersistentInstance* instance);
    void prv_closeLiveTranscriptionWindowForButton(const CWButton* button);
    void prv_liveTranscriptionWindowWillClose(KQLiveTranscriptionWindow* window);
    void prv_updateCodingTargetWithAllLiveTranscriptions();
    // Null: no button shows the indicator.
    void prv_setAfterTheFactButtons(const CWButtonSet* buttons);
    // Stops the coding timer and forgets it; nothing when none runs.
    void prv_stopCodingTimer();

protected:
    // Fields, in declaration order.
    CFRef<CodeAreaControlHighlighter_XB*> m_highlighter;
    CodeAreaControlCodingTarget_XB* m_codingTarget = nullptr;   // held through m_codingTargetObject
    std::unordered_map<const NSObject*, CFRef<CodeAreaControlCell_XB*>> m_cells;
    bool m_isCoding = false;
    CFRef<CFMutableDictionaryRef> m_tempVars;
    CFRef<CodeAreaControlFontPanelAccessoryView_XB*> m_fontPanelView;
    std::unordered_map<const CWButton*, std::unique_ptr<KQLiveTranscriptionWindow>> m_liveTranscriptionWindowsByButton;
    CodeWindowController_XB* m_codeWindowController = nullptr;
    CFRef<NSColor*> m_backgroundColor;
    CFRef<CGImageRef> m_backgroundImage;
    CFRef<CGImageRef> m_backgroundImageFlipped;
    int m_backgroundImageFillType = 1;
    bool m_showIPadGuides = false;
    bool _playingWithTranscription = false;
    CFRef<KQAccessibility_CodeWindow*> _kqAccessibilityCodeWindow;
    CFRef<CFMutableArrayRef> _overlayCALayers;

private:
    void prv_applyButtonFrameChange(CFDictionaryRef change);
    void prv_offsetAllButtonsBy(CGFloat dx, CGFloat dy);
    NSScrollView* prv_enclosingScrollView() const;

    CFRef<const NSObject*> m_codingTargetObject;
    CFRef<CFArrayRef> m_rememberedSelectedButtons;
    CFRef<NSMenu*> m_addLabelsMenu;   // the "Add labels" submenu of the last button menu
    bool m_labelsMenuCommandChose = false;        // the Command press held now has chosen its label

public:
    // ---- Inspector, window level and outward operations (code_area_outward.cpp) ----
    // The area owns the inspector's focus while its window is in front: its mode lists the
    // selected buttons and floats one level above the code window, following the window's level.

    // The view's button inspector mode, made on first use and kept for the view's life; null
    // (reported) without a bound button controller. Not owned by the caller.
    CodeButtonInspectorMode_XB* inspectorMode();
    KQInspectorMode* willGainFocusOfInspector(KQInspectorWindow* inspector) override;
    // In coding mode every object is deselected; in editing mode nothing happens.
    void codeButtonInspectorWasHidden(CodeButtonInspectorMode_XB* mode);
    // For CWButton (and its subclasses) only: brings the window and, when asked, the shared
    // inspector forward.
    void prv_showInspectorForObjectClass_newWindowIfNeeded(const char* className, bool newWindowIfNeeded);

    // The level of the view's window plus one; the normal level without a window.
    NSInteger prv_windowLevelAboveSelf() const;
    // The window's level changed: the windows attached to the view follow it.
    void prv_windowLevelChanged();

    void moveButtonToFront(CWButton* button);
    void moveButtonToBack(CWButton* button);
    CodeAreaControlCell_XB* f_cellAtPoint(NSPoint point) const { return prv_cellAtPoint(point); }

    // What automated tests see of the area: one element per shown button, in drawing order.
    struct AccessibilityElement {
        CFRef<CFStringRef> role;    // "button"
        CFRef<CFStringRef> title;   // the button's primary name
        NSRect frame;               // the cell's drawing rectangle, in the window's coordinates
    };
    std::vector<AccessibilityElement> accessibilityChildren() const;

private:
    // Follows the level of whichever window shows the view, and lets the inspector mode forget the
    // view when the view goes.
    struct OutwardLinks {
        explicit OutwardLinks(CodeAreaControl_XB* area);
        ~OutwardLinks();
        OutwardLinks(const OutwardLinks&) = delete;
        OutwardLinks& operator=(const OutwardLinks&) = delete;

        CFRef<CodeButtonInspectorMode_XB*> inspectorMode;
        UInt64 windowLevelToken = 0;
    };
    OutwardLinks m_outwardLinks{this};

public:
    // ---- Links, context menus and name editing (code_area_links.cpp, code_area_menus.cpp,
    // code_area_names.cpp) ----
    // Outward link operations for the inspector: validity, existence, creating and removing links
    // through the bindings, a proposed link drawn without being added, and links of one type shown
    // above the highlight veil. Edits made here are one undo step each of the document's manager.

    // A link between two different shown buttons, neither inactive, that does not repeat a shown
    // link between them (one exclusive and one directed link may join a label and a code button).
    bool prv_linkIsValid(const CWLink* link) const;
    bool f_isLinkValid(const CWLink* link) const { return prv_linkIsValid(link); }
    // Whether a shown link joins the same two buttons with the same type.
    bool f_doesLinkExist(const CWLink* link) const;
    // An invalid link is reported and not added.
    void f_createLink(CWLink* link);
    void f_removeLink(CWLink* link);
    // Shows the link as proposed (null clears the proposal); the link is not added.
    void f_highlightProposedLink(CWLink* link);
    // Pairs with f_stopHighlightingLinks; calls do not nest.
    void f_highlightLinksOfType_forButtons(CWLinkType type, CFArrayRef buttons);
    void f_stopHighlightingLinks();
    // The shown buttons that are not selected (a new array, in no defined order).
    CFRef<CFArrayRef> f_allOtherCodeButtons() const;
    // The document's undo manager; null without a document.
    NSUndoManager* prv_undoManager() const;
    // Sets the key of every object to the value as one undoable change (undo sets each old value
    // back, and redo again).
    void prv_setValue_forKey_ofObjects(CFTypeRef value, CFStringRef key, CFArrayRef objects);

    // Context menus: built anew for each right click; untargeted items reach the view's actions.
    void prv_showContextMenu(const NSEvent* event);
    // Null when there is nothing to offer.
    CFRef<NSMenu*> prv_menuForEvent(const NSEvent* event);
    CFRef<NSMenu*> prv_contextMenuForButton(CWButton* button);
    CFRef<NSMenu*> prv_contextMenuForLink(CWLink* link);
    CFRef<NSMenuItem*> prv_contextMenuItemButtonLocked();
    CFRef<NSMenuItem*> prv_makeRenameContextMenuItemForButton(CWButton* button);
    // Null for an empty list.
    CFRef<NSMenu*> prv_makeRenameSubmenuForLabelTreeNodes_fromButton(CFArrayRef nodes, CWButton* button);
    // Labels tree menus: the front labels master list's tree as a menu whose every item, at every
    // depth, calls the action on the view with the object as represented object; null when no
    // master list is open or its tree makes no menu.
    CFRef<NSMenu*> prv_makeMenuFromFrontMasterLabelsTreeWithRepresentedObject(NSObject* object, CFStringRef action);
    void prv_initialiseLabelsTreeMenu(NSMenu* menu, NSObject* object, CFStringRef action);
    // A label of the "Add labels" submenu was chosen: its name is the item's title, its group the
    // title of the item above it (none at the top of the submenu). An inactive code button starts
    // its code with the label; on a running code the label is added, or taken off again when the
    // item is on. The item's state then toggles.
    void addLabelMenuItemChosen(NSMenuItem* item);
    // Run every 0.01 s while a menu holding the "Add labels" submenu is open: with Command down, the
    // highlighted item, followed into the highlighted submenus, is chosen as a click would choose it,
    // while the menu stays open; one press of Command chooses once.
    void doKeyPressesDuringLabelsMenu(NSMenu* submenu);
    // An Option-right-click on a button: the labels tree pops up, and the label chosen in it
    // becomes the button's name. False (the right click goes on) without Option, off a button or
    // without an open labels tree.
    bool prv_changeButtonNameViaMasterLabelsTreeForMouseEvent(const NSEvent* event);
    void prv_labelsTreeMenuItemChosen(NSMenuItem* item);
    // The menu actions ("prv_menuChangeButtonType:" and the others) with the item as sender.
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // Name editing in place and text position.
    void prv_beginEditingNameOfButton(CWButton* button);
    // Return keeps the typed name (one undo step); cancelling leaves the name as it was.
    void prv_endEditingNameOfButton(bool keepTypedName);
    void prv_updateFieldEditorFrame();
    NSPoint prv_getCenterOfNameTextRectForCell(const CodeButtonCell_XB* cell) const;
    // The button whose name is being edited; null when none.
    CWButton* prv_buttonWithNameBeingEdited() const;
    void f_adjustButtonTextPositionBySize(NSSize size);
    void f_centerButtonText();

    // ---- Font panel (code_area_fonts.cpp) ----
    // The font panel accessory, made on first use with the view as its delegate. Not owned by the
    // caller.
    CodeAreaControlFontPanelAccessoryView_XB* prv_fontPanelAccessory();
    // Shows the font panel for one text attribute set of the selected buttons (a key path of
    // CWButton's three attribute dictionaries); the view becomes its window's first responder, so
    // that the panel's changes reach it.
    void f_showFontPanelForButtonKeyPath(CFStringRef keyPath);
    // The font panel's change: the edited attribute sets of the selected buttons take the chosen
    // font, as one undo step.
    void changeFont(NSObject* sender);
    void f_fontPanelAttributeKeysChanged() override;
public:
    // ---- Copying, pasting and dragging buttons (code_area_pasteboard.cpp) ----
    // In editing mode buttons travel with the links that run between them as a payload
    // (CodeButtonDragInfo_XB) on the general pasteboard or on a drag's; an image on a pasteboard,
    // or in the one image file named on it, becomes a picture button. Copies added to the view
    // they came from are offset and lose their hotkeys; in another view they keep both. A paste,
    // a cut, a drop and a move drag are each one undo step of the document.

    // Edit actions. Copy and cut take the selected buttons in the button controller's order.
    void copy(NSObject* sender);
    void cut(NSObject* sender);
    // The payload on the general pasteboard, else its image centred in the visible area, else a beep.
    void paste(NSObject* sender);
    // Selects every button and link.
    void selectAll(NSObject* sender);
    // By action: cut and copy while a button is selected, paste while the general pasteboard has
    // valid data; other actions are enabled.
    bool validateMenuItem(const NSMenuItem* item) const;
    bool prv_validateAction(CFStringRef action) const;

    // Pasteboards.
    bool prv_pasteboardHasValidData(const NSPasteboard* pasteboard) const;
    // Declares the payload type alone and writes the buttons, the links among them, the view and
    // the location (view coordinates) as drag start.
    void prv_copyButtons_toPasteboard_mouseLocation(CFArrayRef buttons, NSPasteboard* pasteboard, NSPoint location) const;
    std::vector<CodeButtonCell_XB*> prv_selectedButtonCellsInOrder() const;
    // The selected button cells in order when the cell is selected, otherwise the cell alone; a
    // null cell is reported and gives none.
    std::vector<CodeButtonCell_XB*> prv_proposedButtonCellsToBeDraggedForClickedCell(CodeButtonCell_XB* cell) const;
    // The button types the view takes drops of (a shared array).
    static CFArrayRef prv_draggedTypes();

    // Dragging out: a move drag shifts the buttons (locked ones stay and show their lock) from
    // their frames at mouse-down, never above or left of the origin; a copy drag carries copies
    // on the drag pasteboard under an image of the cells.
    void doMoveDragForMouseDownEvent_clickedCell(const NSEvent* event, CodeButtonCell_XB* cell);
    // The end of a move drag: its entries go and the locks are hidden again.
    void prv_moveButtonsMouseUp_context(const NSEvent* event, CFMutableDictionaryRef context);
    void doCopyDragForMouseDownEvent_clickedCell(const NSEvent* event, CodeButtonCell_XB* cell);
    struct DragImage {
        CFRef<CGImageRef> image;
        NSRect alignmentRect;   // where the image covers the view: the union of the cells' drawing rectangles
    };
    DragImage prv_dragImageForButtonCells_andLinkCells(const std::vector<CodeButtonCell_XB*>& buttonCells,
                                                       const std::vector<CodeButtonLinkCell_XB*>& linkCells);
    NSDragOperation draggingSourceOperationMaskForLocal(bool isLocal) const override;

    // Dropping in.
    NSDragOperation draggingEntered(const NSDraggingInfo& drag) override;
    NSDragOperation draggingUpdated(const NSDraggingInfo& drag) override;
    bool prepareForDragOperation(const NSDraggingInfo& drag) override;
    bool performDragOperation(const NSDraggingInfo& drag) override;
    // Zero without a drag; otherwise the drop location in view coordinates minus the payload's
    // drag start, rounded.
    NSSize prv_mouseDifferenceForDragOperation_codeButtonDragInfo(const NSDraggingInfo* drag,
                                                                 const CodeButtonDragInfo_XB* info) const;
    void prv_addDragInfoContentToSelf_dragOperation(CodeButtonDragInfo_XB* info, const NSDraggingInfo* drag);
    // A null image is reported and gives false.
    bool prv_addButtonWithImage_centeredAtPoint(CGImageRef image, NSPoint point);

public:
    // ---- Mouse and keys: event routing, editing clicks and drags, hover, cursor, key edits
    // (code_area_mouse.cpp, code_area_keys.cpp) ----
    // Events are routed by mode. While coding, a left click presses the button under it; in editing
    // mode clicks select, drags run a gesture (rubber band, name move, new link, resize, button
    // move) and keys delete, reorder or shift the selection. A gesture runs from its mouse-down
    // to its mouse-up: while it runs, the drags, the mouse-up and modifier changes reach only the
    // gesture's handlers, and what it changes in the document is one undo step.

    // Routing. A left event with Control held is handled as the matching right event.
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void rightMouseDown(const NSEvent* event) override;
    void rightMouseDragged(const NSEvent* event) override;
    void rightMouseUp(const NSEvent* event) override;
    void flagsChanged(const NSEvent* event) override;
    void mouseEntered(const NSEvent* event) override;
    void mouseExited(const NSEvent* event) override;
    void mouseMoved(const NSEvent* event) override;
    void keyDown(const NSEvent* event) override;
    // Chooses and sets the cursor for the event's location and modifiers.
    void cursorUpdate(const NSEvent* event);
    // The cursor last chosen by cursorUpdate; null before the first.
    NSCursor* p_currentCursor() const { return m_currentCursor; }
    void resetCursorRects() override;

    // The tool tip of the button at the point (view coordinates); null when none or empty.
    CFStringRef toolTipAtPoint_wrapText(NSPoint point, bool* wrap) const override;

    bool acceptsFirstResponder() const override { return true; }
    // Giving up the keyboard clears the hovered button.
    bool resignFirstResponder() override;

    // Edit actions: in coding mode undo takes back the last press; in editing mode it goes up the
    // responder chain, else to the document's undo manager. Cancelling does nothing.
    void undo(NSObject* sender);
    void cancelOperation(NSObject*) {}

    // Key actions on the selection, editing mode only (Up is negative y: the view is flipped).
    void keyDown_deleteSelected(NSObject* sender);
    void keyDown_orderSelectedToFront(NSObject* sender);
    void keyDown_orderSelectedToBack(NSObject* sender);
    void keyDown_orderSelectedForward(NSObject* sender);
    void keyDown_orderSelectedBackward(NSObject* sender);
    void keyDown_shiftSelectedUpGreatly(NSObject* sender);
    void keyDown_shiftSelectedRightGreatly(NSObject* sender);
    void keyDown_shiftSelectedDownGreatly(NSObject* sender);
    void keyDown_shiftSelectedLeftGreatly(NSObject* sender);
    void keyDown_shiftSelectedUpSlightly(NSObject* sender);
    void keyDown_shiftSelectedRightSlightly(NSObject* sender);
    void keyDown_shiftSelectedDownSlightly(NSObject* sender);
    void keyDown_shiftSelectedLeftSlightly(NSObject* sender);

    // Editing clicks.
    void prv_editingLeftMouseDown(const NSEvent* event);
    void prv_editingLeftMouseDoubleClick(const NSEvent* event);
    void prv_editingLeftMouseDragged(const NSEvent* event);
    void prv_editingLeftMouseUp(const NSEvent* event);
    // Shift selects the cell, Command toggles it, a plain click on an unselected cell selects it
    // alone; a null cell deselects everything.
    void prv_changeSelectionOfHitCell_forMouseEvent(CodeAreaControlCell_XB* cell, const NSEvent* event);
    void prv_editingRightMouseDragged(const NSEvent* event);
    void prv_editingRightMouseUp(const NSEvent* event);
    // The zero point means the pointer left the view.
    void prv_updateHoveredButtonAtPoint(NSPoint point);

    // The drag loop. A gesture is named by a prefix ("dragSelect", "moveButtonName",
    // "createLink", "resizeButtons", "moveButtons") and has up to four handlers; a missing one is
    // skipped. The mouse-down handler may refuse the gesture (false).
    using DragGestureDown = bool (CodeAreaControl_XB::*)(const NSEvent* event, CFMutableDictionaryRef context);
    using DragGestureStep = void (CodeAreaControl_XB::*)(const NSEvent* event, CFMutableDictionaryRef context);
    struct DragGesture {
        DragGestureDown mouseDown = nullptr;
        DragGestureStep mouseDragged = nullptr;
        DragGestureStep mouseUp = nullptr;
        DragGestureStep flagsChanged = nullptr;
    };
    // Null for an unknown prefix.
    static const DragGesture* prv_dragGestureNamed(CFStringRef prefix);
    // Starts the gesture (context may be null); an unknown prefix or a null event is reported.
    void prv_runModalDragLoop_mouseDown_context(CFStringRef prefix, const NSEvent* mouseDown,
                                                CFMutableDictionaryRef context);
    bool prv_isRunningDragLoop() const { return m_dragLoop.gesture != nullptr; }

    // Rubber band.
    bool prv_dragSelectMouseDown_context(const NSEvent* event, CFMutableDictionaryRef context);
    void prv_dragSelectMouseDragged_context(const NSEvent* event, CFMutableDictionaryRef context);
    void prv_dragSelectMouseUp_context(const NSEvent* event, CFMutableDictionaryRef context);
    // Moving a button's name (Option-Command drag on the name).
    bool prv_moveButtonNameMouseDown_context(const NSEvent* event, CFMutableDictionaryRef context);
    void prv_moveButtonNameMouseDragged_context(const NSEvent* event, CFMutableDictionaryRef context);
    void prv_moveButtonNameMouseUp_context(const NSEvent* event, CFMutableDictionaryRef context);
    // Drawing a new link with the right button; the modifiers choose its type.
    bool prv_canLinkFromCell(const CodeAreaControlCell_XB* cell) const;
    bool prv_createLinkMouseDown_context(const NSEvent* event, CFMutableDictionaryRef context);
    void prv_createLinkMouseDragged_context(const NSEvent* event, CFMutableDictionaryRef context);
    void prv_createLinkFlagsChanged_context(const NSEvent* event, CFMutableDictionaryRef context);
    void prv_createLinkMouseUp_context(const NSEvent* event, CFMutableDictionaryRef context);
    void prv_updateDestinationButton_ofLinkBeingCreated(CWButton* button, CWLink* link);
    void prv_drawLinkCellBeingCreated();

    // Resizing the selection by a handle: code_area_resize.cpp.

    // Dragging buttons: the first drag event on a button cell starts it.
    void prv_doDragAndDropForMouseDownEvent_clickedCell(const NSEvent* event, CodeAreaControlCell_XB* cell);
    void prv_moveButtonsMouseDragged_context(const NSEvent* event, CFMutableDictionaryRef context);

private:
    // Feeds an event to the running gesture: true when the gesture took it.
    bool prv_dragLoopTakeEvent(const NSEvent* event);
    void prv_endDragLoop();
    // The event's location in view coordinates.
    NSPoint prv_pointOfEvent(const NSEvent* event) const;
    void prv_shiftSelectedButtonsFromKey(NSSize size);

    // The running gesture; what it changes is grouped in the undo manager's group, closed when
    // the gesture ends or the view goes.
    struct DragLoop {
        DragLoop() = default;
        DragLoop(const DragLoop&) = delete;
        DragLoop& operator=(const DragLoop&) = delete;
        ~DragLoop();

        const DragGesture* gesture = nullptr;
        CFRef<CFMutableDictionaryRef> context;
        NSPoint lastPoint{};
        CFRef<NSObject*> undoManager;   // the manager whose group is open
    };
    DragLoop m_dragLoop;
    NSCursor* m_currentCursor = nullptr;   // a shared cursor

public:
    // ---- Alignment and tablet guides (code_area_alignment.cpp) ----

    // The selected buttons aligned on their own reference position, the alignment being the
    // menu item's tag, as one bulk frame update.
    void prv_menuAlignButtons(NSMenuItem* item);
    // Two translucent vertical lines with labels at the tablet screen widths, the full height of
    // the view, into the current context.
    void prv_drawIPadGuides() const;

    // ---- Resizing selected buttons (code_area_resize.cpp) ----
    // Eight handles sit on the rectangle enclosing the selected buttons. Dragging one scales every
    // unlocked selected button in proportion inside that rectangle; Shift keeps its aspect ratio.
    // Each drag step starts again from the frames remembered at mouse-down, and the drag ends as
    // one undo step from the frames at mouse-down to the final ones. Buttons never become thinner
    // than 2 points.

    // The eight handle centres on the rectangle, in handle order.
    static std::vector<NSPoint> prv_resizeHandlePointsOnRect(NSRect rect);
    static NSRect prv_resizeHandleRectAtPoint(NSPoint centre);
    // The first handle whose square holds the point (view coordinates), or NSNotFound.
    NSUInteger prv_resizeHandleAtPoint(NSPoint point) const;
    // Null (logged) for a number that is not a handle. Not owned by the caller.
    static NSCursor* prv_cursorForResizeHandle(NSInteger handle);
    // The rectangle edges that the handle moves; empty (logged) for a number that is not a handle.
    static std::vector<NSRectEdge> prv_resizeEdgesForHandle(NSInteger handle);

    void prv_drawResizeHandles() const;
    static void prv_drawResizeHandleInRect(NSRect square);

    // Starts the "resizeButtons" gesture for the handle from the mouse-down on it; locked buttons
    // of the selection show their lock until its mouse-up.
    void prv_doResizeForHandle_mouseDownEvent(NSUInteger handle, const NSEvent* event);
    // The gesture's steps; the context holds its state under the CONTEXT_ keys below. The
    // mouse-down answers false (and changes nothing) without edges or a selected button.
    bool prv_resizeButtonsMouseDown_context(const NSEvent* event, CFMutableDictionaryRef context);
    void prv_resizeButtonsMouseDragged_context(const NSEvent* event, CFMutableDictionaryRef context);
    void prv_resizeButtonsFlagsChanged_context(const NSEvent* event, CFMutableDictionaryRef context);
    void prv_resizeButtonsMouseUp_context(const NSEvent* event, CFMutableDictionaryRef context);
    static bool prv_defaultShouldKeepAspectDuringCurrentResize() { return false; }
    static void prv_setDisplaysLock_forButtonCellsIfLocked(bool displays, const std::vector<CodeButtonCell_XB*>& cells);

    // Rectangle arithmetic of the drag: one edge or two edges (a corner) moved to the point,
    // optionally keeping the rectangle's aspect ratio; the result may have a negative size.
    static NSRect prv_resizeEdges_ofRect_toPoint_keepAspectRatio(const std::vector<NSRectEdge>& edges, NSRect rect,
                                                                 NSPoint point, bool keepAspect);
    static NSRect prv_resizeSingleEdge_ofRect_toPoint_keepAspectRatio(NSRectEdge edge, NSRect rect, NSPoint point,
                                                                      bool keepAspect);
    static NSRect prv_resizeTwoEdges_ofRect_toPoint_keepAspectRatio(const std::vector<NSRectEdge>& edges, NSRect rect,
                                                                    NSPoint point, bool keepAspect);
    static bool prv_convertEdges_toCorner(const std::vector<NSRectEdge>& edges, q_RECT_corner& corner);
    static NSPoint prv_closestPointTo_alongDiagonalOfRect_throughCorner(NSPoint point, NSRect rect,
                                                                         q_RECT_corner corner);
    // Maps the remembered frames of the unlocked selected buttons from the old enclosing
    // rectangle into the new one, as one bulk frame update.
    void prv_resizeSelectedButtonsFromEnclosingRect_toNewEnclosingRect(NSRect oldRect, NSRect newRect);
    static NSRect prv_resizeFrame_fromOldEnclosingRect_toNewEnclosingRect(NSRect frame, NSRect oldRect, NSRect newRect);

    // Frames remembered at the start of a resize, by button identity.
    void prv_rememberFramesOfButtons(CFArrayRef buttons);
    // The zero rectangle (logged) when none was remembered for the button.
    NSRect prv_recallFrameForButton(const CWButton* button) const;
    void prv_forgetFramesOfButtons();
    void prv_resetButtonFramesToRememberedFrames();

private:
    void prv_refitDuringResize(CFMutableDictionaryRef context);
};

template <class ObjectClass>
CFRef<CFArrayRef> CodeAreaControl_XB::prv_allObjectsOfClass() const
{
    std::vector<const void*> objects;
    for (const auto& entry : m_cells)
        if (dynamic_cast<const ObjectClass*>(entry.first))
            objects.push_back(entry.first);
    return CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, objects.data(), static_cast<CFIndex>(objects.size()), &kCFTypeArrayCallBacks));
}

template <class CellClass>
std::vector<CellClass*> CodeAreaControl_XB::prv_allCellsOfClass() const
{
    std::vector<CellClass*> cells;
    for (const auto& entry : m_cells)
        if (auto* cell = dynamic_cast<CellClass*>(entry.second.get()))
            cells.push_back(cell);
    return cells;
}

template <class CellClass>
std::vector<CellClass*> CodeAreaControl_XB::prv_selectedCellsOfClass() const
{
    std::vector<CellClass*> cells = prv_allCellsOfClass<CellClass>();
    std::erase_if(cells, [](const CellClass* cell) { return !cell->isHighlighted(); });
    return cells;
}

template <class ObjectClass>
CFRef<CFArrayRef> CodeAreaControl_XB::prv_selectedObjectsOfClass() const
{
    std::vector<const void*> objects;
    for (const auto& entry : m_cells)
        if (entry.second->isHighlighted() && dynamic_cast<const ObjectClass*>(entry.first))
            objects.push_back(entry.first);
    return CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, objects.data(), static_cast<CFIndex>(objects.size()), &kCFTypeArrayCallBacks));
}

// Posted by a button area after a press changed a button: object the area, user info
// "codeButton" (the CWButton) and "wasActivated" (a boolean).
extern const CFStringRef UserToggledCodeButtonNotification_XB;

// Keys of the view's transient state during a move drag: the buttons moved, the mouse-down point
// in screen coordinates and the buttons' frames at mouse-down (in the same order).
extern const CFStringRef TEMP_VAR_MOVE_DRAGGED_BUTTONS;
extern const CFStringRef TEMP_VAR_MOVE_DRAG_START_POINT;
extern const CFStringRef TEMP_VAR_MOVE_DRAG_ORIGINAL_BUTTON_FRAMES;
