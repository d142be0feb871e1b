#include "drawing/drawing_view.h"

#include "core/cocoa_support.h"
#include "core/cocoa_extensions.h"
#include "core/text/translation.h"
#include "drawing/drawing_tool_kinds.h"
#include "drawing/drawing_tool_use.h"
#include "drawing/properties_line_endings_text_attributes.h"
#include "drawing/sketchwork/angle_tool.h"
#include "drawing/sketchwork/image.h"
#include "drawing/sketchwork/layer_object.h"
#include "drawing/sketchwork/line_tools.h"
#include "drawing/sketchwork/object_list.h"
#include "drawing/sketchwork/quartz_utilities.h"
#include "drawing/sketchwork/shape_tools.h"
#include "drawing/sketchwork/spline_tool.h"
#include "drawing/sketchwork/framed_object.h"
#include "drawing/sketchwork/interfaces.h"
#include "drawing/sketchwork/stroked_line.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/text_box.h"
#include "drawing/sketchwork/text_tool.h"
#include "drawing/sketchwork/timeline_instance.h"
#include "movie/movie_view.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/text/field_editor.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/mouse_tracking.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/number.h"
#include "platform/cf/url.h"

#include <algorithm>
#include <cmath>
#include <cstring>

const CFStringRef KQToolKitDidFinishUsingCurrentTool = CFSTR("KQToolKitDidFinishUsingCurrentTool");

namespace {

// Whether the list holds the object itself (compared by address: a sender need not be an object of
// the list's kind).
bool holdsObject(CFArrayRef list, const void* object)
{
    for (CFIndex i = 0; list && i < CFArrayGetCount(list); ++i)
        if (CFArrayGetValueAtIndex(list, i) == object)
            return true;
    return false;
}

constexpr CFTypeID kDrawingViewTypeID = 0x4B514456;   // 'KQDV'
// The width a new text box keeps beyond its text, as the text tool gives it.
constexpr double kNewTextBoxSpareWidth = 10;
// How long one wait for the next event of a gesture lasts before the button is looked at again.
constexpr double kTrackingWaitSeconds = 0.25;
// What the view takes dropped: images and image or movie files.
CFArrayRef draggedTypes()
{
    static const CFArrayRef types = [] {
        CFMutableArrayRef list = CFArrayCreateMutableCopy(nullptr, 0, NSImage_imagePasteboardTypes());
        CFArrayAppendValue(list, NSFilenamesPboardType);
        return list;
    }();
    return types;
}

// How far each repeated paste of one copy lands from the one before.
constexpr double kPasteCascadeStep = 20;
int kSizeContext;

constexpr NSEventMask kDragOrUpMask =
    NSEventMaskFromType(NSEventTypeLeftMouseDragged) | NSEventMaskFromType(NSEventTypeLeftMouseUp);
constexpr NSEventMask kDragUpOrFlagsMask = kDragOrUpMask | NSEventMaskFromType(NSEventTypeFlagsChanged);

bool primaryButtonDown() { return platform::eventPump().mouseButtons() & platform::kPrimaryMouseButton; }

ZBFramedObject* drawingObjectOf(ZBVisualFramedObject* visual)
{
    return visual ? dynamic_cast<ZBFramedObject*>(visual->dataObject()) : nullptr;
}

template <typename Object>
CFRef<CFArrayRef> listOfObjects(const std::vector<Object*>& objects)
{
    auto list = sketchwork::newList();
    for (Object* object : objects)
        CFArrayAppendValue(list.get(), static_cast<const NSObject*>(object));
    return CFRef<CFArrayRef>::retain(list.get());
}

// Paints the rubber band: the selection colour at half alpha, bordered 2 points wide.
class RubberBandPainter : public CALayerDelegate {
public:
    void drawLayer_inContext(CALayer* layer, CGContextRef context) override
    {
        const CGRect rect = layer->bounds();
        CGContextSetRGBFillColor(context, 0.22, 0.46, 0.84, 0.5);
        CGContextFillRect(context, rect);
        CGContextSetRGBStrokeColor(context, 0.22, 0.46, 0.84, 1);
        CGContextSetLineWidth(context, 2);
        CGContextStrokeRect(context, CGRectInset(rect, 1, 1));
    }
};

RubberBandPainter& rubberBandPainter()
{
    static RubberBandPainter painter;
    return painter;
}

// The point's perpendicular projection on the 45-degree diagonal through the anchor.
CGPoint constrainedToSquare(CGPoint point, CGPoint anchor)
{
    return KQPointConstrainToLine(point, anchor, CGPointMake(anchor.x + 1, anchor.y + 1), false);
}

}  // namespace

// The field editor over a text object: every change reaches the object, the end keeps the text.
class KQDrawingTextEditor : public NSFieldEditor {
public:
    KQDrawingTextEditor(NSRect frame, KQDrawingView* view) : NSFieldEditor(frame), view_(view) {}
    void textDidChange() override { view_->applyFieldEditorTextFrom(this); }
    void textDidEndEditing() override { view_->textEditorDidEndEditing(); }
    void cancelOperation() override { view_->stopTextEditing(false); }

private:
    KQDrawingView* view_;
};

KQDrawingView::KQDrawingView(NSRect frame)
    : NSView(frame), selectionController_(CFRef<ZBSelectionController*>::adopt(new ZBSelectionController()))
{
    makeLayers();
    setDrawsBackground(true);
    NSView_registerForDraggedTypes(this, draggedTypes());
    visibilityObserver_ = NSNotificationCenter::defaultCenter()->addObserver(
        ZBAnimatedVisibleDidChangeNotification, nullptr,
        [this](const NSNotification& note) { animatedVisibleDidChange(static_cast<const NSObject*>(note.object())); });
    observeSelection();
}

KQDrawingView::~KQDrawingView()
{
    *alive_ = false;
    toolUseToTell_ = {};
    stopTextEditing(false);
    NSNotificationCenter::defaultCenter()->removeObserver(visibilityObserver_);
    NSNotificationCenter::defaultCenter()->removeObserver(selectionObserver_);
    stopObservingDrawing();
    drawingLayer_->setDelegate(nullptr);
    drawingLayer_->setDrawing(nullptr);
}

void KQDrawingView::makeLayers()
{
    const auto fill = CFRef<ZBFill*>::adopt(KQDrawing::newDefaultBackgroundFill());
    const auto background = CFRef<ZBShapedObject*>::adopt(new ZBShapedObject(bounds()));
    background->setFill(fill.get());
    background->setStrokeHidden(true);
    backgroundLayer_ = CFRef<ZBVisualShapedObject*>::adopt(new ZBVisualShapedObject(background.get()));
    backgroundLayer_->update();

    drawingLayer_ = CFRef<ZBVisualDrawing*>::adopt(new ZBVisualDrawing());
    drawingLayer_->setDelegate(this);
    drawingLayer_->layer()->setAnchorPoint(CGPointMake(0, 0));

    selectionRectLayer_ = CFRef<CALayer*>::adopt(CALayer::layer());
    selectionRectLayer_->setAnchorPoint(CGPointMake(0, 0));
    selectionRectLayer_->setHidden(true);
    selectionRectLayer_->setDelegate(&rubberBandPainter());

    rootLayer_ = CFRef<CALayer*>::adopt(CALayer::layer());
    rootLayer_->setAnchorPoint(CGPointMake(0, 0));
    rootLayer_->addSublayer(backgroundLayer_->layer());
    rootLayer_->addSublayer(drawingLayer_->layer());
    rootLayer_->addSublayer(selectionRectLayer_.get());
    forceToRelayoutLayer();
}

