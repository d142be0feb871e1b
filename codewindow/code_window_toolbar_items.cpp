#include "codewindow/code_window_toolbar_items.h"

#include "codewindow/code_button.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/document_data.h"
#include "core/cocoa_support.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"
#include "ui/preferences/preference_store.h"

#include <tuple>
#include "core/logging.h"

#include <algorithm>
#include <cmath>

namespace {

const CFStringRef kRecorderDidStart = CFSTR("RECORDER_didStart_notification");
const CFStringRef kRecorderDidStop = CFSTR("RECORDER_didStop_notification");

CFRef<CFMutableArrayRef> newArray()
{
    return CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
}

// A new array of the first list's values, then the second's (a null list counts as empty).
CFRef<CFMutableArrayRef> concatenation(CFArrayRef first, CFArrayRef second)
{
    CFRef<CFMutableArrayRef> order = newArray();
    for (CFArrayRef list : {first, second})
        if (list)
            CFArrayAppendArray(order.get(), list, CFRangeMake(0, CFArrayGetCount(list)));
    return order;
}

NSString* translated(const char* english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, english, kCFStringEncodingUTF8));
    return KQTranslate(text.get(), nullptr);
}

NSImage* namedImage(const char* name)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8));
    return NSImage::imageNamed(text.get());
}

}  // namespace

bool XBCodingAllowedDuringCapture()
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("allow_coding"));
}

// ---- Highlighters ----

CFRef<CFMutableArrayRef> LinksHiddenMode_XB::f_orderCodeButtons_andButtonLinks_highlightMarker(CFArrayRef buttons,
                                                                                               CFArrayRef,
                                                                                               CFStringRef) const
{
    return concatenation(buttons, nullptr);
}

CFRef<CFMutableArrayRef> LinksBelowMode_XB::f_orderCodeButtons_andButtonLinks_highlightMarker(CFArrayRef buttons,
                                                                                              CFArrayRef links,
                                                                                              CFStringRef) const
{
    return concatenation(links, buttons);
}

CFRef<CFMutableArrayRef> LinksAboveMode_XB::f_orderCodeButtons_andButtonLinks_highlightMarker(CFArrayRef buttons,
                                                                                              CFArrayRef links,
                                                                                              CFStringRef) const
{
    return concatenation(buttons, links);
}

CFRef<CFMutableArrayRef> CodeWindowHotkeyHighlighter_XB::f_orderCodeButtons_andButtonLinks_highlightMarker(
    CFArrayRef buttons, CFArrayRef, CFStringRef) const
{
    CFRef<CFMutableArrayRef> order = newArray();
    if (!buttons)
        return order;
    for (const void* value : buttons->values())
        if (static_cast<const CWButton*>(value)->p_hotkey())
            CFArrayAppendValue(order.get(), value);
    return order;
}

CFTypeID LinksHiddenMode_XB::typeID() const
{
    return 0x4C4B4844;   // 'LKHD'
}

CFTypeID LinksBelowMode_XB::typeID() const
{
    return 0x4C4B424C;   // 'LKBL'
}

CFTypeID LinksAboveMode_XB::typeID() const
{
    return 0x4C4B4142;   // 'LKAB'
}

CFTypeID CodeWindowHotkeyHighlighter_XB::typeID() const
{
    return 0x484B484C;   // 'HKHL'
}

// ---- Keys ----

CodeWindowKeysButton_XB::CodeWindowKeysButton_XB(CodeWindowKeysToolbarItem_XB* target)
    : NSView(NSZeroRect), target_(target)
{
    if (NSImage* picture = namedImage("icon-hotkeys"))
        setFrameSize(picture->size());
}

void CodeWindowKeysButton_XB::drawRect(NSRect)
{
    if (NSImage* picture = namedImage("icon-hotkeys"))
        picture->drawInRect(bounds(), !enabled_ ? 0.4 : held_ ? 0.6 : 1.0);
}

