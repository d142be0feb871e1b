#include "ui/controls/hotkey_control.h"

#include "core/cocoa_support.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/array.h"
#include "platform/toolbox/events.h"
#include "ui/translation.h"

#include <optional>

const CFStringRef NSLocalizedRecoveryOptionsErrorKey = CFSTR("NSLocalizedRecoveryOptions");

namespace {

using core::cocoa::assertionFailed;

std::string userInfoText(const NSError* error, CFStringRef key)
{
    CFDictionaryRef info = error->userInfo();
    const auto* text = info ? static_cast<CFStringRef>(CFDictionaryGetValue(info, key)) : nullptr;
    return text && CFGetTypeID(text) == CFStringGetTypeID() ? CFStringToUTF8(text) : std::string();
}

// The refusal as an alert; with recovery options, the option chosen goes back to the validator.
void presentRefusal(HotkeyValidator_XB* validator, NSError* error)
{
    platform::Alert alert;
    alert.messageText = userInfoText(error, kCFErrorLocalizedDescriptionKey);
    alert.informativeText = userInfoText(error, kCFErrorLocalizedRecoverySuggestionKey);
    CFDictionaryRef info = error->userInfo();
    const auto* options =
        info ? static_cast<CFArrayRef>(CFDictionaryGetValue(info, NSLocalizedRecoveryOptionsErrorKey)) : nullptr;
    if (options && CFGetTypeID(options) != CFArrayGetTypeID())
        options = nullptr;
    for (CFIndex i = 0; options && i < CFArrayGetCount(options); ++i)
        alert.buttons.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(options, i))));
    const int chosen = platform::prompts().runAlert(alert);
    if (options && chosen >= 0)
        validator->attemptRecoveryFromError_optionIndex(error, NSUInteger(chosen));
}

constexpr double kRecordingPollSeconds = 0.1;
constexpr double kTrackingPollSeconds = 0.05;
constexpr UInt16 kDeleteKeyCode = 51;
constexpr UInt16 kForwardDeleteKeyCode = 117;
constexpr UniChar kEscape = 27;
constexpr CGFloat kLabelFontSize = 13;
constexpr CGFloat kLabelGrey = 0.5;
constexpr CGFloat kBorderGrey = 142.0 / 255.0;
constexpr CGFloat kFocusRingWidth = 3;

CGRect insetRect(CGRect r, CGFloat by)
{
    return CGRectMake(r.origin.x + by, r.origin.y + by, r.size.width - 2 * by, r.size.height - 2 * by);
}

bool isHotkey(const NSObject* value)
{
    return dynamic_cast<const Hotkey_XB*>(value) != nullptr;
}

bool sameRecord(const OpaqueEventRef& a, const OpaqueEventRef& b)
{
    return a.eventClass == b.eventClass && a.eventKind == b.eventKind && a.cocoaType == b.cocoaType &&
           a.time == b.time && a.keyCode == b.keyCode && a.character == b.character &&
           a.modifierFlags == b.modifierFlags && a.mouseButton == b.mouseButton && a.where.h == b.where.h &&
           a.where.v == b.where.v;
}

std::optional<OpaqueEventRef> currentRecord()
{
    EventRef current = GetCurrentEvent();
    return current ? std::optional<OpaqueEventRef>(*current) : std::nullopt;
}

// Takes events off the queue until a key press or a mouse press arrives: the key press (an
// autoreleased event), or null for a mouse press. Key releases and modifier changes go by.
NSEvent* takeKeyDownOrMouseDown()
{
    platform::EventPump& pump = platform::eventPump();
    for (;;) {
        const std::optional<OpaqueEventRef> before = currentRecord();
        if (!pump.takeInputEvent(kRecordingPollSeconds))
            continue;
        EventRef taken = GetCurrentEvent();
        if (!taken || (before && sameRecord(*before, *taken)))
            continue;   // taken without a record of its own
        switch (taken->cocoaType) {
        case NSEventTypeKeyDown:
            return NSEvent::eventWithEventRef(taken);
        case NSEventTypeLeftMouseDown:
        case NSEventTypeRightMouseDown:
        case NSEventTypeOtherMouseDown:
            return nullptr;
        default:
            break;
        }
    }
}