// Binding

void KQDrawingView::setDrawing(KQDrawing* drawing)
{
    if (drawing == drawing_.get())
        return;
    stopTextEditing(true);
    stopObservingDrawing();
    selectionController_->deselectAll();
    backgroundProxy_ = CFRef<KQDrawingBackgroundProxyLayer*>();
    drawing_ = CFRef<KQDrawing*>::retain(drawing);
    isLoadingDrawing_ = true;
    drawingLayer_->setDrawing(drawing);
    if (drawing) {
        drawing->backgroundFill()->setUpObjectWithSelf(backgroundLayer_->shapedObject()->fill());
        backgroundLayer_->fillDidChange();
    }
    isLoadingDrawing_ = false;
    if (drawing) {
        observeDrawing();
        if (keepAllObjectsVisible_)
            makeAllDrawingObjectsVisible();
    }
    sizeLayerToFitBounds();
    redisplay();
}

void KQDrawingView::observeDrawing()
{
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    drawingObservers_.push_back(centre->addObserver(
        ZBDrawingDidRemoveDrawingObjectNotification, static_cast<const NSObject*>(drawing_.get()),
        [this](const NSNotification& note) {
            objectsWereRemovedFromDrawing(static_cast<CFArrayRef>(
                note.userInfo() ? CFDictionaryGetValue(note.userInfo(), ZBDrawingObjectsKey) : nullptr));
        }));
    drawingObservers_.push_back(centre->addObserver(ZBDrawingDidAddDrawingObjectNotification,
                                                    static_cast<const NSObject*>(drawing_.get()),
                                                    [this](const NSNotification&) { redisplay(); }));
    // A view drawn by its host (the movie under an overlay) is shown again only when asked: a
    // restyled, moved or resized object of the drawing asks for it.
    for (CFStringRef name : {ZBFillObjectDidChangeNotification, ZBStrokeObjectDidChangeNotification,
                             ZBShapeObjectDidChangeNotification, ZBTextObjectDidChangeNotification,
                             ZBLineEndingOriginChangedNotification, ZBLineEndingDestinationChangedNotification,
                             ZBFramedObjectPositionDidChangeNotification, ZBFramedObjectBoundsDidChangeNotification})
        drawingObservers_.push_back(centre->addObserver(name, nullptr, [this](const NSNotification& note) {
            if (drawing_ && holdsObject(drawing_->drawingObjects(), note.object()))
                redisplay();
        }));
    if (NSUndoManager* undo = drawing_->undoManager())
        for (CFStringRef name : {NSUndoManagerDidUndoChangeNotification, NSUndoManagerDidRedoChangeNotification})
            drawingObservers_.push_back(centre->addObserver(name, static_cast<const NSObject*>(undo), [this](const NSNotification&) {
                drawingLayer_->displayKnobs();
                if (keepAllObjectsVisible_)
                    makeAllDrawingObjectsVisible();
                redisplay();
            }));
}

void KQDrawingView::stopObservingDrawing()
{
    for (NSNotificationCenter::Token token : drawingObservers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    drawingObservers_.clear();
}

void KQDrawingView::setSelectionController(ZBSelectionController* controller)
{
    if (!controller || controller == selectionController_.get())
        return;
    NSNotificationCenter::defaultCenter()->removeObserver(selectionObserver_);
    selectionController_ = CFRef<ZBSelectionController*>::retain(controller);
    observeSelection();
}

void KQDrawingView::observeSelection()
{
    selectionObserver_ = NSNotificationCenter::defaultCenter()->addObserver(
        ZBSelectionDidChangeNotification, static_cast<const NSObject*>(selectionController_.get()),
        [this](const NSNotification&) { selectionDidChange(); });
}

void KQDrawingView::selectionDidChange()
{
    stopTextEditing(true);
    drawingLayer_->displayKnobs();
    redisplay();
}

// Flags, layers and scale

bool KQDrawingView::drawingsAreTemporary() const { return drawingsAreTemporaryQuery_ && drawingsAreTemporaryQuery_(); }

void KQDrawingView::setScaleDrawingToFitBounds(bool scale)
{
    if (scale == scaleDrawingToFitBounds_)
        return;
    if (!scale)
        removeObserver_forKeyPath_context(this, this, CFSTR("drawing.size"), &kSizeContext);
    scaleDrawingToFitBounds_ = scale;
    if (scale)
        addObserver_forKeyPath_options_context(this, this, CFSTR("drawing.size"), 0, &kSizeContext);
    sizeLayerToFitBounds();
}

void KQDrawingView::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef, void* context)
{
    if (context == &kSizeContext)
        sizeLayerToFitBounds();
}

const NSKeyValueKeys& KQDrawingView::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.property<KQDrawingView, KQDrawing*>("drawing", &KQDrawingView::drawing);
        return table;
    }();
    return keys;
}

void KQDrawingView::setDrawsBackground(bool draws)
{
    drawsBackground_ = draws;
    backgroundLayer_->layer()->setHidden(!draws);
    redisplay();
}

bool KQDrawingView::isDrawingHidden() const { return drawingLayer_->layer()->isHidden(); }

void KQDrawingView::setDrawingHidden(bool hidden)
{
    drawingLayer_->layer()->setHidden(hidden);
    selectionRectLayer_->setHidden(hidden || selectionRectLayer_->isHidden());
    redisplay();
}

void KQDrawingView::sizeLayerToFitBounds()
{
    double scale = 1.0;
    const NSSize size = bounds().size;
    if (scaleDrawingToFitBounds_ && drawing_ && (drawing_->size().width != 0 || drawing_->size().height != 0) &&
        (size.width != 0 || size.height != 0) && drawing_->size().width > 0 && drawing_->size().height > 0) {
        const double widthRatio = size.width / drawing_->size().width;
        const double heightRatio = size.height / drawing_->size().height;
        scale = heightRatio > widthRatio ? widthRatio : heightRatio;
    }
    drawingLayer_->setScale(scale);
    if (toolkit_)
        for (int slot = 0; slot < ZBDrawingToolKit::slotCount; ++slot)
            toolkit_->tool(static_cast<ZBDrawingToolKit::Slot>(slot))->setScale(scale);
    redisplay();
}

void KQDrawingView::forceToRelayoutLayer()
{
    const CGRect all = CGRectMake(0, 0, bounds().size.width, bounds().size.height);
    rootLayer_->setBounds(all);
    drawingLayer_->setBounds(all);
    backgroundLayer_->shapedObject()->setFrame(all);
    backgroundLayer_->update();
    // Updating shows the layer again as its object is visible.
    backgroundLayer_->layer()->setHidden(!drawsBackground_);
}

void KQDrawingView::setFrame(NSRect frame)
{
    const NSSize old = bounds().size;
    NSView::setFrame(frame);
    forceToRelayoutLayer();
    if (old.width != frame.size.width || old.height != frame.size.height)
        sizeLayerToFitBounds();
}