void CodeWindowKeysButton_XB::mouseDown(const NSEvent*)
{
    if (!enabled_ || held_)
        return;
    held_ = true;
    setNeedsDisplay(true);
    target_->prv_keysDown();
}

void CodeWindowKeysButton_XB::mouseUp(const NSEvent*)
{
    if (!held_)
        return;
    held_ = false;
    setNeedsDisplay(true);
    target_->prv_keysUp();
}

CodeWindowKeysToolbarItem_XB::CodeWindowKeysToolbarItem_XB(CFStringRef identifier)
    : NSToolbarItem(identifier), m_view(new CodeWindowKeysButton_XB(this))
{
    setLabel(translated("Hotkeys"));
    setPaletteLabel(translated("Hotkeys"));
    setImage(namedImage("icon-hotkeys"));
    m_view->setToolTip(translated("Hotkeys"));
}

CodeWindowKeysToolbarItem_XB::~CodeWindowKeysToolbarItem_XB()
{
    m_view->removeFromSuperview();
    m_view->release();
}

void CodeWindowKeysToolbarItem_XB::setP_codeArea(CodeAreaControl_XB* area)
{
    if (m_keysHeld)
        prv_keysUp();
    m_codeArea = CFRef<CodeAreaControl_XB*>::retain(area);
}

void CodeWindowKeysToolbarItem_XB::prv_keysDown()
{
    if (!m_codeArea || m_keysHeld)
        return;
    m_keysHeld = true;
    m_oldHighlighter = CFRef<CodeAreaControlHighlighter_XB*>::retain(m_codeArea->p_highlighter());
    const auto hotkeys = CFRef<CodeWindowHotkeyHighlighter_XB*>::adopt(new CodeWindowHotkeyHighlighter_XB);
    m_codeArea->setP_highlighter(hotkeys.get());
}

void CodeWindowKeysToolbarItem_XB::prv_keysUp()
{
    if (!m_keysHeld)
        return;
    m_keysHeld = false;
    if (m_codeArea)
        m_codeArea->setP_highlighter(m_oldHighlighter.get());
    m_oldHighlighter = CFRef<CodeAreaControlHighlighter_XB*>();
}

// ---- Modes ----

namespace {

struct ModeSegment {
    SInt32 mode;
    const char* image;
    const char* selectedImage;
};

constexpr std::array<ModeSegment, 5> kModeSegments{{
    {CodeWindowModeCapture_XB, "switch-icon-capture", "switch-icon-capture-active"},
    {CodeWindowModeCode_XB, "switch-icon-code", "switch-icon-code-active"},
    {CodeWindowModeLabel_XB, "switch-icon-label", "switch-icon-label-active"},
    {CodeWindowModeReport_XB, "switch-icon-report", "switch-icon-report-active"},
    {CodeWindowModeEdit_XB, "switch-icon-edit", "switch-icon-edit-active"},
}};

KQSegment* segmentForMode(const ModeSegment& info)
{
    return KQSegment::segmentWithTag_icon_iconSelected_tooltip(info.mode, namedImage(info.image), namedImage(info.selectedImage),
                                                               XBLocalizedNameForCodeWindowMode(info.mode));
}

KQSegment* readOnlyEditSegment()
{
    NSImage* refused = namedImage("edit-no-16x16.png");
    return KQSegment::segmentWithTag_icon_iconSelected_tooltip(
        CodeWindowModeEdit_XB, refused, refused, translated("This is a read-only code window. Editing is disabled."));
}

std::size_t positionOfMode(SInt32 mode)
{
    for (std::size_t i = 0; i < kModeSegments.size(); ++i)
        if (kModeSegments[i].mode == mode)
            return i;
    return kModeSegments.size();
}

}  // namespace

