// The button area's life cycle, its bindable properties, how it follows the array controllers,
// its frame inside the scroll view, and its drawing.
#include "codewindow/code_area_control.h"

#include "core/cocoa_support.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/services/class_name.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "ui/drawing_helpers.h"
#include "core/logging.h"

#include <cmath>

namespace {

using core::cocoa::assertionFailed;

constexpr CFTypeID kCodeAreaControlTypeID = 0x43414358;   // 'CACX'

const CFStringRef kBoundsTrackingAreaKey = CFSTR("CodeAreaControl_XB.boundsTrackingArea");

void* context(CFStringRef token) { return const_cast<void*>(static_cast<const void*>(token)); }

// The four keys that the view follows with observations of its own, and their contexts.
struct ObservedBinding {
    CFStringRef binding;
    CFStringRef token;
    bool isList;
};
constexpr std::size_t kObservedBindingCount = 4;
const ObservedBinding* observedBindings()
{
    static const ObservedBinding bindings[kObservedBindingCount] = {
        {CFSTR("p_codeButtons"), KVO_CONTEXT_BUTTONS_CHANGED_XB, true},
        {CFSTR("p_codeButtonSelectionIndexes"), KVO_CONTEXT_SELECTED_BUTTONS_CHANGED_XB, false},
        {CFSTR("p_buttonLinks"), KVO_CONTEXT_LINKS_CHANGED_XB, true},
        {CFSTR("p_buttonLinkSelectionIndexes"), KVO_CONTEXT_SELECTED_LINKS_CHANGED_XB, false},
    };
    return bindings;
}

const ObservedBinding* observedBinding(CFStringRef binding)
{
    for (std::size_t i = 0; binding && i < kObservedBindingCount; ++i)
        if (CFEqual(observedBindings()[i].binding, binding))
            return &observedBindings()[i];
    return nullptr;
}

bool codeWindowPerformance()
{
    return NSUserDefaults::standardUserDefaults()->boolForKey(kCodeWindowPerformanceDefaultKey_XB);
}

// Draws the image upright into the rectangle of the flipped view's context.
void drawImageUpright(CGContextRef cg, CGImageRef image, NSRect rect)
{
    CGContextSaveGState(cg);
    q_DRAWING_flip_graphics_context_for_rect(rect);
    CGContextDrawImage(cg, rect, image);
    CGContextRestoreGState(cg);
}

void fillRect(NSColor* color, NSRect rect)
{
    color->setFill();
    NSRectFill(rect);
}

// The rubber band stored under its key, normalised; false when there is none or it has no size.
bool normalisedSelectionRect(CFTypeRef value, NSRect& rect)
{
    auto* dictionary = dynamic_cast<const NSDictionary*>(static_cast<const NSObject*>(value));
    NSRect denormalised{};
    if (!dictionary || !CGRectMakeWithDictionaryRepresentation(dictionary, &denormalised))
        return false;
    if (denormalised.size.width == 0 && denormalised.size.height == 0)
        return false;
    rect = CGRectStandardize(denormalised);
    return true;
}

// A getter of a key whose value the getter makes anew.
template <typename T>
NSKeyValueKeys::Getter newValueGetter(CFRef<T> (CodeAreaControl_XB::*get)() const)
{
    return [get](const NSObject& o) {
        return CFRef<CFTypeRef>::retain((static_cast<const CodeAreaControl_XB&>(o).*get)().get());
    };
}

// A setter of an object key that takes null (or the null object) and refuses other classes.
template <typename T>
NSKeyValueKeys::Setter objectSetter(const char* key, void (CodeAreaControl_XB::*set)(T))
{
    return [key, set](NSObject& o, CFTypeRef value) {
        std::remove_const_t<T> object = nullptr;
        if (!platform::kvc::unbox(platform::kvc::isNil(value) ? nullptr : value, object)) {
            platform::kvc::logRefusedValue(key);
            return false;
        }
        (static_cast<CodeAreaControl_XB&>(o).*set)(object);
        return true;
    };
}

}  // namespace

// Life cycle.