void KQDrawingView::drawRect(NSRect)
{
    forceToRelayoutLayer();
    if (NSGraphicsContext* graphics = NSGraphicsContext::currentContext())
        rootLayer_->renderInContext(graphics->CGContext());
}

void KQDrawingView::redisplay()
{
    setNeedsDisplay(true);
    if (drawingHost_)
        drawingHost_->setNeedsDisplay(true);
}

// Objects

void KQDrawingView::visualDrawing_didAddVisualObject(ZBVisualDrawing*, ZBVisualFramedObject* visual)
{
    if (auto* text = dynamic_cast<ZBVisualTextBox*>(visual))
        text->setInPlaceEditDelegate(this);
    // The drawing's timeline gives an added object its span (3 s from the current time, less at the
    // drawing's end); an object that undo or redo puts back keeps the span it had.
    if (!isLoadingDrawing_ && drawing_) {
        delayedSelectObject(visual);
        lastAddedVisualObject_ = CFRef<ZBVisualFramedObject*>::retain(visual);
    }
    if (caughtAddedVisualObjects_)
        caughtAddedVisualObjects_->push_back(visual);
    redisplay();
}

void KQDrawingView::delayedSelectObject(ZBVisualFramedObject* visual)
{
    delayedSelectedObjects_.push_back(CFRef<ZBVisualFramedObject*>::retain(visual));
    if (delayedSelectedObjects_.size() != 1)
        return;
    dispatch_async_main([this, alive = alive_] {
        if (!*alive)
            return;
        std::vector<ZBVisualFramedObject*> pending;
        for (const auto& object : delayedSelectedObjects_)
            pending.push_back(object.get());
        selectVisualObjects(pending);
        delayedSelectedObjects_.clear();
    });
}

void KQDrawingView::editNewTextBoxWhenSelected()
{
    // After the selection of the added objects, which would end an edit begun before it.
    dispatch_async_main([this, alive = alive_, text = std::move(newTextBox_)] {
        if (!*alive)
            return;
        if (!text || !text->isSelected() || textObjectBeingEdited_) {
            tellToolUseAfterTyping();
            return;
        }
        growingTextBox_ = text;
        text->startEditing();
        if (!textObjectBeingEdited_)
            tellToolUseAfterTyping();
    });
}

void KQDrawingView::tellToolUseAfterTyping()
{
    if (!toolUseToTell_)
        return;
    // Queued: the edit's end may come from inside the editor's own key handling.
    dispatch_async_main([this, alive = alive_, tool = std::move(toolUseToTell_)] {
        if (*alive && delegate_)
            delegate_->drawingView_didUseTool(this, tool.get());
    });
}

void KQDrawingView::objectsWereRemovedFromDrawing(CFArrayRef objects)
{
    for (ZBVisualFramedObject* visual : selectedVisualObjects())
        if (objects && sketchwork::listContains(objects, drawingObjectOf(visual)))
            selectionController_->deselectObject(visual);
    redisplay();
}

void KQDrawingView::animatedVisibleDidChange(const NSObject* object)
{
    redisplay();
    for (ZBVisualFramedObject* visual : selectedVisualObjects()) {
        ZBFramedObject* drawingObject = drawingObjectOf(visual);
        if (drawingObject != object)
            continue;
        if (!drawingObject->isAnimatedVisible())
            selectionController_->deselectObject(visual);
        return;
    }
}

void KQDrawingView::makeAllDrawingObjectsVisible()
{
    for (const auto& visual : drawingLayer_->visualDrawingObjects())
        visual->setVisible(true);
    redisplay();
}

KQDrawingBackgroundProxyLayer* KQDrawingView::backgroundProxy()
{
    if (!backgroundProxy_ && drawing_)
        backgroundProxy_ = CFRef<KQDrawingBackgroundProxyLayer*>::adopt(
            KQDrawingBackgroundProxyLayer::newWithDrawing_backgroundVisualObject_undoManager(
                drawing_.get(), backgroundLayer_.get(), drawing_->undoManager()));
    return backgroundProxy_.get();
}

std::vector<ZBVisualFramedObject*> KQDrawingView::selectedVisualObjects() const
{
    std::vector<ZBVisualFramedObject*> visuals;
    const auto selected = CFRef<CFArrayRef>::adopt(selectionController_->copySelectedObjects());
    for (CFIndex i = 0; i < CFArrayGetCount(selected.get()); ++i)
        if (auto* visual = sketchwork::objectAt<ZBVisualFramedObject>(selected.get(), i))
            visuals.push_back(visual);
    return visuals;
}

void KQDrawingView::selectVisualObjects(const std::vector<ZBVisualFramedObject*>& visuals)
{
    selectionController_->selectObjects_byExtendingSelection(listOfObjects(visuals).get(), false);
}

CFArrayRef KQDrawingView::copySelectedDrawingObjects() const
{
    CFMutableArrayRef objects = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (ZBVisualFramedObject* visual : selectedVisualObjects())
        if (ZBFramedObject* object = drawingObjectOf(visual))
            CFArrayAppendValue(objects, static_cast<const NSObject*>(object));
    return objects;
}

CFArrayRef KQDrawingView::copyOrderedSelectedDrawingObjects() const
{
    const auto objects = CFRef<CFArrayRef>::adopt(copySelectedDrawingObjects());
    std::vector<ZBFramedObject*> ordered;
    for (CFIndex i = 0; i < CFArrayGetCount(objects.get()); ++i)
        ordered.push_back(sketchwork::objectAt<ZBFramedObject>(objects.get(), i));
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ZBFramedObject* a, const ZBFramedObject* b) { return a->orderIndex() < b->orderIndex(); });
    CFMutableArrayRef sorted = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (ZBFramedObject* object : ordered)
        CFArrayAppendValue(sorted, static_cast<const NSObject*>(object));
    return sorted;
}

ZBVisualFramedObject* KQDrawingView::visualObjectAtUnscaledPoint(CGPoint point) const
{
    std::vector<ZBVisualFramedObject*> visuals;
    for (const auto& visual : drawingLayer_->visualDrawingObjects())
        visuals.push_back(visual.get());
    std::stable_sort(visuals.begin(), visuals.end(), [](const ZBVisualFramedObject* a, const ZBVisualFramedObject* b) {
        return a->layer()->zPosition() > b->layer()->zPosition();
    });
    for (ZBVisualFramedObject* visual : visuals)
        if (ZBVisualFramedObject* hit = visual->selectableObjectAtPoint(point); hit && !hit->layer()->isHidden())
            return hit;
    return nullptr;
}

std::vector<ZBVisualFramedObject*> KQDrawingView::visualObjectsWithinRect(CGRect rect) const
{
    std::vector<ZBVisualFramedObject*> within;
    for (const auto& visual : drawingLayer_->visualDrawingObjects())
        if (visual->isVisible() && visual->isRectIntersectsObject(rect))
            within.push_back(visual.get());
    return within;
}

CGPoint KQDrawingView::locationOfMouseEvent_scaled(const NSEvent* event, bool scaled) const
{
    CGPoint point = event ? convertPoint_fromView(event->locationInWindow(), nullptr) : lastMousePoint_;
    if (scaled) {
        point.x /= scale();
        point.y /= scale();
    }
    return point;
}

