// The view in which the analyst draws, over a playing movie (drawing_overlay.h) or in a drawing
// window: it shows one timed drawing through the drawing library's visual drawing over a white
// background layer, flipped (origin top left), and scales the drawing to fit its bounds when asked.
// Objects the user adds show for 3 s from the drawing's current time (less at the drawing's end)
// and are selected together once the current event is done.
//
// Mouse: with the tool kit's current tool the click or drag makes that tool's object (Shift keeps
// the shapes square) and the notification KQToolKitDidFinishUsingCurrentTool follows; with the
// selector a click selects (Command toggles, Shift adds; an empty click selects the background
// when the view draws one), a drag moves the object under the mouse or the selection (Option
// drags copies), and a drag from empty space (or with Shift) selects with a rubber band; a double
// click edits a text object's text in place. A text box the text tool makes is edited at once and
// widens with its text; an edit's typing is one undo step, as are each addition and deletion.
// Shift-Option clicks, clicks the view does not use while it draws no background, right clicks
// without a menu and the wheel go to the delegate.
// Commands: delete, select all, the four z-order moves, a new line starting the text editing, cut,
// copy and paste of drawing objects (as one container on the general pasteboard) and images, and
// the context menu of cut, copy, paste and the moves. Repeated pastes of one container cascade 20
// points apart. Images dropped on the view are placed centred at the drop; dropped movie files go
// to the movie windows' drop handling. Main thread only.
#pragma once

#include "drawing/drawing_background_proxy.h"
#include "drawing/drawing_objects_pasteboard.h"
#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/selection_controller.h"
#include "drawing/sketchwork/visual/text_box_visual.h"
#include "drawing/sketchwork/tool.h"
#include "drawing/sketchwork/tool_kit.h"
#include "drawing/sketchwork/visual/visual_drawing.h"
#include "drawing/sketchwork/visual/visual_shaped_object.h"
#include "platform/appkit/controls/font_panel.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/views/view.h"
#include "ui/windows/info_panel_modes.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KQDrawingTextEditor;
class KQDrawingView;
class NSTextField;

// Posted with the tool kit as object after each use of a drawing tool.
extern const CFStringRef KQToolKitDidFinishUsingCurrentTool;

// The host of a drawing view: told of each tool use (of the tool that made a new text box once
// its typing ends), and given the input the view does not use.
class KQDrawingViewDelegate {
public:
    virtual ~KQDrawingViewDelegate() = default;
    virtual void drawingViewWillUseTool(KQDrawingView*) {}
    // tool: null for the selector.
    virtual void drawingView_didUseTool(KQDrawingView*, ZBDrawingTool*) {}
    virtual void drawingView_didntHandleMouseEvent(KQDrawingView*, const NSEvent*) {}
    virtual void drawingView_didntHandleScrollEvent(KQDrawingView*, const NSEvent*) {}
};