CodeWindowModeToolbarItem_XB::CodeWindowModeToolbarItem_XB(CFStringRef identifier) : NSToolbarItem(identifier)
{
    std::vector<KQSegment*> segments;
    for (const ModeSegment& info : kModeSegments)
        segments.push_back(segmentForMode(info));
    m_view = KQSegmentedControl::initWithSegments_trackingMode(segments, KQSegmentedControl::SelectOne);
    m_view->setControlTitle(CFSTR("Mode SegmentedControl"));
    m_view->setCustomDownImageSuffix(CFSTR("codewindow"));
    m_view->setDelegate(this);
    setPaletteLabel(translated("Modes"));
    setP_codeWindowMode(CodeWindowModeEdit_XB);

    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    tokens_ = {
        center->addObserver(kRecorderDidStart, nullptr,
                            [this](const NSNotification&) { prv_codingDuringCaptureEnabledChanged(kRecorderDidStart); }),
        center->addObserver(kRecorderDidStop, nullptr,
                            [this](const NSNotification&) { prv_codingDuringCaptureEnabledChanged(kRecorderDidStop); }),
        center->addObserver(CFSTR("PREFERENCES_changed_notification"), nullptr,
                            [this](const NSNotification&) { prv_codingDuringCaptureEnabledChanged(nullptr); }),
    };
    prv_codingDuringCaptureEnabledChanged(nullptr);
}

CodeWindowModeToolbarItem_XB::~CodeWindowModeToolbarItem_XB()
{
    for (NSNotificationCenter::Token token : tokens_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    m_view->setDelegate(nullptr);
    m_view->removeFromSuperview();
    m_view->release();
}

void CodeWindowModeToolbarItem_XB::prv_showMode(SInt32 mode)
{
    m_codeWindowMode = mode;
    setLabel(XBLocalizedNameForCodeWindowMode(mode));
    showingMode_ = true;
    if (KQSegment* segment = m_view->segmentWithTag(mode)) {
        const auto segments = m_view->segments();
        for (NSUInteger idx = 0; idx < segments.size(); ++idx)
            if (segments[idx].get() == segment)
                m_view->setSelection({idx});
    }
    showingMode_ = false;
}

void CodeWindowModeToolbarItem_XB::setP_codeWindowMode(SInt32 mode)
{
    if (mode != m_codeWindowMode)
        prv_showMode(mode);
}

void CodeWindowModeToolbarItem_XB::setP_canEnterEditMode(bool canEnter)
{
    if (canEnter == m_canEnterEditMode)
        return;
    m_canEnterEditMode = canEnter;
    KQSegment* old = m_view->segmentWithTag(CodeWindowModeEdit_XB);
    KQSegment* replacement = canEnter ? segmentForMode(kModeSegments[positionOfMode(CodeWindowModeEdit_XB)])
                                      : readOnlyEditSegment();
    m_view->replaceSegment_withSegment(old, replacement);
    m_view->setEnabled_forSegment(canEnter, replacement);
    m_view->setNeedsDisplay(true);
}

void CodeWindowModeToolbarItem_XB::setCodingModeEnabled(bool enabled)
{
    if (KQSegment* code = m_view->segmentWithTag(CodeWindowModeCode_XB))
        m_view->setEnabled_forSegment(enabled, code);
}

void CodeWindowModeToolbarItem_XB::prv_codingDuringCaptureEnabledChanged(CFStringRef reason)
{
    if (reason == kRecorderDidStart)
        setCodingModeEnabled(XBCodingAllowedDuringCapture());
    else if (reason == kRecorderDidStop)
        setCodingModeEnabled(true);
    else
        setCodingModeEnabled(!g_CAPTURING_HD || XBCodingAllowedDuringCapture());
}

bool CodeWindowModeToolbarItem_XB::canCycleToMode(SInt32 mode) const
{
    switch (mode) {
    case CodeWindowModeCapture_XB:
        return g_CAPTURING_HD != 0;
    case CodeWindowModeCode_XB:
        return !g_CAPTURING_HD || XBCodingAllowedDuringCapture();
    case CodeWindowModeLabel_XB:
    case CodeWindowModeReport_XB:
        return true;
    case CodeWindowModeEdit_XB:
        return m_canEnterEditMode;
    default:
        XBLogWarning("Unhandled CodeWindowMode_XB: %i", int(mode));
        return false;
    }
}

void CodeWindowModeToolbarItem_XB::prv_cycleMode(int direction)
{
    const std::size_t count = kModeSegments.size();
    std::size_t position = positionOfMode(m_codeWindowMode);
    if (position == count) {
        core::cocoa::assertionFailed("position of the shown mode");
        return;
    }
    do
        position = (position + (direction > 0 ? 1 : count - 1)) % count;
    while (!canCycleToMode(kModeSegments[position].mode));
    prv_switchToModeViaDelegate(kModeSegments[position].mode);
}

void CodeWindowModeToolbarItem_XB::cycleToNextMode()
{
    prv_cycleMode(1);
}

void CodeWindowModeToolbarItem_XB::cycleToPreviousMode()
{
    prv_cycleMode(-1);
}

bool CodeWindowModeToolbarItem_XB::prv_switchToModeViaDelegate(SInt32 mode)
{
    const bool switched = m_delegate && m_delegate->f_switchToCodeWindowMode(mode);
    prv_showMode(switched ? mode : m_codeWindowMode);
    return switched;
}

void CodeWindowModeToolbarItem_XB::segmentedControl_didSelectSegment(KQSegmentedControl*, KQSegment* segment)
{
    if (showingMode_ || segment->tag() == m_codeWindowMode)
        return;
    prv_switchToModeViaDelegate(segment->tag());
}

namespace {

// The "Label Tree" row's target, for the time its menu lives.
class LabelTreeAction final : public NSResponder {
public:
    explicit LabelTreeAction(CodeWindowModeToolbarItem_XB* item) : item_(item) {}
    CFTypeID typeID() const override { return 0x4C425452; }   // 'LBTR'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (CFStringCompare(action, CFSTR("prv_editLabels:"), 0) != kCFCompareEqualTo)
            return false;
        item_->prv_editLabels(sender);
        return true;
    }

private:
    CodeWindowModeToolbarItem_XB* item_;
};

}  // namespace