CodeAreaControl_XB::CodeAreaControl_XB() : CodeAreaControl_XB(NSMakeRect(0, 0, 300, 250)) {}

CodeAreaControl_XB::CodeAreaControl_XB(NSRect frame)
    : NSControl(frame),
      m_tempVars(CFRef<CFMutableDictionaryRef>::adopt(
          CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks))),
      m_backgroundColor(CFRef<NSColor*>::retain(NSColor::whiteColor())),
      _overlayCALayers(CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 6, &kCFTypeArrayCallBacks)))
{
    NSView_registerForDraggedTypes(this, prv_draggedTypes());
}

CodeAreaControl_XB::~CodeAreaControl_XB()
{
    for (CFStringRef binding :
         {CFSTR("p_codeButtons"), CFSTR("p_codeButtonSelectionIndexes"), CFSTR("p_buttonLinks"),
          CFSTR("p_buttonLinkSelectionIndexes"), CFSTR("p_isCoding"), CFSTR("p_highlighter"), CFSTR("backgroundColor"),
          CFSTR("backgroundImage"), CFSTR("backgroundImageFillType"), CFSTR("showIPadGuides")})
        unbind(binding);
    while (!m_liveTranscriptionWindowsByButton.empty()) {
        const auto first = m_liveTranscriptionWindowsByButton.begin();
        const CWButton* button = first->first;
        first->second->close();   // its text is kept as on any close
        m_liveTranscriptionWindowsByButton.erase(button);
    }
    prv_removeObjects(prv_allObjects());
    if (m_fontPanelView)
        m_fontPanelView->setP_delegate(nullptr);
}

CFTypeID CodeAreaControl_XB::typeID() const { return kCodeAreaControlTypeID; }

const NSKeyValueKeys& CodeAreaControl_XB::keyValueKeys() const
{
    using C = CodeAreaControl_XB;
    static const NSKeyValueKeys keys =
        NSKeyValueKeys()
            .add("p_codeButtons", newValueGetter(&C::p_codeButtons), objectSetter("p_codeButtons", &C::setP_codeButtons))
            .add("p_buttonLinks", newValueGetter(&C::p_buttonLinks), objectSetter("p_buttonLinks", &C::setP_buttonLinks))
            .add("p_codeButtonSelectionIndexes", newValueGetter(&C::p_codeButtonSelectionIndexes),
                 objectSetter("p_codeButtonSelectionIndexes", &C::setP_codeButtonSelectionIndexes))
            .add("p_buttonLinkSelectionIndexes", newValueGetter(&C::p_buttonLinkSelectionIndexes),
                 objectSetter("p_buttonLinkSelectionIndexes", &C::setP_buttonLinkSelectionIndexes))
            .property("p_isCoding", &C::p_isCoding, &C::setP_isCoding)
            .add("p_highlighter",
                 [](const NSObject& o) { return CFRef<CFTypeRef>::retain(static_cast<const C&>(o).p_highlighter()); },
                 objectSetter("p_highlighter", &C::setP_highlighter))
            .add("backgroundColor",
                 [](const NSObject& o) { return CFRef<CFTypeRef>::retain(static_cast<const C&>(o).backgroundColor()); },
                 [](NSObject& o, CFTypeRef value) {
                     static_cast<C&>(o).setBackgroundColor(
                         platform::kvc::isNil(value) ? nullptr : static_cast<const NSObject*>(value));
                     return true;
                 })
            .add("backgroundImage",
                 [](const NSObject& o) { return CFRef<CFTypeRef>::retain(static_cast<const C&>(o).backgroundImage()); },
                 [](NSObject& o, CFTypeRef value) {
                     const bool none = platform::kvc::isNil(value);
                     if (!none && CFGetTypeID(value) != CGImageGetTypeID()) {
                         platform::kvc::logRefusedValue("backgroundImage");
                         return false;
                     }
                     static_cast<C&>(o).setBackgroundImage(none ? nullptr : static_cast<CGImageRef>(const_cast<void*>(value)));
                     return true;
                 })
            .property("backgroundImageFillType", &C::backgroundImageFillType, &C::setBackgroundImageFillType)
            .property("showIPadGuides", &C::showIPadGuides, &C::setShowIPadGuides)
            .add("p_buttonHoveredOver",
                 [](const NSObject& o) { return CFRef<CFTypeRef>::retain(static_cast<const C&>(o).p_buttonHoveredOver()); });
    return keys;
}