class KQDrawingView : public NSView,
                      public ZBVisualDrawingDelegate,
                      public ZBInPlaceTextEditDelegate,
                      public ZBDrawingToolDelegate,
                      public NSKeyValueCoding,
                      public NSKeyValueObserver,
                      public KQInspectorFocusResponder,
                      public NSDraggingDestination,
                      public NSFontPanelValidation {
public:
    // The creator holds one reference.
    explicit KQDrawingView(NSRect frame);
    ~KQDrawingView() override;

    // Binding. The drawing and tool kit are retained; the delegate is not.
    KQDrawing* drawing() const { return drawing_.get(); }
    void setDrawing(KQDrawing* drawing);
    ZBDrawingToolKit* toolkit() const { return toolkit_.get(); }
    void setToolkit(ZBDrawingToolKit* toolkit) { toolkit_ = CFRef<ZBDrawingToolKit*>::retain(toolkit); }
    ZBSelectionController* selectionController() const { return selectionController_.get(); }
    void setSelectionController(ZBSelectionController* controller);
    KQDrawingViewDelegate* delegate() const { return delegate_; }
    void setDelegate(KQDrawingViewDelegate* delegate) { delegate_ = delegate; }

    // Flags.
    bool scaleDrawingToFitBounds() const { return scaleDrawingToFitBounds_; }
    void setScaleDrawingToFitBounds(bool scale);
    bool allowsTemporaryDrawings() const { return allowsTemporaryDrawings_; }
    void setAllowsTemporaryDrawings(bool allows) { allowsTemporaryDrawings_ = allows; }
    // Whether new objects become temporary where allowed: the answer of the query (the palette's
    // telestration switch), false without one.
    bool drawingsAreTemporary() const;
    void setDrawingsAreTemporaryQuery(std::function<bool()> query) { drawingsAreTemporaryQuery_ = std::move(query); }
    // What owns the inspector while the view is in the responder chain (the host's inspector,
    // properties_host.h; not retained); null when none.
    NSObject* inspectorFocusOwner() override { return inspectorFocusOwner_; }
    void setInspectorFocusOwner(NSObject* owner) { inspectorFocusOwner_ = owner; }
    // What a double click on an object without text shows (the inspector); nothing when unset.
    void setShowInspector(std::function<void()> show) { showInspector_ = std::move(show); }
    bool keepAllObjectsVisible() const { return keepAllObjectsVisible_; }
    void setKeepAllObjectsVisible(bool keep) { keepAllObjectsVisible_ = keep; }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool draws);
    // Applies to the drawing and the rubber band only; the background keeps its state.
    bool isDrawingHidden() const;
    void setDrawingHidden(bool hidden);
    // Not owned by the caller; null when none.
    CFStringRef sourceType() const { return sourceType_.get(); }
    void setSourceType(CFStringRef type) { sourceType_ = CFRef<CFStringRef>::retain(type); }

    // The view that draws this one (hidden) over its own content, told to redisplay with it; null
    // when the view draws itself. Not retained.
    void setDrawingHost(NSView* host) { drawingHost_ = host; }

    // Layers and scale.
    ZBVisualDrawing* drawingLayer() const { return drawingLayer_.get(); }
    ZBVisualShapedObject* backgroundLayer() const { return backgroundLayer_.get(); }
    // The background as a selectable fill target, made on first need for the drawing shown; null
    // without a drawing.
    KQDrawingBackgroundProxyLayer* backgroundProxy();
    CALayer* selectionRectLayer() const { return selectionRectLayer_.get(); }
    double scale() const { return drawingLayer_->scale(); }
    void sizeLayerToFitBounds();
    void forceToRelayoutLayer();

    // Objects and selection.
    ZBVisualFramedObject* lastAddedVisualObject() const { return lastAddedVisualObject_.get(); }
    void makeAllDrawingObjectsVisible();
    // New lists (the caller releases them): the drawing objects behind the selection, and the same
    // ascending by order index.
    CFArrayRef copySelectedDrawingObjects() const;
    CFArrayRef copyOrderedSelectedDrawingObjects() const;
    // The topmost shown object whose shape holds the view point; null when none.
    ZBVisualFramedObject* visualObjectAtUnscaledPoint(CGPoint point) const;
    // The shown objects meeting the rectangle of view points, in layer order.
    std::vector<ZBVisualFramedObject*> visualObjectsWithinRect(CGRect rect) const;
    // The event's location (the mouse's for null) in view points, divided by the scale when asked.
    CGPoint locationOfMouseEvent_scaled(const NSEvent* event, bool scaled) const;
    // A new picture of the view without knobs (the caller releases it).
    CGImageRef newImageOfDrawing();

    // Mouse and tools.
    static const char* displayNameForTool(const ZBTool* tool);
    static bool canToolBeConstrainedToSquare(const ZBDrawingTool* tool);
    bool useTool_mouseDownEvent(ZBDrawingTool* tool, const NSEvent* mouseDown);
    bool useSelectorToolWithMouseDownEvent(const NSEvent* mouseDown);
    bool modifySelectionWithMouseEvent(const NSEvent* mouseDown);
    void useNonSelectorTool_mouseDownEvent(ZBDrawingTool* tool, const NSEvent* mouseDown);
    // New visuals of copies of the objects' drawing objects, added to the drawing; empty when the
    // copies could not be made.
    std::vector<ZBVisualFramedObject*> duplicateVisualObjects(const std::vector<ZBVisualFramedObject*>& visuals);
    void updateCursor();

    // Commands.
    void deleteForward(NSObject* sender);
    void deleteBackward(NSObject* sender) { deleteForward(sender); }
    void insertNewline(NSObject* sender);
    void selectAll(NSObject* sender);
    void deselectAll(NSObject* sender);
    void moveSelectedObjectsToFront(NSObject* sender);
    void moveSelectedObjectsToBack(NSObject* sender);
    void moveSelectedObjectsForward(NSObject* sender);
    void moveSelectedObjectsBackwards(NSObject* sender);

    // Fonts: the font panel's choice goes to the selection's text attributes, through the
    // inspector's text-attributes section, which also gives the panel's modes.
    void changeFont(NSObject* sender);
    NSUInteger validModesForFontPanel(NSFontPanel* panel) const override;

    // Pasteboard.
    void cut(NSObject* sender);
    void copy(NSObject* sender);
    void paste(NSObject* sender);
    // Whether the general pasteboard holds an image or a container.
    bool canPaste() const;
    // The selected drawing objects in a new container, alone on the general pasteboard; null (and
    // a beep) without a selected drawing object.
    CFRef<KQDrawingObjectsPasteboardContainer*> makeCopyOfSelectedDrawingObjectsToGeneralPasteboard();
    // Adds copies of the container's objects in front, moved by the cascade offset, and selects them.
    void pasteDrawingObjectsContainer(KQDrawingObjectsPasteboardContainer* container);
    // Adds an image object of the image's size centred at the point of the drawing.
    void pasteImage_centeredAtPoint(CGImageRef image, CGPoint center);

    // Drops.
    NSDragOperation draggingEntered(const NSDraggingInfo& drag) override;
    NSDragOperation draggingUpdated(const NSDraggingInfo& drag) override;
    bool prepareForDragOperation(const NSDraggingInfo&) override { return true; }
    bool performDragOperation(const NSDraggingInfo& drag) override;

    // In-place text editing.
    void startInPlaceEditingObject(ZBVisualTextBox* visual) override;
    bool isBeingEditedObject(const ZBVisualFramedObject* visual) const { return visual && visual == textObjectBeingEdited_.get(); }
    void stopTextEditing(bool keepText);
    // The editor ended the edit (Return, or it lost the keyboard): the text is kept.
    void textEditorDidEndEditing();
    // The editor's whole text into the object being edited.
    void applyFieldEditorTextFrom(NSTextField* editor);
    void commitEditing() { stopTextEditing(true); }
    ZBVisualTextBox* textObjectBeingEdited() const { return textObjectBeingEdited_.get(); }
    // Whether the responder is the editor of a text being edited in a drawing view, which takes
    // every key itself.
    static bool isTextEditor(const NSResponder* responder);

    // NSView and responder.
    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return drawsBackground(); }
    bool acceptsFirstResponder() const override { return true; }
    bool acceptsFirstMouse(const NSEvent*) const override { return true; }
    void setFrame(NSRect frame) override;
    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;
    void rightMouseDown(const NSEvent* event) override;
    void scrollWheel(const NSEvent* event) override;
    void mouseMoved(const NSEvent* event) override;
    void mouseEntered(const NSEvent* event) override { mouseMoved(event); }
    void mouseExited(const NSEvent* event) override { mouseMoved(event); }
    void keyDown(const NSEvent* event) override;
    // Runs the command of a key the view answers (delete, a new line); false for another key.
    bool performKeyCommand(const NSEvent* event);
    // Whether another view draws this one (its window's widgets then hand it no keys).
    bool isDrawnByHost() const { return drawingHost_ != nullptr; }
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void updateTrackingAreas() override;
    // The context menu (autoreleased), or null.
    NSMenu* menuForEvent(const NSEvent* event);

    // Library delegates.
    void visualDrawing_didAddVisualObject(ZBVisualDrawing* visualDrawing, ZBVisualFramedObject* visual) override;
    void visualDrawing_willRemoveVisualObject(ZBVisualDrawing*, ZBVisualFramedObject*) override {}
    bool drawingTool_shouldAddObjectToDrawing(ZBDrawingTool* tool, ZBFramedObject* object) override;
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;

    const NSKeyValueKeys& keyValueKeys() const override;
    CFTypeID typeID() const override;