bool isEscape(const NSEvent* event)
{
    CFStringRef characters = event->charactersIgnoringModifiers();
    return CFStringGetLength(characters) > 0 && CFStringGetCharacterAtIndex(characters, 0) == kEscape;
}

}  // namespace

// ---------------------------------------------------------------- HotkeyCell_XB

void HotkeyCell_XB::setObjectValue(const NSObject* value)
{
    if (value && !isHotkey(value) && value != NSMultipleValuesMarker()) {
        assertionFailed("[objectValue isKindOfClass:[Hotkey_XB class]] || objectValue == nil || "
                        "objectValue == NSMultipleValuesMarker");
        return;
    }
    m_objectValue = CFRef<const NSObject*>::retain(value);
}

bool HotkeyCell_XB::isFocused() const
{
    return m_controlView && NSWindow_firstResponder(NSView_window(m_controlView)) == m_controlView;
}

void HotkeyCell_XB::tellChanged()
{
    if (m_delegate)
        m_delegate->f_hotkeyCellHotkeyChanged(this);
}

// Recording waits for input without painting: the control shows its state at once.
void HotkeyCell_XB::showNow()
{
    if (m_controlView)
        m_controlView->display();
}

bool HotkeyCell_XB::record()
{
    if (!m_allowsRecording)
        return false;
    const auto keep = CFRef<HotkeyCell_XB*>::retain(this);   // the control may go while we wait
    m_isRecording = true;
    showNow();
    const NSEvent* key = takeKeyDownOrMouseDown();
    const bool taken = key && !isEscape(key);
    if (taken) {
        Hotkey_XB* hotkey = Hotkey_XB::f_hotkeyWithKeyEvent(key);
        if (!m_delegate || m_delegate->f_hotkeyCell_shouldAcceptHotkey(this, hotkey)) {
            setObjectValue(hotkey);
            tellChanged();
        }
    }
    m_isRecording = false;
    showNow();
    return taken;
}

bool HotkeyCell_XB::f_keyPressed(const NSEvent* theEvent)
{
    if (!theEvent) {
        assertionFailed("theEvent != nil");
        return false;
    }
    const bool focused = isFocused();
    if (focused && CFEqual(theEvent->charactersIgnoringModifiers(), CFSTR(" ")))
        return record();
    const UInt16 code = theEvent->keyCode();
    if (focused && (code == kForwardDeleteKeyCode || code == kDeleteKeyCode) && m_objectValue) {
        setObjectValue(nullptr);
        tellChanged();
        return true;
    }
    NSBeep();
    return true;
}

void HotkeyCell_XB::stopTracking_at_inView_mouseIsUp(NSPoint, NSPoint, NSView*, bool mouseIsUp)
{
    if (mouseIsUp)
        record();
}

CFStringRef HotkeyCell_XB::labelString() const
{
    if (m_isRecording)
        return f_localize(CFSTR("Enter hotkey now"));
    if (m_objectValue.get() == NSMultipleValuesMarker())
        return f_localize(CFSTR("Multiple Values"));
    if (!m_objectValue)
        return f_localize(CFSTR("No Hotkey"));
    return static_cast<const Hotkey_XB*>(m_objectValue.get())->f_displayStringWithStyle(kHotkeyStringStyleSymbols);
}

void HotkeyCell_XB::drawWithFrame_inView(NSRect cellFrame, NSView* controlView)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    if (!context)
        return;
    auto* control = dynamic_cast<NSControl*>(controlView);
    if (!control || control->isEnabled()) {
        if (m_isRecording)
            CGContextSetRGBFillColor(context, 1, 0, 0, 1);
        else
            CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        CGContextFillRect(context, cellFrame);
    }

    CFStringRef label = labelString();
    if (!label) {
        assertionFailed("hotkeyString != nil");
    } else {
        const bool placeholder = !isHotkey(m_objectValue.get()) && !m_isRecording;
        const CGTextStyle style{kLabelFontSize, m_isRecording || placeholder};
        const CGTextMetrics size = CGTextMeasure(label, style);
        const CGFloat grey = placeholder ? kLabelGrey : 0;
        CGContextSetRGBFillColor(context, grey, grey, grey, 1);
        CGContextShowTextInRect(context, label, style,
                                CGRectMake((cellFrame.size.width - size.width) * 0.5,
                                           (cellFrame.size.height - size.height) * 0.5, size.width + 1, size.height));
    }

    CGContextSetLineWidth(context, 1);
    CGContextSetRGBStrokeColor(context, kBorderGrey, kBorderGrey, kBorderGrey, 1);
    CGContextStrokeRect(context, insetRect(cellFrame, 0.5));

    if (isFocused()) {
        CGContextSaveGState(context);
        CGContextSetLineWidth(context, kFocusRingWidth);
        CGContextSetRGBStrokeColor(context, 0.23, 0.51, 0.96, 0.6);
        CGContextStrokeRect(context, insetRect(cellFrame, -kFocusRingWidth / 2));
        CGContextRestoreGState(context);
    }
}