NSMenu* CodeWindowModeToolbarItem_XB::segmentedControl_contextMenuForSegment(KQSegmentedControl*, KQSegment* segment)
{
    if (segment->tag() != CodeWindowModeLabel_XB || !m_delegate || !m_delegate->f_answersExportLabels())
        return nullptr;
    auto* menu = new NSMenu(CFSTR(""));
    NSMenuItem* item =
        menu->addItemWithTitle_action_keyEquivalent(translated("Label Tree"), CFSTR("prv_editLabels:"), CFSTR(""));
    const auto action = CFRef<LabelTreeAction*>::adopt(new LabelTreeAction(this));
    item->setTarget(action.get());
    return core::cocoa::autoreleased(menu);
}

bool CodeWindowModeToolbarItem_XB::f_handleRightClick(const NSEvent* event)
{
    NSMenu* menu = m_view->menuForEvent(event);
    if (menu)
        platform::popUpContextMenu_forView(menu, m_view);
    return menu != nullptr;
}

void CodeWindowModeToolbarItem_XB::prv_editLabels(NSObject*)
{
    if (m_delegate)
        m_delegate->f_exportLabels();
}

// ---- Links ----

namespace {

struct LinkMode {
    SInt32 tag;
    const char* title;
    const char* image;
    const char* selectedImage;
    CodeAreaControlHighlighter_XB* (*make)();
};

const std::array<LinkMode, 3> kLinkModes{{
    {CWLinkVisibility_Hidden, "Links Hidden", "icon-link-none", "icon-link-none-active",
     []() -> CodeAreaControlHighlighter_XB* { return new LinksHiddenMode_XB; }},
    {CWLinkVisibility_Below, "Links Below", "icon-link-back", "icon-link-back-active",
     []() -> CodeAreaControlHighlighter_XB* { return new LinksBelowMode_XB; }},
    {CWLinkVisibility_Above, "Links Above", "icon-link-front", "icon-link-front-active",
     []() -> CodeAreaControlHighlighter_XB* { return new LinksAboveMode_XB; }},
}};

const LinkMode* linkMode(SInt32 tag)
{
    for (const LinkMode& mode : kLinkModes)
        if (mode.tag == tag)
            return &mode;
    return nullptr;
}

}  // namespace