CGImageRef KQDrawingView::newImageOfDrawing()
{
    const std::vector<ZBVisualFramedObject*> selected = selectedVisualObjects();
    for (ZBVisualFramedObject* visual : selected)
        visual->setSelected(false);
    drawingLayer_->hideKnobs();
    forceToRelayoutLayer();
    CGImageRef image = ZBQuartzUtilities::newCGImageWithSize_layer(rootLayer_->bounds().size, rootLayer_.get());
    drawingLayer_->displayKnobs();
    for (ZBVisualFramedObject* visual : selected)
        visual->setSelected(true);
    return image;
}

bool KQDrawingView::drawingTool_shouldAddObjectToDrawing(ZBDrawingTool*, ZBFramedObject* object)
{
    if (!allowsTemporaryDrawings_ || !drawingsAreTemporary() || !drawing_)
        return true;
    drawing_->addTemporaryUserNotTimedDrawingObject(object);
    return false;
}

// Mouse

void KQDrawingView::mouseDown(const NSEvent* event)
{
    lastMousePoint_ = locationOfMouseEvent_scaled(event, false);
    const NSEventModifierFlags flags = event->modifierFlags();
    if ((flags & NSEventModifierFlagShift) && (flags & NSEventModifierFlagOption)) {
        if (delegate_)
            delegate_->drawingView_didntHandleMouseEvent(this, event);
        return;
    }
    const CFRef<KQDrawingView*> keepAlive = CFRef<KQDrawingView*>::retain(this);
    const bool handled = useTool_mouseDownEvent(toolkit_ ? toolkit_->currentTool() : nullptr, event);
    if (!handled && !drawsBackground() && delegate_)
        delegate_->drawingView_didntHandleMouseEvent(this, event);
    updateCursor();
}

void KQDrawingView::rightMouseDown(const NSEvent* event)
{
    const auto menu = CFRef<NSMenu*>::retain(menuForEvent(event));
    if (menu)
        platform::popUpContextMenu_forView(menu.get(), this);
    else if (delegate_)
        delegate_->drawingView_didntHandleMouseEvent(this, event);
}

void KQDrawingView::scrollWheel(const NSEvent* event)
{
    if (delegate_)
        delegate_->drawingView_didntHandleScrollEvent(this, event);
}

bool KQDrawingView::useTool_mouseDownEvent(ZBDrawingTool* tool, const NSEvent* mouseDown)
{
    if (delegate_)
        delegate_->drawingViewWillUseTool(this);
    bool handled = true;
    if (tool)
        useNonSelectorTool_mouseDownEvent(tool, mouseDown);
    else
        handled = useSelectorToolWithMouseDownEvent(mouseDown);
    if (tool)
        logUseTool(tool);
    // A text box the text tool has just made takes the keys at once; the delegate hears of the
    // tool's use once its typing ends.
    if (newTextBox_) {
        toolUseToTell_ = CFRef<ZBDrawingTool*>::retain(tool);
        editNewTextBoxWhenSelected();
    } else if (delegate_) {
        delegate_->drawingView_didUseTool(this, tool);
    }
    return handled;
}

CFRef<NSEvent*> KQDrawingView::nextTrackedEvent(bool withFlags) const
{
    NSWindow* shown = window();
    while (shown) {
        CFRef<NSEvent*> next = platform::nextEventMatchingMask(shown, withFlags ? kDragUpOrFlagsMask : kDragOrUpMask,
                                                               kTrackingWaitSeconds);
        if (next)
            return next;
        if (!NSWindow::isLive(shown) || !primaryButtonDown())
            break;
    }
    return {};
}

bool KQDrawingView::useSelectorToolWithMouseDownEvent(const NSEvent* mouseDown)
{
    const CGPoint point = locationOfMouseEvent_scaled(mouseDown, false);
    ZBVisualFramedObject* hit = visualObjectAtUnscaledPoint(point);
    if (mouseDown->clickCount() >= 2 && hit && !textObjectBeingEdited_) {
        if (auto* text = dynamic_cast<ZBVisualTextBox*>(hit))
            text->startEditing();
        else if (showInspector_)
            showInspector_();
        return true;
    }
    for (const auto& visual : std::vector<CFRef<ZBVisualFramedObject*>>(drawingLayer_->visualDrawingObjects()))
        if (visual->trackMouse_inView(mouseDown, this)) {
            redisplay();
            return true;
        }
    CFRef<NSEvent*> next = nextTrackedEvent(false);
    if (!next || next->type() == NSEventTypeLeftMouseUp || (mouseDown->modifierFlags() & NSEventModifierFlagCommand))
        return modifySelectionWithMouseEvent(mouseDown);
    if (!hit || (mouseDown->modifierFlags() & NSEventModifierFlagShift))
        dragSelectionRectangle(mouseDown, std::move(next));
    else
        dragMovableObject(hit, mouseDown, std::move(next));
    return true;
}

bool KQDrawingView::modifySelectionWithMouseEvent(const NSEvent* mouseDown)
{
    const NSEventModifierFlags flags = mouseDown->modifierFlags();
    ZBVisualFramedObject* hit = visualObjectAtUnscaledPoint(locationOfMouseEvent_scaled(mouseDown, false));
    std::vector<ZBVisualFramedObject*> selection = selectedVisualObjects();
    const auto selected = std::find(selection.begin(), selection.end(), hit);
    bool considered = false;
    if (flags & NSEventModifierFlagCommand) {
        if (hit && selected != selection.end())
            selection.erase(selected);
        else if (hit)
            selection.push_back(hit);
        considered = hit != nullptr;
    } else if (flags & NSEventModifierFlagShift) {
        if (hit && selected == selection.end()) {
            selection.push_back(hit);
            considered = true;
        }
    } else if (hit) {
        auto* text = dynamic_cast<ZBVisualTextBox*>(hit);
        if (!text || selected == selection.end())
            selection = {hit};
        else if (!textObjectBeingEdited_)
            text->startEditing();
        considered = true;
    } else if (!selection.empty()) {
        selection.clear();
        considered = true;
    }
    selectVisualObjects(selection);
    if (selection.empty() && drawsBackground()) {
        considered = true;
        if (KQDrawingBackgroundProxyLayer* proxy = backgroundProxy())
            selectionController_->selectObject_byExtendingSelection(proxy, false);
    }
    redisplay();
    return considered;
}

void KQDrawingView::dragSelectionRectangle(const NSEvent* mouseDown, CFRef<NSEvent*> event)
{
    const CGPoint start = locationOfMouseEvent_scaled(mouseDown, false);
    std::vector<ZBVisualFramedObject*> base;
    if (mouseDown->modifierFlags() & NSEventModifierFlagShift)
        base = selectedVisualObjects();
    while (event && event->type() != NSEventTypeLeftMouseUp) {
        const CGPoint now = locationOfMouseEvent_scaled(event.get(), false);
        const CGRect rect = CGRectMake(std::min(start.x, now.x), std::min(start.y, now.y), std::abs(now.x - start.x),
                                       std::abs(now.y - start.y));
        selectionRectLayer_->setBounds(CGRectMake(0, 0, rect.size.width, rect.size.height));
        selectionRectLayer_->setPosition(rect.origin);
        selectionRectLayer_->setHidden(false);
        std::vector<ZBVisualFramedObject*> selection = base;
        for (ZBVisualFramedObject* visual : visualObjectsWithinRect(rect))
            if (std::find(selection.begin(), selection.end(), visual) == selection.end())
                selection.push_back(visual);
        selectVisualObjects(selection);
        redisplay();
        event = nextTrackedEvent(false);
    }
    selectionRectLayer_->setHidden(true);
    redisplay();
}