void CodeAreaControl_XB::setP_codingTarget(CodeAreaControlCodingTarget_XB* target)
{
    m_codingTargetObject = CFRef<const NSObject*>::retain(dynamic_cast<const NSObject*>(target));
    m_codingTarget = target;
}

// Transient state.

CFTypeRef CodeAreaControl_XB::tempVar(CFStringRef key) const { return CFDictionaryGetValue(m_tempVars.get(), key); }

void CodeAreaControl_XB::setTempVar(CFStringRef key, CFTypeRef value)
{
    if (value)
        CFDictionarySetValue(m_tempVars.get(), key, value);
    else
        CFDictionaryRemoveValue(m_tempVars.get(), key);
}

bool CodeAreaControl_XB::tempVarIsTrue(CFStringRef key) const { return platform::kvc::isTrue(tempVar(key)); }

// Properties.

CFRef<CFArrayRef> CodeAreaControl_XB::p_codeButtons() const { return prv_allObjectsOfClass<CWButton>(); }

void CodeAreaControl_XB::setP_codeButtons(CFArrayRef buttons)
{
    if (tempVarIsTrue(TEMP_VAR_DISABLE_OBJECT_ARRAY_UPDATING))
        return;
    if (buttons && !buttons->values().empty()) {
        prv_updateToNewObjectList_forObjectClass(buttons, "CWButton");
        return;
    }
    for (CodeButtonCell_XB* cell : prv_allCellsOfClass<CodeButtonCell_XB>())
        cell->setHighlighted(false);
    prv_removeObjects_removeDependentObjects(prv_allObjectsOfClass<CWLink>(), false);
    prv_removeObjects_removeDependentObjects(prv_allObjectsOfClass<CWButton>(), false);
    setNeedsDisplay(true);
}

CFRef<NSIndexSet*> CodeAreaControl_XB::p_codeButtonSelectionIndexes() const
{
    return prv_selectedIndexesForObjects(p_codeButtons());
}

void CodeAreaControl_XB::setP_codeButtonSelectionIndexes(NSIndexSet* indexes)
{
    prv_setNeedsDisplayInResizeHandles();
    NSArrayController* controller = prv_boundArrayControllerForObjectClass("CWButton");
    if (controller)
        prv_setSelectedIndexes_forObjects(indexes, controller->arrangedObjects());
    prv_setNeedsDisplayInResizeHandles();
}

CFRef<CFArrayRef> CodeAreaControl_XB::p_buttonLinks() const { return prv_allObjectsOfClass<CWLink>(); }

void CodeAreaControl_XB::setP_buttonLinks(CFArrayRef links) { prv_updateToNewObjectList_forObjectClass(links, "CWLink"); }

CFRef<NSIndexSet*> CodeAreaControl_XB::p_buttonLinkSelectionIndexes() const
{
    return prv_selectedIndexesForObjects(p_buttonLinks());
}

void CodeAreaControl_XB::setP_buttonLinkSelectionIndexes(NSIndexSet* indexes)
{
    if (NSArrayController* controller = prv_boundArrayControllerForObjectClass("CWLink"))
        prv_setSelectedIndexes_forObjects(indexes, controller->arrangedObjects());
}

void CodeAreaControl_XB::setP_isCoding(bool coding)
{
    if (coding == m_isCoding)
        return;
    if (coding)
        prv_switchToCodingMode();
    else
        prv_switchToEditingMode();
    m_isCoding = coding;
}

void CodeAreaControl_XB::setBackgroundColor(const NSObject* color)
{
    if (color == m_backgroundColor.get())
        return;
    NSColor* newColor = nullptr;
    if (auto* given = dynamic_cast<const NSColor*>(color))
        newColor = const_cast<NSColor*>(given);
    else if (auto* cgColor = dynamic_cast<const CGColor*>(color))
        newColor = CWCGColorToNSColor(const_cast<CGColor*>(cgColor));
    m_backgroundColor = CFRef<NSColor*>::retain(newColor ? newColor : NSColor::whiteColor());
    setNeedsDisplay(true);
}