CFStringRef XBTitleForLinkVisibilityMode(SInt32 mode)
{
    const LinkMode* entry = linkMode(mode);
    return entry ? translated(entry->title) : nullptr;
}

CodeWindowLinkVisibilityToolbarItem_XB::CodeWindowLinkVisibilityToolbarItem_XB(CFStringRef identifier)
    : NSToolbarItem(identifier)
{
    std::vector<KQSegment*> segments;
    for (const LinkMode& mode : kLinkModes)
        segments.push_back(KQSegment::segmentWithTag_icon_iconSelected_tooltip(
            mode.tag, namedImage(mode.image), namedImage(mode.selectedImage), translated(mode.title)));
    m_view = KQSegmentedControl::initWithSegments_trackingMode(segments, KQSegmentedControl::SelectOne);
    m_view->setControlTitle(CFSTR("Links SegmentedControl"));
    setPaletteLabel(translated("Links"));
    m_view->setSelection({1});
    mode_ = CWLinkVisibility_Below;
    m_view->setDelegate(this);
    prv_modeChanged();
}

CodeWindowLinkVisibilityToolbarItem_XB::~CodeWindowLinkVisibilityToolbarItem_XB()
{
    m_view->setDelegate(nullptr);
    m_view->removeFromSuperview();
    m_view->release();
}

void CodeWindowLinkVisibilityToolbarItem_XB::setModeChangedHandler(
    std::function<void(SInt32, CodeAreaControlHighlighter_XB*)> handler)
{
    changed_ = std::move(handler);
}

void CodeWindowLinkVisibilityToolbarItem_XB::setP_linkVisibilityMode(SInt32 mode)
{
    if (mode == mode_)
        return;
    if (!linkMode(mode)) {
        core::cocoa::assertionFailed("a link visibility mode");
        return;
    }
    mode_ = mode;
    m_view->setDelegate(nullptr);
    m_view->selectSegmentWithTag(mode);
    m_view->setDelegate(this);
    prv_modeChanged();
}

void CodeWindowLinkVisibilityToolbarItem_XB::segmentedControl_didSelectSegment(KQSegmentedControl*,
                                                                               KQSegment* segment)
{
    mode_ = segment->tag();
    prv_modeChanged();
}

void CodeWindowLinkVisibilityToolbarItem_XB::prv_modeChanged()
{
    const LinkMode* entry = linkMode(mode_);
    if (!entry) {
        core::cocoa::assertionFailed("mode");
        return;
    }
    setLabel(translated(entry->title));
    m_highlighter = CFRef<CodeAreaControlHighlighter_XB*>::adopt(entry->make());
    if (changed_)
        changed_(mode_, m_highlighter.get());
}

// ---- Opacity ----

namespace {
constexpr double kOpacityStep = 0.05;
constexpr double kMostTransparentStep = 0.8;
}  // namespace

constexpr NSSize kStepperSize{13, 23};

CodeWindowOpacityStepper_XB::CodeWindowOpacityStepper_XB(CodeWindowOpacityToolbarItem_XB* target)
    : NSView(NSMakeRect(0, 0, kStepperSize.width, kStepperSize.height)), target_(target)
{
}