void KQDrawingView::dragMovableObject(ZBVisualFramedObject* visual, const NSEvent* mouseDown, CFRef<NSEvent*> event)
{
    std::vector<ZBVisualFramedObject*> moved = {visual};
    if (visual->isSelected())
        moved = selectedVisualObjects();
    if (mouseDown->modifierFlags() & NSEventModifierFlagOption) {
        moved = duplicateVisualObjects(moved);
        if (moved.empty())
            return;
        selectVisualObjects(moved);
    }
    const auto group = CFRef<ZBLayerObject*>::adopt(new ZBLayerObject(listOfObjects(moved).get()));
    auto* movable = dynamic_cast<ZBMovableObjectInterface*>(group->queryInterface(ZBMovableObjectInterfaceRef()));
    if (!movable)
        return;
    drawingLayer_->hideKnobs();
    NSCursor::closedHandCursor()->set();
    movable->startMovingAtPoint(locationOfMouseEvent_scaled(mouseDown, false));
    CGPoint last = locationOfMouseEvent_scaled(mouseDown, false);
    while (event && event->type() != NSEventTypeLeftMouseUp) {
        last = locationOfMouseEvent_scaled(event.get(), false);
        movable->movingAtPoint(last);
        redisplay();
        event = nextTrackedEvent(false);
    }
    movable->endUserMovingAtPoint(event ? locationOfMouseEvent_scaled(event.get(), false) : last);
    drawingLayer_->displayKnobs();
    redisplay();
}

std::vector<ZBVisualFramedObject*> KQDrawingView::duplicateVisualObjects(const std::vector<ZBVisualFramedObject*>& visuals)
{
    if (caughtAddedVisualObjects_) {
        core::cocoa::assertionFailed("!_caughtAddedVisualObjects");
        return {};
    }
    if (!drawing_)
        return {};
    caughtAddedVisualObjects_ = std::make_unique<std::vector<ZBVisualFramedObject*>>();
    const auto copies = sketchwork::newList();
    for (ZBVisualFramedObject* visual : visuals)
        if (ZBFramedObject* object = drawingObjectOf(visual)) {
            const auto copy = CFRef<ZBProtoObject*>::adopt(object->copyWithZone());
            if (copy)
                CFArrayAppendValue(copies.get(), static_cast<const NSObject*>(copy.get()));
        }
    drawing_->addUserNotTimedDrawingObjects(copies.get());
    std::vector<ZBVisualFramedObject*> duplicates = std::move(*caughtAddedVisualObjects_);
    caughtAddedVisualObjects_.reset();
    if (duplicates.size() != visuals.size()) {
        core::cocoa::assertionFailed("visualDuplicates.count == visualObjects.count");
        return {};
    }
    return duplicates;
}

bool KQDrawingView::canToolBeConstrainedToSquare(const ZBDrawingTool* tool)
{
    return tool && drawingToolKindFacts(tool->kind()).constrainedToSquare;
}

void KQDrawingView::useNonSelectorTool_mouseDownEvent(ZBDrawingTool* tool, const NSEvent* mouseDown)
{
    if (!tool || !mouseDown) {
        core::cocoa::assertionFailed("tool && mouseDown");
        return;
    }
    tool->setDelegate(this);
    tool->setScale(scale());
    tool->setDrawing(drawing_.get());
    const ZBVisualFramedObject* lastBefore = lastAddedVisualObject_.get();
    const CGPoint start = locationOfMouseEvent_scaled(mouseDown, false);
    CFRef<NSEvent*> event = nextTrackedEvent(false);
    if (!event || event->type() == NSEventTypeLeftMouseUp) {
        tool->toolSingleMouseDownAtPoint(start);
    } else {
        tool->toolDraggingDidStartAtPoint_withModifierFlags(start, mouseDown->modifierFlags());
        tool->setMaxBounds(drawingLayer_->layer()->bounds().size);
        if (tool->sketchVisualObject())
            drawingLayer_->addSketchVisualObject(tool->sketchVisualObject());
        const bool square = canToolBeConstrainedToSquare(tool);
        CGPoint current = start;
        while (event && event->type() != NSEventTypeLeftMouseUp) {
            if (event->type() != NSEventTypeFlagsChanged)
                current = locationOfMouseEvent_scaled(event.get(), false);
            CGPoint given = current;
            if (square && (event->modifierFlags() & NSEventModifierFlagShift))
                given = constrainedToSquare(current, start);
            tool->toolDraggingAtPoint_withModifierFlags(given, event->modifierFlags());
            lastToolPoint_ = given;
            redisplay();
            event = nextTrackedEvent(true);
        }
        if (tool->sketchVisualObject())
            drawingLayer_->removeSketchVisualObject(tool->sketchVisualObject());
        tool->toolDraggingDidEndAtPoint(lastToolPoint_);
    }
    tool->setDelegate(nullptr);
    if (lastAddedVisualObject_ && lastAddedVisualObject_.get() != lastBefore) {
        nameUndoStep(ZBDrawing::addActionLocalizedName().get());
        if (auto* text = dynamic_cast<ZBVisualTextBox*>(lastAddedVisualObject_.get()))
            newTextBox_ = CFRef<ZBVisualTextBox*>::retain(text);
    }
    redisplay();
    sketchwork::postNotification(KQToolKitDidFinishUsingCurrentTool, toolkit_.get());
}

const char* KQDrawingView::displayNameForTool(const ZBTool* tool)
{
    if (!tool)
        return "selectorTool";
    if (const auto* drawingTool = dynamic_cast<const ZBDrawingTool*>(tool))
        return drawingToolKindFacts(drawingTool->kind()).analyticsName;
    core::cocoa::assertionFailed("unspecifiedTool");
    return "unspecifiedTool";
}

void KQDrawingView::logUseTool(ZBDrawingTool* tool) const
{
    KQDrawingToolUse use;
    use.toolName = displayNameForTool(tool);
    use.currentToolLocked = toolkit_ && toolkit_->isCurrentToolLocked();
    use.telestration = drawingsAreTemporary();
    if (auto* stroked = dynamic_cast<ZBStrokeObjectInterface*>(drawingObjectOf(lastAddedVisualObject_.get()))) {
        use.strokeWidth = stroked->strokeWidth();
        if (ZBColor* colour = stroked->strokeColor()) {
            double red = 0, green = 0, blue = 0, alpha = 0;
            colour->getRed_green_blue_alpha(&red, &green, &blue, &alpha);
            use.strokeColour = {red, green, blue, alpha};
        }
    }
    use.sourceType = sourceType_ ? CFStringToUTF8(sourceType_.get()) : "unknown";
    use.inDrawingWindow = delegate_ == nullptr;
    KQLogDrawingToolUse(use);
}