void CodeAreaControl_XB::setBackgroundImage(CGImageRef image)
{
    if (image == m_backgroundImage.get())
        return;
    m_backgroundImage = CFRef<CGImageRef>::retain(image);
    m_backgroundImageFlipped = {};
    setNeedsDisplay(true);
}

void CodeAreaControl_XB::setBackgroundImageFillType(int type)
{
    if (type == m_backgroundImageFillType)
        return;
    m_backgroundImageFillType = type;
    setNeedsDisplay(true);
}

void CodeAreaControl_XB::setShowIPadGuides(bool show)
{
    if (show == m_showIPadGuides)
        return;
    m_showIPadGuides = show;
    setNeedsDisplay(true);
}

CWButton* CodeAreaControl_XB::p_buttonHoveredOver() const
{
    return dynamic_cast<CWButton*>(const_cast<NSObject*>(static_cast<const NSObject*>(tempVar(TEMP_VAR_HOVERED_BUTTON_XB))));
}

// Bindings.

void CodeAreaControl_XB::bind_toObject_withKeyPath_options(CFStringRef binding, NSObject* observable,
                                                          CFStringRef keyPath, CFDictionaryRef options)
{
    ::bind_toObject_withKeyPath_options(this, binding, observable, keyPath, options);
    const ObservedBinding* observed = observedBinding(binding);
    if (!observed)
        return;
    if (!dynamic_cast<NSArrayController*>(observable)) {
        assertionFailed("[observable isKindOfClass:[NSArrayController class]]");
        return;
    }
    if (observed->isList && !CFEqual(keyPath, CFSTR("arrangedObjects"))) {
        assertionFailed("[keyPath isEqualToString:@\"arrangedObjects\"]");
        return;
    }
    addObserver_forKeyPath_options_context(observable, this, keyPath, 0, context(observed->token));
}

void CodeAreaControl_XB::unbind(CFStringRef binding)
{
    const NSBindingInfo* info = infoForBinding(this, binding);
    if (const ObservedBinding* observed = observedBinding(binding); observed && info && info->observedObject)
        removeObserver_forKeyPath_context(info->observedObject, this, info->keyPath, context(observed->token));
    ::unbind(this, binding);
}

void CodeAreaControl_XB::observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object,
                                                                       CFDictionaryRef change, void* token)
{
    if (token == context(KVO_CONTEXT_BUTTON_FRAME_CHANGED_XB))
        return prv_applyButtonFrameChange(change);
    const CFRef<CFTypeRef> value = valueForKeyPath(object, keyPath);
    CFArrayRef list = nullptr;
    NSIndexSet* indexes = nullptr;
    if (token == context(KVO_CONTEXT_BUTTONS_CHANGED_XB) && platform::kvc::unbox(value.get(), list))
        setP_codeButtons(list);
    else if (token == context(KVO_CONTEXT_LINKS_CHANGED_XB) && platform::kvc::unbox(value.get(), list))
        setP_buttonLinks(list);
    else if (token == context(KVO_CONTEXT_SELECTED_BUTTONS_CHANGED_XB) && platform::kvc::unbox(value.get(), indexes))
        setP_codeButtonSelectionIndexes(indexes);
    else if (token == context(KVO_CONTEXT_SELECTED_LINKS_CHANGED_XB) && platform::kvc::unbox(value.get(), indexes))
        setP_buttonLinkSelectionIndexes(indexes);
}

void CodeAreaControl_XB::prv_applyButtonFrameChange(CFDictionaryRef change)
{
    if (tempVarIsTrue(TEMP_VAR_BULK_FRAME_UPDATE_IN_PROGRESS))
        return;
    if (CFDictionaryContainsKey(change, NSKeyValueChangeNotificationIsPriorKey))
        prv_setNeedsDisplayInResizeHandles();
    prv_setFrameInScrollViewIfNeeded();
    prv_setNeedsDisplayInResizeHandles();
}