private:
    void makeLayers();
    void observeSelection();
    void observeDrawing();
    void stopObservingDrawing();
    void delayedSelectObject(ZBVisualFramedObject* visual);
    void objectsWereRemovedFromDrawing(CFArrayRef objects);
    void animatedVisibleDidChange(const NSObject* object);
    void selectionDidChange();
    void dragSelectionRectangle(const NSEvent* mouseDown, CFRef<NSEvent*> first);
    void dragMovableObject(ZBVisualFramedObject* visual, const NSEvent* mouseDown, CFRef<NSEvent*> first);
    CFRef<NSEvent*> nextTrackedEvent(bool withFlags) const;
    void logUseTool(ZBDrawingTool* tool) const;
    std::vector<ZBVisualFramedObject*> selectedVisualObjects() const;
    void selectVisualObjects(const std::vector<ZBVisualFramedObject*>& visuals);
    void redisplay();
    // Names the undo step just registered on the drawing's undo manager.
    void nameUndoStep(CFStringRef name) const;
    // Starts editing the text box the text tool has just made, once it is selected.
    void editNewTextBoxWhenSelected();
    // The delegate told of the use of the tool that made the text box just edited (queued).
    void tellToolUseAfterTyping();
    // The new text box being edited as wide as its text.
    void fitNewTextBoxToItsText();
    // The edit of the text box, from the text and frame it had when editing began, as one step.
    void registerTextEditUndo(ZBVisualTextBox* edited);

    CFRef<KQDrawing*> drawing_;
    CFRef<ZBDrawingToolKit*> toolkit_;
    CFRef<ZBSelectionController*> selectionController_;
    KQDrawingViewDelegate* delegate_ = nullptr;
    bool scaleDrawingToFitBounds_ = false;
    bool allowsTemporaryDrawings_ = false;
    bool keepAllObjectsVisible_ = false;
    bool isLoadingDrawing_ = false;
    bool drawsBackground_ = true;
    NSView* drawingHost_ = nullptr;
    CFRef<CALayer*> rootLayer_;
    CFRef<ZBVisualDrawing*> drawingLayer_;
    CFRef<ZBVisualShapedObject*> backgroundLayer_;
    CFRef<KQDrawingBackgroundProxyLayer*> backgroundProxy_;
    NSObject* inspectorFocusOwner_ = nullptr;
    CFRef<CALayer*> selectionRectLayer_;
    CFRef<ZBVisualTextBox*> textObjectBeingEdited_;
    // What the text object being edited held when editing began.
    CFRef<CFStringRef> editedText_;
    CGRect editedFrame_{};
    // A text box the text tool has just made, edited once it is selected; and, while edited, the
    // box that widens with its text.
    CFRef<ZBVisualTextBox*> newTextBox_;
    CFRef<ZBVisualTextBox*> growingTextBox_;
    // The use of the tool that made the new text box, told to the delegate once its typing ends, so
    // that what the delegate shows (a question) does not take the keys typed into the box.
    CFRef<ZBDrawingTool*> toolUseToTell_;
    // The time of the key event that ended the last text edit, which the view's own key commands
    // then pass over.
    std::optional<double> keyEndingTextEdit_;
    CFRef<KQDrawingTextEditor*> fieldEditor_;
    std::function<bool()> drawingsAreTemporaryQuery_;
    std::function<void()> showInspector_;
    CGPoint lastMousePoint_{};
    CGPoint lastToolPoint_{};
    std::vector<CFRef<ZBVisualFramedObject*>> delayedSelectedObjects_;
    std::unique_ptr<std::vector<ZBVisualFramedObject*>> caughtAddedVisualObjects_;
    CFRef<ZBVisualFramedObject*> lastAddedVisualObject_;
    CFRef<CFStringRef> sourceType_;
    SInt32 lastPastedIdentifier_ = 0;
    CGPoint lastPastedOffset_{};
    std::vector<NSNotificationCenter::Token> drawingObservers_;
    NSNotificationCenter::Token selectionObserver_ = 0;
    NSNotificationCenter::Token visibilityObserver_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