void KQDrawingView::updateCursor()
{
    const CGPoint point = lastMousePoint_;
    const NSRect all = bounds();
    if (!NSPointInRect(point, all)) {
        NSCursor::arrowCursor()->set();
        return;
    }
    if (toolkit_ && toolkit_->currentTool()) {
        if (NSCursor* cursor = toolkit_->currentTool()->cursor())
            cursor->set();
        return;
    }
    const auto& visuals = drawingLayer_->visualDrawingObjects();
    for (auto visual = visuals.rbegin(); visual != visuals.rend(); ++visual)
        if (NSCursor* cursor = (*visual)->cursorForPoint(point)) {
            cursor->set();
            return;
        }
    ZBVisualFramedObject* hit = visualObjectAtUnscaledPoint(point);
    if (hit && hit->isSelected())
        (textObjectBeingEdited_ ? NSCursor::IBeamCursor() : NSCursor::openHandCursor())->set();
    else
        NSCursor::arrowCursor()->set();
}

void KQDrawingView::mouseMoved(const NSEvent* event)
{
    lastMousePoint_ = locationOfMouseEvent_scaled(event, false);
    updateCursor();
}

void KQDrawingView::updateTrackingAreas()
{
    for (const auto& area : std::vector<CFRef<NSTrackingArea*>>(trackingAreas()))
        removeTrackingArea(area.get());
    const auto area = CFRef<NSTrackingArea*>::adopt(new NSTrackingArea(
        bounds(), NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved | NSTrackingActiveAlways | NSTrackingInVisibleRect,
        this));
    addTrackingArea(area.get());
    updateCursor();
}

// Commands

void KQDrawingView::deleteForward(NSObject*)
{
    std::vector<ZBVisualFramedObject*> deleted;
    for (ZBVisualFramedObject* visual : selectedVisualObjects())
        if (ZBFramedObject* object = drawingObjectOf(visual); object && !object->isLocked())
            deleted.push_back(visual);
    if (deleted.empty())
        return;
    selectionController_->deselectObjects(listOfObjects(deleted).get());
    for (ZBVisualFramedObject* visual : deleted) {
        const CFRef<ZBFramedObject*> object = CFRef<ZBFramedObject*>::retain(drawingObjectOf(visual));
        object->userRemoveFromSuperContainer();
    }
    nameUndoStep(ZBDrawing::removeActionLocalizedName().get());
    redisplay();
}

void KQDrawingView::nameUndoStep(CFStringRef name) const
{
    if (NSUndoManager* undo = drawing_ ? drawing_->undoManager() : nullptr)
        undo->setActionName(name);
}

void KQDrawingView::insertNewline(NSObject*)
{
    const std::vector<ZBVisualFramedObject*> selected = selectedVisualObjects();
    auto* text = selected.size() == 1 ? dynamic_cast<ZBVisualTextBox*>(selected.front()) : nullptr;
    if (text)
        text->startEditing();
    else
        NSBeep();
}

void KQDrawingView::selectAll(NSObject*)
{
    std::vector<ZBVisualFramedObject*> all;
    for (const auto& visual : drawingLayer_->visualDrawingObjects())
        all.push_back(visual.get());
    selectVisualObjects(all);
}

void KQDrawingView::deselectAll(NSObject*) { selectionController_->deselectAll(); }

void KQDrawingView::moveSelectedObjectsToFront(NSObject*)
{
    const auto objects = CFRef<CFArrayRef>::adopt(copyOrderedSelectedDrawingObjects());
    NSObject* previous = nullptr;
    for (CFIndex i = CFArrayGetCount(objects.get()) - 1; i >= 0 && drawing_; --i) {
        auto* object = sketchwork::objectAt<ZBFramedObject>(objects.get(), i);
        if (!previous)
            drawing_->moveItemToGreatestOrderIndex(object);
        else
            drawing_->placeUserItem_beforeItem(object, previous);
        previous = object;
    }
    redisplay();
}

void KQDrawingView::moveSelectedObjectsToBack(NSObject*)
{
    const auto objects = CFRef<CFArrayRef>::adopt(copyOrderedSelectedDrawingObjects());
    NSObject* previous = nullptr;
    for (CFIndex i = 0; i < CFArrayGetCount(objects.get()) && drawing_; ++i) {
        auto* object = sketchwork::objectAt<ZBFramedObject>(objects.get(), i);
        if (!previous)
            drawing_->moveItemToLeastOrderIndex(object);
        else
            drawing_->placeUserItem_afterItem(object, previous);
        previous = object;
    }
    redisplay();
}

void KQDrawingView::moveSelectedObjectsForward(NSObject*)
{
    const auto objects = CFRef<CFArrayRef>::adopt(copyOrderedSelectedDrawingObjects());
    bool first = true;
    UInt64 remembered = 0;
    for (CFIndex i = CFArrayGetCount(objects.get()) - 1; i >= 0 && drawing_; --i) {
        auto* object = sketchwork::objectAt<ZBFramedObject>(objects.get(), i);
        if (first || object->orderIndex() + 1 < remembered)
            drawing_->increaseOrderIndexOfItem(object);
        first = false;
        remembered = object->orderIndex();
    }
    redisplay();
}

void KQDrawingView::moveSelectedObjectsBackwards(NSObject*)
{
    const auto objects = CFRef<CFArrayRef>::adopt(copyOrderedSelectedDrawingObjects());
    UInt64 remembered = 0;
    for (CFIndex i = 0; i < CFArrayGetCount(objects.get()) && drawing_; ++i) {
        auto* object = sketchwork::objectAt<ZBFramedObject>(objects.get(), i);
        if (object->orderIndex() > remembered + 1)
            drawing_->decreaseOrderIndexOfItem(object);
        remembered = object->orderIndex();
    }
    redisplay();
}

void KQDrawingView::keyDown(const NSEvent* event)
{
    if (!performKeyCommand(event))
        NSView::keyDown(event);
}

bool KQDrawingView::performKeyCommand(const NSEvent* event)
{
    // The Return that ended a text edit does not start editing again.
    if (event && keyEndingTextEdit_ && event->timestamp() == *keyEndingTextEdit_) {
        keyEndingTextEdit_.reset();
        return true;
    }
    CFStringRef characters = event ? event->characters() : nullptr;
    const std::string typed = characters ? CFStringToUTF8(characters) : std::string();
    if (typed == "\x7f" || typed == "\x08")
        deleteBackward(nullptr);
    else if (typed == "\r" || typed == "\n" || typed == "\x03")
        insertNewline(nullptr);
    else
        return false;
    return true;
}

void KQDrawingView::changeFont(NSObject* sender)
{
    const auto* manager = dynamic_cast<const NSFontManager*>(sender);
    const auto selection = CFRef<ZBLayerObject*>::adopt(selectionController_->newSelectedObject());
    if (!manager || !selection)
        return;
    KQDrawingInspectorTextAttributesSection::changeTextAttributesOf_usingFontManager(
        selection->queryInterface(ZBTextAttributesInterfaceRef()), manager);
}

NSUInteger KQDrawingView::validModesForFontPanel(NSFontPanel*) const
{
    return KQDrawingInspectorTextAttributesSection::validModesForFontPanel();
}