void CodeWindowOpacityStepper_XB::drawRect(NSRect)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    const NSRect box = bounds();
    CGContextSetRGBFillColor(context, 0.95, 0.95, 0.95, 1);
    CGContextFillRect(context, box);
    CGContextSetRGBStrokeColor(context, 0.55, 0.55, 0.55, 1);
    CGContextStrokeRect(context, CGRectInset(box, 0.5, 0.5));
    const CGFloat middle = box.size.height / 2;
    CGContextSetRGBFillColor(context, 0.25, 0.25, 0.25, 1);
    for (const CGFloat direction : {1.0, -1.0}) {
        const CGFloat base = middle + direction * 2;
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, 3, base);
        CGContextAddLineToPoint(context, box.size.width - 3, base);
        CGContextAddLineToPoint(context, box.size.width / 2, base + direction * 5);
        CGContextClosePath(context);
        CGContextFillPath(context);
    }
}

void CodeWindowOpacityStepper_XB::mouseDown(const NSEvent* event)
{
    const NSPoint point = convertPoint_fromView(event->locationInWindow(), nullptr);
    target_->prv_changeWindowOpacity(point.y >= bounds().size.height / 2 ? 1 : -1);
}

CodeWindowOpacityToolbarItem_XB::CodeWindowOpacityToolbarItem_XB(CFStringRef identifier)
    : NSToolbarItem(identifier), m_view(new CodeWindowOpacityStepper_XB(this))
{
    setPaletteLabel(translated("Window Opacity"));
    m_view->setToolTip(translated("Window Opacity"));
}

CodeWindowOpacityToolbarItem_XB::~CodeWindowOpacityToolbarItem_XB()
{
    m_view->removeFromSuperview();
    m_view->release();
}

void CodeWindowOpacityToolbarItem_XB::setP_windowOpacity(float opacity)
{
    m_windowOpacity = std::clamp(opacity, 0.0f, 1.0f);
    if (window_)
        window_->setAlphaValue(m_windowOpacity);
}

void CodeWindowOpacityToolbarItem_XB::prv_changeWindowOpacity(int steps)
{
    const double value = std::clamp(std::round((stepperValue() + steps * kOpacityStep) / kOpacityStep) * kOpacityStep,
                                    0.0, kMostTransparentStep);
    setP_windowOpacity(float(1.0 - value));
    if (changed_)
        changed_(m_windowOpacity);
}

// ---- Matrix ----

namespace {

// The matrix menu's target while the menu lives.
class MatrixMenuTarget final : public NSResponder {
public:
    explicit MatrixMenuTarget(CodeWindowMatrixToolbarItem_XB* item) : item_(item) {}
    CFTypeID typeID() const override { return 0x4D58544D; }   // 'MXTM'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (CFStringCompare(action, CFSTR("prv_chooseSource:"), 0) != kCFCompareEqualTo)
            return false;
        if (auto* row = dynamic_cast<NSMenuItem*>(sender))
            item_->setP_useCodeWindowInsteadOfTimeline(row->tag() == 2);
        return true;
    }
    void detach() { item_ = nullptr; }

private:
    CodeWindowMatrixToolbarItem_XB* item_;
};

}  // namespace

CodeWindowMatrixButton_XB::CodeWindowMatrixButton_XB(CodeWindowMatrixToolbarItem_XB* item)
    : KQHoldDownMenuButton(NSZeroRect), item_(item)
{
    if (NSImage* picture = namedImage("icon-matrix")) {
        setImage(picture);
        setFrameSize(NSMakeSize(picture->size().width + kTriangleWidth, picture->size().height));
    }
    setAction([this] { item_->prv_buttonClicked(); });
}

void CodeWindowMatrixButton_XB::rightMouseDown(const NSEvent*)
{
    platform::popUpContextMenu_forView(item_->menu(), this);
}

CodeWindowMatrixToolbarItem_XB::CodeWindowMatrixToolbarItem_XB(CFStringRef identifier)
    : NSToolbarItem(identifier), m_view(new CodeWindowMatrixButton_XB(this))
{
    setLabel(translated("Matrix"));
    setPaletteLabel(translated("Matrix"));
    setImage(namedImage("icon-matrix"));
    m_view->setToolTip(translated("Matrix"));
    m_view->setMenu(menu());
}