// Frame in the scroll view and bulk frame updates.

NSScrollView* CodeAreaControl_XB::prv_enclosingScrollView() const { return NSView_enclosingScrollView(this); }

bool CodeAreaControl_XB::prv_isAloneInScrollView() const
{
    const NSScrollView* scrollView = prv_enclosingScrollView();
    return scrollView && scrollView->documentView() == this;
}

void CodeAreaControl_XB::prv_setFrameInScrollViewIfNeeded()
{
    if (!prv_isAloneInScrollView() || tempVar(TEMP_VAR_IS_DRAGGING_BUTTONS_XB))
        return;
    NSScrollView* scrollView = prv_enclosingScrollView();
    const NSRect visible = scrollView->documentVisibleRect();
    NSRect fitted = NSUnionRect(visible, NSMakeRect(0, 0, 20, 20));
    for (CodeButtonCell_XB* cell : prv_allCellsOfClass<CodeButtonCell_XB>())
        fitted = NSUnionRect(fitted, cell->p_drawingRect());
    if (fitted.origin.x >= 0 && fitted.origin.y >= 0) {
        setFrame({{0, 0}, fitted.size});
        return;
    }
    const CGFloat dx = std::round(-fitted.origin.x);
    const CGFloat dy = std::round(-fitted.origin.y);
    fitted = NSMakeRect(0, 0, fitted.size.width + dx, fitted.size.height + dy);
    prv_beforeBulkButtonFrameUpdate();
    prv_offsetAllButtonsBy(dx, dy);
    prv_afterBulkButtonFrameUpdate(false);
    setFrame(fitted);
    scrollView->scrollDocumentRectToVisible(NSOffsetRect(visible, dx, dy));
}

void CodeAreaControl_XB::prv_offsetAllButtonsBy(CGFloat dx, CGFloat dy)
{
    const CFRef<CFArrayRef> buttons = prv_allObjectsOfClass<CWButton>();
    for (const void* object : buttons->values()) {
        auto* button = static_cast<CWButton*>(const_cast<NSObject*>(static_cast<const NSObject*>(object)));
        const bool locked = button->p_frameIsLocked();
        button->setP_frameIsLocked(false);
        button->setP_frame(NSOffsetRect(button->p_frame(), dx, dy));
        button->setP_frameIsLocked(locked);
    }
}

void CodeAreaControl_XB::resizeWithOldSuperviewSize(NSSize oldSize)
{
    if (prv_isAloneInScrollView())
        prv_setFrameInScrollViewIfNeeded();
    else
        NSControl::resizeWithOldSuperviewSize(oldSize);
}

void CodeAreaControl_XB::prv_beforeBulkButtonFrameUpdate()
{
    prv_setNeedsDisplayInResizeHandles();
    setTempVar(TEMP_VAR_BULK_FRAME_UPDATE_IN_PROGRESS, kCFBooleanTrue);
}

void CodeAreaControl_XB::prv_afterBulkButtonFrameUpdate(bool refit)
{
    setTempVar(TEMP_VAR_BULK_FRAME_UPDATE_IN_PROGRESS, nullptr);
    prv_setNeedsDisplayInResizeHandles();
    if (refit)
        prv_setFrameInScrollViewIfNeeded();
}

// Drawing.