bool KQDrawingView::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    using Command = void (KQDrawingView::*)(NSObject*);
    static const std::pair<const char*, Command> commands[] = {
        {"delete:", &KQDrawingView::deleteForward},
        {"deleteForward:", &KQDrawingView::deleteForward},
        {"deleteBackward:", &KQDrawingView::deleteBackward},
        {"insertNewline:", &KQDrawingView::insertNewline},
        {"selectAll:", &KQDrawingView::selectAll},
        {"deselectAll:", &KQDrawingView::deselectAll},
        {"moveSelectedObjectsToFront:", &KQDrawingView::moveSelectedObjectsToFront},
        {"moveSelectedObjectsToBack:", &KQDrawingView::moveSelectedObjectsToBack},
        {"moveSelectedObjectsForward:", &KQDrawingView::moveSelectedObjectsForward},
        {"moveSelectedObjectsBackwards:", &KQDrawingView::moveSelectedObjectsBackwards},
        {"cut:", &KQDrawingView::cut},
        {"copy:", &KQDrawingView::copy},
        {"paste:", &KQDrawingView::paste},
        {"changeFont:", &KQDrawingView::changeFont},
    };
    const std::string name = action ? CFStringToUTF8(action) : std::string();
    for (const auto& [command, perform] : commands)
        if (name == command) {
            (this->*perform)(sender);
            return true;
        }
    return NSView::tryToPerform_with(action, sender);
}

NSMenu* KQDrawingView::menuForEvent(const NSEvent* event)
{
    ZBVisualFramedObject* hit = visualObjectAtUnscaledPoint(locationOfMouseEvent_scaled(event, false));
    if (hit && !hit->isSelected())
        selectVisualObjects({hit});
    if (!hit && !drawsBackground())
        return nullptr;
    const auto items = sketchwork::newList();
    const auto add = [&](const char* title, const char* action, bool enabled) {
        CFStringRef translated =
            KQTranslate(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get(), CFSTR("drawing context menu item"));
        const auto actionName = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(action));
        const void* keys[] = {CFSTR("title"), CFSTR("action"), CFSTR("target"), CFSTR("enabled")};
        const void* values[] = {translated, actionName.get(), static_cast<const NSObject*>(this),
                                enabled ? kCFBooleanTrue : kCFBooleanFalse};
        const auto item = CFRef<CFDictionaryRef>::adopt(
            CFDictionaryCreate(nullptr, keys, values, 4, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFArrayAppendValue(items.get(), item.get());
    };
    const bool hitSomething = hit != nullptr;
    add("Cut", "cut:", hitSomething);
    add("Copy", "copy:", hitSomething);
    add("Paste", "paste:", canPaste());
    CFArrayAppendValue(items.get(), static_cast<const NSObject*>(CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem()).get()));
    add("Move to front", "moveSelectedObjectsToFront:", hitSomething);
    add("Move to back", "moveSelectedObjectsToBack:", hitSomething);
    add("Move forward", "moveSelectedObjectsForward:", hitSomething);
    add("Move backward", "moveSelectedObjectsBackwards:", hitSomething);
    return kq_menuWithItemProperties(items.get());
}

// Pasteboard

void KQDrawingView::copy(NSObject*)
{
    if (const auto container = makeCopyOfSelectedDrawingObjectsToGeneralPasteboard()) {
        lastPastedIdentifier_ = container->identifier();
        lastPastedOffset_ = CGPoint{};
    }
}

void KQDrawingView::cut(NSObject*)
{
    if (!makeCopyOfSelectedDrawingObjectsToGeneralPasteboard() || !drawing_)
        return;
    const auto objects = CFRef<CFArrayRef>::adopt(copySelectedDrawingObjects());
    drawing_->removeUserDrawingObjects(objects.get());
    redisplay();
}

void KQDrawingView::paste(NSObject*)
{
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    if (const CFRef<CGImageRef> image = kq_imageFromPasteboard(pasteboard)) {
        const CGSize size = drawing_ ? drawing_->size() : CGSize{};
        pasteImage_centeredAtPoint(image.get(), CGPointMake(size.width / 2, size.height / 2));
    } else if (KQDrawingObjectsPasteboardContainer* container = KQDrawingObjectsPasteboardContainer::readFromPasteboard(pasteboard)) {
        pasteDrawingObjectsContainer(container);
    } else {
        NSBeep();
    }
}

bool KQDrawingView::canPaste() const
{
    const NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    return kq_imageFromPasteboard(pasteboard) || KQDrawingObjectsPasteboardContainer::readFromPasteboard(pasteboard);
}

CFRef<KQDrawingObjectsPasteboardContainer*> KQDrawingView::makeCopyOfSelectedDrawingObjectsToGeneralPasteboard()
{
    const auto objects = CFRef<CFArrayRef>::adopt(copySelectedDrawingObjects());
    if (!objects || CFArrayGetCount(objects.get()) == 0) {
        NSBeep();
        return {};
    }
    auto container = CFRef<KQDrawingObjectsPasteboardContainer*>::adopt(new KQDrawingObjectsPasteboardContainer());
    container->setDrawingObjects(objects.get());
    if (!container->writeToPasteboard(NSPasteboard::generalPasteboard()))
        return {};
    return container;
}

void KQDrawingView::pasteDrawingObjectsContainer(KQDrawingObjectsPasteboardContainer* container)
{
    if (!container || !drawing_)
        return;
    if (container->identifier() == lastPastedIdentifier_) {
        lastPastedOffset_.x += kPasteCascadeStep;
        lastPastedOffset_.y += kPasteCascadeStep;
    } else {
        lastPastedIdentifier_ = container->identifier();
        lastPastedOffset_ = CGPoint{};
    }
    CFArrayRef objects = container->drawingObjects();
    std::vector<ZBFramedObject*> sorted;
    for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i)
        if (auto* object = sketchwork::objectAt<ZBFramedObject>(objects, i))
            sorted.push_back(object);
    std::ranges::stable_sort(sorted, {}, &ZBFramedObject::orderIndex);
    for (ZBFramedObject* object : sorted) {
        const CGPoint position = object->position();
        object->setPosition(CGPointMake(position.x + lastPastedOffset_.x, position.y + lastPastedOffset_.y));
        object->setOrderIndex(0);
    }
    drawing_->addUserNotTimedDrawingObjects(listOfObjects(sorted).get());
    redisplay();
}

void KQDrawingView::pasteImage_centeredAtPoint(CGImageRef image, CGPoint center)
{
    const auto picture = CFRef<ZBImage*>::adopt(ZBImage::imageWithImageObject(image));
    if (!picture || !drawing_)
        return;
    const CGSize size = picture->size();
    const CGRect frame{{std::round(center.x - size.width / 2), std::round(center.y - size.height / 2)}, size};
    const auto fill = CFRef<ZBFill*>::adopt(new ZBFill());
    fill->setFillType(ZBFillTypeImage);
    fill->setImageFillType(ZBImageFillTypeScaleToFit);
    fill->setFillImage(picture.get());
    const auto shape = CFRef<ZBShapedObject*>::adopt(new ZBShapedObject(frame));
    shape->setFill(fill.get());
    shape->setShape(ZBShapeOfImage);
    drawing_->addUserNotTimedDrawingObjects(sketchwork::listOf(shape.get()).get());
    redisplay();
}

// Drops

NSDragOperation KQDrawingView::draggingEntered(const NSDraggingInfo& drag)
{
    return kq_imageFromPasteboard(drag.draggingPasteboard()) ? draggingUpdated(drag) : NSDragOperationNone;
}

NSDragOperation KQDrawingView::draggingUpdated(const NSDraggingInfo& drag)
{
    return drag.draggingSourceOperationMask() & NSDragOperationCopy;
}