CodeWindowMatrixToolbarItem_XB::~CodeWindowMatrixToolbarItem_XB()
{
    if (menuTarget_)
        static_cast<MatrixMenuTarget*>(menuTarget_.get())->detach();
    m_view->removeFromSuperview();
    m_view->release();
}

void CodeWindowMatrixToolbarItem_XB::setP_useCodeWindowInsteadOfTimeline(bool use)
{
    m_useCodeWindowInsteadOfTimeline = use;
    prv_updateMenuItemStates();
}

NSMenu* CodeWindowMatrixToolbarItem_XB::menu()
{
    if (!menu_) {
        menu_ = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
        menuTarget_ = CFRef<NSResponder*>::adopt(new MatrixMenuTarget(this));
        const std::pair<const char*, NSInteger> rows[] = {{"Use Timeline codes and labels", 1},
                                                          {"Use Code Input codes and labels", 2}};
        for (const auto& [title, tag] : rows) {
            NSMenuItem* row =
                menu_->addItemWithTitle_action_keyEquivalent(translated(title), CFSTR("prv_chooseSource:"), CFSTR(""));
            row->setTag(tag);
            row->setTarget(menuTarget_.get());
        }
    }
    prv_updateMenuItemStates();
    return menu_.get();
}

void CodeWindowMatrixToolbarItem_XB::prv_updateMenuItemStates()
{
    if (!menu_)
        return;
    for (NSInteger index = 0; index < menu_->numberOfItems(); ++index) {
        NSMenuItem* row = menu_->itemAtIndex(index);
        const bool marked = (row->tag() == 2) == m_useCodeWindowInsteadOfTimeline;
        row->setState(marked ? NSControlStateValueOn : NSControlStateValueOff);
    }
}

void CodeWindowMatrixToolbarItem_XB::prv_buttonClicked()
{
    performClick();
}

// ---- Actions ----

_KQViewValidatingToolbarItem::_KQViewValidatingToolbarItem(CFStringRef identifier, NSView* view)
    : NSToolbarItem(identifier), view_(CFRef<NSView*>::retain(view))
{
}

_KQViewValidatingToolbarItem::~_KQViewValidatingToolbarItem()
{
    view_->removeFromSuperview();
}

void _KQViewValidatingToolbarItem::validate()
{
    setEnabled(!validator_ || validator_->validateToolbarItem(this));
}

_KQViewValidatingToolbarItem* XBMakeCodeWindowActionsItem(CFStringRef identifier, KQSegmentedControlDelegate* delegate,
                                                          _KQViewValidatingToolbarItem::Validator* validator)
{
    const std::tuple<SInt32, const char*, const char*> entries[] = {
        {CodeWindowActionEnterAll_XB, "icon-enter", "De-activate all"},
        {CodeWindowActionClear_XB, "icon-clear", "Clear"},
        {CodeWindowActionReset_XB, "icon-reset", "Reset"},
    };
    std::vector<KQSegment*> segments;
    for (const auto& [tag, icon, tooltip] : entries)
        segments.push_back(
            KQSegment::segmentWithTag_icon_iconSelected_tooltip(tag, namedImage(icon), nullptr, translated(tooltip)));
    const auto control = CFRef<KQSegmentedControl*>::adopt(
        KQSegmentedControl::initWithSegments_trackingMode(segments, KQSegmentedControl::Momentary));
    control->setControlTitle(CFSTR("Action SegmentedControl"));
    control->setDelegate(delegate);
    auto* item = new _KQViewValidatingToolbarItem(identifier, control.get());
    item->setLabel(translated("Actions"));
    item->setPaletteLabel(translated("Actions"));
    item->setValidator(validator);
    return item;
}