// ---------------------------------------------------------------- HotkeyControl_XB

HotkeyControl_XB::HotkeyControl_XB(NSRect frame) : NSControl(frame)
{
    auto made = CFRef<HotkeyCell_XB*>::adopt(new HotkeyCell_XB);
    setCell(made.get());
}

HotkeyControl_XB::~HotkeyControl_XB()
{
    m_cell->setP_delegate(nullptr);
    m_cell->setControlView(nullptr);
}

void HotkeyControl_XB::setCell(HotkeyCell_XB* cell)
{
    if (!cell)
        return;
    if (m_cell) {
        m_cell->setP_delegate(nullptr);
        m_cell->setControlView(nullptr);
    }
    m_cell = CFRef<HotkeyCell_XB*>::retain(cell);
    m_cell->setP_delegate(this);
    m_cell->setControlView(this);
}

void HotkeyControl_XB::mouseDown(const NSEvent*)
{
    if (!isEnabled())
        return;
    const auto keep = CFRef<HotkeyControl_XB*>::retain(this);   // the window may close meanwhile
    if (NSWindow* window = NSView_window(this)) {
        window->makeKeyAndOrderFront();
        NSWindow_makeFirstResponder(window, this);
    }
    const auto cell = m_cell;
    cell->startTrackingAt_inView(NSPoint{}, this);
    platform::EventPump& pump = platform::eventPump();
    while (pump.mouseButtons() & platform::kPrimaryMouseButton)
        pump.dispatchNextEvent(kTrackingPollSeconds);
    cell->stopTracking_at_inView_mouseIsUp(NSPoint{}, NSPoint{}, this, true);
}

const NSKeyValueKeys& HotkeyControl_XB::keyValueKeys() const
{
    // A selection marker that a binding sets shows as its placeholder: multiple values, else none.
    static const NSKeyValueKeys keys = NSKeyValueKeys().add(
        "p_hotkey",
        [](const NSObject& object) {
            return CFRef<CFTypeRef>::retain(dynamic_cast<const HotkeyControl_XB&>(object).p_hotkey());
        },
        [](NSObject& object, CFTypeRef value) {
            auto& control = dynamic_cast<HotkeyControl_XB&>(object);
            const auto* given = static_cast<const NSObject*>(value);
            if (NSIsControllerMarker(value))
                given = control.defaultPlaceholderForMarker_withBinding(given, CFSTR("p_hotkey"));
            else if (value && !dynamic_cast<const Hotkey_XB*>(given))
                return false;
            control.setP_hotkey(given);
            return true;
        });
    return keys;
}

void HotkeyControl_XB::setP_hotkey(const NSObject* hotkey)
{
    m_cell->setObjectValue(hotkey);
    setNeedsDisplay(true);
}

const NSObject* HotkeyControl_XB::defaultPlaceholderForMarker_withBinding(const NSObject* marker,
                                                                          CFStringRef binding) const
{
    if (marker == NSMultipleValuesMarker() && binding && CFEqual(binding, CFSTR("p_hotkey")))
        return marker;
    return nullptr;
}

bool HotkeyControl_XB::f_hotkeyCell_shouldAcceptHotkey(HotkeyCell_XB*, Hotkey_XB* hotkey)
{
    if (!m_validator)
        return true;
    NSError* reason = nullptr;
    if (m_validator->f_validateHotkey_forControl_invalidReason(hotkey, this, &reason))
        return true;
    NSBeep();
    if (reason)
        presentRefusal(m_validator.get(), reason);
    return false;
}

void HotkeyControl_XB::f_hotkeyCellHotkeyChanged(HotkeyCell_XB* cell)
{
    propagateValue_forBinding(this, cell->objectValue(), CFSTR("p_hotkey"));
}