bool KQDrawingView::performDragOperation(const NSDraggingInfo& drag)
{
    NSPasteboard* pasteboard = drag.draggingPasteboard();
    if (const CFRef<CGImageRef> image = kq_imageFromPasteboard(pasteboard)) {
        const NSPoint point = convertPoint_fromView(drag.draggingLocation(), nullptr);
        pasteImage_centeredAtPoint(image.get(), CGPointMake(point.x, point.y));
        return true;
    }
    const CFRef<CFArrayRef> paths = pasteboard->filenames();
    const auto urls = sketchwork::newList();
    for (CFIndex i = 0; i < CFArrayGetCount(paths.get()); ++i) {
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
            nullptr, static_cast<CFStringRef>(CFArrayGetValueAtIndex(paths.get(), i)), kCFURLPOSIXPathStyle, false));
        if (url)
            CFArrayAppendValue(urls.get(), CFURLGetString(url.get()));
    }
    QTMovieView__MD_AM_Y::Handle_drag_movie_to_window_402(urls.get(), window());
    return true;
}

// In-place text editing

void KQDrawingView::startInPlaceEditingObject(ZBVisualTextBox* visual)
{
    if (!visual) {
        core::cocoa::assertionFailed("[object isKindOfClass:[ZBVisualFramedObject class]]");
        return;
    }
    textObjectBeingEdited_ = CFRef<ZBVisualTextBox*>::retain(visual);
    if (fieldEditor_) {
        core::cocoa::assertionFailed("fieldEditor.delegate == nil");
        return;
    }
    const CGRect rect = visual->textRectInLayer(rootLayer_.get());
    const NSRect own = this->frame();
    const bool flippedHost = superview() && superview()->isFlipped();
    const NSRect frame = NSMakeRect(own.origin.x + rect.origin.x,
                                    flippedHost ? own.origin.y + rect.origin.y
                                                : own.origin.y + own.size.height - rect.origin.y - rect.size.height,
                                    rect.size.width, rect.size.height);
    editedText_ = CFRef<CFStringRef>::retain(visual->text());
    editedFrame_ = visual->textBox() ? visual->textBox()->frame() : CGRectZero;
    fieldEditor_ = CFRef<KQDrawingTextEditor*>::adopt(new KQDrawingTextEditor(frame, this));
    fieldEditor_->setDrawsBackground(false);
    fieldEditor_->setBezeled(false);
    fieldEditor_->setEditable(true);
    fieldEditor_->setStringValue(visual->text());
    fieldEditor_->setFontSize((visual->textBox() ? visual->textBox()->textFontSize() : kZBTextBoxDefaultFontSize) * scale());
    // The editor shows the text as the box does: its font at the scaled size, its colour.
    const auto attributes = CFRef<CFDictionaryRef>::adopt(visual->copyTextAttributes());
    const auto attribute = [&](CFStringRef key) {
        return attributes ? static_cast<NSObject*>(const_cast<void*>(CFDictionaryGetValue(attributes.get(), key))) : nullptr;
    };
    fieldEditor_->setFont(dynamic_cast<NSFont*>(attribute(NSFontAttributeName)));
    auto* colour = dynamic_cast<NSColor*>(attribute(NSForegroundColorAttributeName));
    fieldEditor_->setTextColor(colour ? colour : NSColor::blackColor());
    fieldEditor_->setAlignment(static_cast<NSTextAlignment>(std::min<SInt32>(visual->textAlignment(), NSTextAlignmentCenter)));
    NSView* host = superview() ? superview() : this;
    host->addSubview(fieldEditor_.get());
    fieldEditor_->selectText(nullptr);
}

void KQDrawingView::textEditorDidEndEditing()
{
    const EventRef current = GetCurrentEvent();
    keyEndingTextEdit_.reset();
    if (current && current->eventClass == kEventClassKeyboard)
        keyEndingTextEdit_ = current->time;
    stopTextEditing(true);
}

bool KQDrawingView::isTextEditor(const NSResponder* responder)
{
    return dynamic_cast<const KQDrawingTextEditor*>(responder) != nullptr;
}

void KQDrawingView::applyFieldEditorTextFrom(NSTextField* editor)
{
    if (textObjectBeingEdited_ && editor == fieldEditor_.get()) {
        // Each key shows at once; the whole edit becomes one undo step when it ends.
        NSUndoManager* undo = drawing_ ? drawing_->undoManager() : nullptr;
        if (undo)
            undo->disableUndoRegistration();
        textObjectBeingEdited_->setUserText(editor->stringValue());
        if (textObjectBeingEdited_ == growingTextBox_)
            fitNewTextBoxToItsText();
        if (undo)
            undo->enableUndoRegistration();
    }
    redisplay();
}

void KQDrawingView::fitNewTextBoxToItsText()
{
    ZBTextBox* box = textObjectBeingEdited_->textBox();
    if (!box)
        return;
    CGRect frame = box->frame();
    frame.size.width = box->textObject()->prefferedTextBoundingBox().width + kNewTextBoxSpareWidth;
    box->setUserFrame(frame);
    const CGRect rect = textObjectBeingEdited_->textRectInLayer(rootLayer_.get());
    NSRect editor = fieldEditor_->frame();
    editor.size.width = rect.size.width;
    fieldEditor_->setFrame(editor);
}

void KQDrawingView::registerTextEditUndo(ZBVisualTextBox* edited)
{
    ZBTextBox* box = edited->textBox();
    NSUndoManager* undo = drawing_ ? drawing_->undoManager() : nullptr;
    if (!box || !undo || !editedText_ || (box->text() && CFEqual(box->text(), editedText_.get())))
        return;
    const CGRect frame = editedFrame_;
    undo->registerUndoWithTarget_handler(box, [box = CFRef<ZBTextBox*>::retain(box), text = editedText_, frame] {
        box->setUserText(text.get());
        box->setUserFrame(frame);
    });
    undo->setActionName(KQTranslate(CFSTR("Change Text"), nullptr));
}

void KQDrawingView::stopTextEditing(bool keepText)
{
    if (!textObjectBeingEdited_)
        return;
    const CFRef<ZBVisualTextBox*> edited = std::move(textObjectBeingEdited_);
    const bool newBoxTyped = edited.get() == growingTextBox_.get();
    if (const CFRef<KQDrawingTextEditor*> editor = std::move(fieldEditor_)) {
        NSUndoManager* undo = drawing_ ? drawing_->undoManager() : nullptr;
        if (undo)
            undo->disableUndoRegistration();
        if (keepText)
            edited->setUserText(editor->stringValue());
        else if (editedText_)
            edited->setUserText(editedText_.get());
        if (!keepText && edited->textBox())
            edited->textBox()->setUserFrame(editedFrame_);
        if (undo)
            undo->enableUndoRegistration();
        registerTextEditUndo(edited.get());
        if (NSWindow* shown = window(); shown && !shown->makeFirstResponder(this))
            shown->makeFirstResponder(nullptr);
        editor->removeFromSuperview();
    }
    edited->endEditing();
    growingTextBox_ = {};
    editedText_ = {};
    if (newBoxTyped)
        tellToolUseAfterTyping();
    redisplay();
}

CFTypeID KQDrawingView::typeID() const { return kDrawingViewTypeID; }