void CodeAreaControl_XB::drawRect(NSRect dirtyRect)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef cg = graphics ? graphics->CGContext() : nullptr;
    if (!cg)
        return;
    fillRect(m_backgroundColor.get(), dirtyRect);
    if (CGImageRef image = m_backgroundImage.get()) {
        const NSSize size{CGFloat(CGImageGetWidth(image)), CGFloat(CGImageGetHeight(image))};
        const NSRect bounds = this->bounds();
        switch (m_backgroundImageFillType) {
        case 0:
            drawImageUpright(cg, image, {{0, 0}, size});
            break;
        case 1: {
            const CGFloat scale = std::min(bounds.size.width / size.width, bounds.size.height / size.height);
            drawImageUpright(cg, image, NSMakeRect(0, 0, size.width * scale, size.height * scale));
            break;
        }
        case 2:
            drawImageUpright(cg, image, bounds);
            break;
        case 3:
            cacheFlippedBackgroundImage();
            for (CGFloat y = 0; y < bounds.size.height; y += size.height)
                for (CGFloat x = 0; x < bounds.size.width; x += size.width)
                    if (const NSRect tile{{x, y}, size}; NSIntersectsRect(tile, dirtyRect))
                        CGContextDrawImage(cg, tile, m_backgroundImageFlipped.get());
            break;
        default:
            assertionFailed("NO");
            break;
        }
    }
    const bool cellLayers = m_isCoding && codeWindowPerformance();
    float zPosition = 0;
    for (const NSObject* item : prv_orderedCellsWithHighlightMarker()) {
        if (item == CELL_HIGHLIGHT_MARKER_XB) {
            fillRect(NSColor::colorWithDeviceRed_green_blue_alpha(m_backgroundColor->redComponent(),
                                                                  m_backgroundColor->greenComponent(),
                                                                  m_backgroundColor->blueComponent(), 0.75),
                     bounds());
            continue;
        }
        auto* cell = dynamic_cast<CodeAreaControlCell_XB*>(const_cast<NSObject*>(item));
        if (!cell) {
            XBLogError("Don't know how to draw objects of class %s", platform::className(item).c_str());
            continue;
        }
        cell->setUseLayers(cellLayers);
        cell->setZPosition(zPosition++);
        if (NSIntersectsRect(cell->p_drawingRect(), dirtyRect))
            cell->drawWithFrame_inView(bounds(), this);
    }
    if (!graphics->isDrawingToScreen())
        return;
    prv_drawSelectionRect();
    prv_drawResizeHandles();
    prv_drawLinkCellBeingCreated();
    if (m_showIPadGuides && !m_isCoding)
        prv_drawIPadGuides();
    if (!isEnabled())
        fillRect(NSColor::colorWithDeviceRed_green_blue_alpha(0.5, 0.5, 0.5, 0.8), dirtyRect);
}

void CodeAreaControl_XB::prv_drawSelectionRect() const
{
    NSRect rect{};
    if (!normalisedSelectionRect(tempVar(TEMP_VAR_DENORMALISED_SELECTION_RECT_XB), rect))
        return;
    NSColor* colour = NSColor::selectedControlColor();
    fillRect(NSColor::colorWithDeviceRed_green_blue_alpha(colour->redComponent(), colour->greenComponent(),
                                                          colour->blueComponent(), 0.5),
             rect);
    CGContextRef cg = NSGraphicsContext::currentContext()->CGContext();
    CGContextSetRGBStrokeColor(cg, colour->redComponent(), colour->greenComponent(), colour->blueComponent(), 1);
    CGContextSetLineWidth(cg, 2);
    CGContextStrokeRect(cg, rect);
}

void CodeAreaControl_XB::prv_setNeedsDisplayInSelectionRect()
{
    NSRect rect{};
    if (normalisedSelectionRect(tempVar(TEMP_VAR_DENORMALISED_SELECTION_RECT_XB), rect))
        setNeedsDisplayInRect(NSInsetRect(rect, -2, -2));
}

void CodeAreaControl_XB::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    NSControl::setEnabled(enabled);
    setNeedsDisplay(true);
}

void CodeAreaControl_XB::updateTrackingAreas()
{
    NSControl::updateTrackingAreas();
    for (const CFRef<NSTrackingArea*>& area : trackingAreas()) {
        if (!area->userInfo() || !CFDictionaryContainsKey(area->userInfo(), kBoundsTrackingAreaKey))
            continue;
        if (area->rect() == bounds())
            return;
        const CFRef<NSTrackingArea*> old = area;
        removeTrackingArea(old.get());
        break;
    }
    const void* keys[] = {kBoundsTrackingAreaKey};
    const void* values[] = {CFSTR("YES")};
    const auto userInfo = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto area = CFRef<NSTrackingArea*>::adopt(
        new NSTrackingArea(bounds(), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways, this, userInfo));
    addTrackingArea(area.get());
}
