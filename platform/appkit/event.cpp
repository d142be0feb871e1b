#include "platform/appkit/event.h"

#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/keyboard_layout.h"

#include <limits>

namespace {

constexpr CFTypeID kEventTypeID = 0x45564E54;   // 'EVNT'

bool isKeyType(NSEventType type)
{
    return type == NSEventTypeKeyDown || type == NSEventTypeKeyUp;
}

CFRef<CFStringRef> textOf(CFStringRef text)
{
    return text ? CFRef<CFStringRef>::retain(text) : CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(""));
}

CFRef<CFStringRef> textOfCharacter(std::optional<UniChar> character)
{
    const UniChar unit = character.value_or(0);
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, &unit, unit ? 1 : 0));
}

bool isMouseType(NSEventType type)
{
    switch (type) {
    case NSEventTypeLeftMouseDown:
    case NSEventTypeLeftMouseUp:
    case NSEventTypeRightMouseDown:
    case NSEventTypeRightMouseUp:
    case NSEventTypeMouseMoved:
    case NSEventTypeLeftMouseDragged:
    case NSEventTypeRightMouseDragged:
    case NSEventTypeMouseEntered:
    case NSEventTypeMouseExited:
    case NSEventTypeScrollWheel:
    case NSEventTypeMagnify:
    case NSEventTypeOtherMouseDown:
    case NSEventTypeOtherMouseUp:
    case NSEventTypeOtherMouseDragged:
        return true;
    default:
        return false;
    }
}

bool fitsText(CFStringRef text)
{
    return !text || CFStringGetLength(text) <= kNSEventMaxCharacters;
}

}  // namespace

NSEvent::NSEvent(NSEventType type, NSEventModifierFlags flags, CFStringRef characters,
                 CFStringRef charactersIgnoringModifiers, bool isARepeat, UInt16 keyCode, double timestamp)
    : type_(type), flags_(flags), characters_(textOf(characters)),
      charactersIgnoringModifiers_(textOf(charactersIgnoringModifiers)), repeat_(isARepeat), keyCode_(keyCode),
      timestamp_(timestamp)
{
}

NSEvent::NSEvent(NSEventType type, NSEventModifierFlags flags, double timestamp, const Mouse& mouse)
    : NSEvent(type, flags, nullptr, nullptr, false, 0, timestamp)
{
    mouse_ = mouse;
}

NSEvent* NSEvent::keyEventWithType(NSEventType type, NSEventModifierFlags flags, CFStringRef characters,
                                   CFStringRef charactersIgnoringModifiers, bool isARepeat, UInt16 keyCode)
{
    if (!isKeyType(type))
        return nullptr;
    auto* event = new NSEvent(type, flags, characters, charactersIgnoringModifiers, isARepeat, keyCode, 0);
    CFAutorelease(event);
    return event;
}

NSEvent* NSEvent::eventWithEventRef(EventRef record, const NSWindow* window)
{
    if (!record)
        return nullptr;
    NSEvent* event;
    if (record->eventClass == kEventClassKeyboard && isKeyType(record->cocoaType)) {
        const UniChar typed = record->character;
        event = new NSEvent(record->cocoaType, record->modifierFlags,
                            textOfCharacter(typed ? std::optional<UniChar>(typed) : std::nullopt),
                            textOfCharacter(platform::keyboard::unmodifiedCharacter(record->keyCode)),
                            record->eventKind == kEventRawKeyRepeat, record->keyCode, record->time);
    } else if (record->eventClass == kEventClassKeyboard) {
        event = new NSEvent(record->cocoaType, record->modifierFlags, nullptr, nullptr, false, record->keyCode,
                            record->time);
    } else {
        Mouse mouse;
        mouse.clickCount = record->clickCount;
        mouse.buttonNumber = record->mouseButton > 0 ? record->mouseButton - 1 : 0;
        if (window) {
            const NSPoint origin = window->contentRectForFrameRect(window->frame()).origin;
            mouse.windowNumber = window->windowNumber();
            mouse.location = NSPoint{record->where.h - origin.x,
                                     platform::mainScreenHeight() - record->where.v - origin.y};
        }
        event = new NSEvent(record->cocoaType, record->modifierFlags, record->time, mouse);
    }
    CFAutorelease(event);
    return event;
}

NSEvent* NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
    NSEventType type, NSPoint location, NSEventModifierFlags flags, double timestamp, NSInteger windowNumber, void*,
    NSInteger, NSInteger clickCount, float)
{
    if (!isMouseType(type))
        return nullptr;
    Mouse mouse;
    mouse.location = location;
    mouse.windowNumber = windowNumber;
    mouse.clickCount = clickCount;
    mouse.buttonNumber = type == NSEventTypeRightMouseDown || type == NSEventTypeRightMouseUp ||
                                 type == NSEventTypeRightMouseDragged
                             ? 1
                             : 0;
    auto* event = new NSEvent(type, flags, timestamp, mouse);
    CFAutorelease(event);
    return event;
}

NSEvent* NSEvent::scrollWheelEventWithLocation(NSPoint location, NSEventModifierFlags flags, double timestamp,
                                               NSInteger windowNumber, CGFloat deltaX, CGFloat deltaY)
{
    Mouse mouse;
    mouse.location = location;
    mouse.windowNumber = windowNumber;
    mouse.deltaX = deltaX;
    mouse.deltaY = deltaY;
    auto* event = new NSEvent(NSEventTypeScrollWheel, flags, timestamp, mouse);
    CFAutorelease(event);
    return event;
}

NSEvent* NSEvent::magnifyEventWithLocation(NSPoint location, NSEventModifierFlags flags, double timestamp,
                                           NSInteger windowNumber, CGFloat magnification)
{
    Mouse mouse;
    mouse.location = location;
    mouse.windowNumber = windowNumber;
    mouse.magnification = magnification;
    auto* event = new NSEvent(NSEventTypeMagnify, flags, timestamp, mouse);
    CFAutorelease(event);
    return event;
}

NSEvent* NSEvent::mouseEventFromEvent(const NSEvent* source, NSEventType type)
{
    if (!source)
        return nullptr;
    auto* event = new NSEvent(type, source->flags_, source->timestamp_, source->mouse_);
    CFAutorelease(event);
    return event;
}

NSWindow* NSEvent::window() const
{
    return mouse_.windowNumber ? NSWindow::windowWithWindowNumber(mouse_.windowNumber) : nullptr;
}

NSEvent* NSEvent::copy() const
{
    auto* event = new NSEvent(type_, flags_, characters_, charactersIgnoringModifiers_, repeat_, keyCode_, timestamp_);
    event->mouse_ = mouse_;
    return event;
}

CFTypeID NSEvent::typeID() const
{
    return kEventTypeID;
}

void NSEvent::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeInt64_forKey(static_cast<SInt64>(type_), CFSTR("type"));
    coder->encodeInt64_forKey(keyCode_, CFSTR("keyCode"));
    coder->encodeInt64_forKey(static_cast<SInt64>(flags_), CFSTR("modifierFlags"));
    coder->encodeObject_forKey(characters_.get(), CFSTR("characters"));
    coder->encodeObject_forKey(charactersIgnoringModifiers_.get(), CFSTR("charactersIgnoringModifiers"));
}

NSObject* NSEvent::decode(NSCoder* decoder)
{
    const SInt64 type = decoder->decodeInt64ForKey(CFSTR("type"));
    const SInt64 keyCode = decoder->decodeInt64ForKey(CFSTR("keyCode"));
    const SInt64 flags = decoder->decodeInt64ForKey(CFSTR("modifierFlags"));
    auto* characters = static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, CFSTR("characters")));
    auto* ignoring = static_cast<CFStringRef>(
        decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, CFSTR("charactersIgnoringModifiers")));
    if (!isKeyType(static_cast<NSEventType>(type)) || keyCode < 0 || keyCode > std::numeric_limits<UInt16>::max() ||
        flags < 0 || flags > std::numeric_limits<UInt32>::max() || !fitsText(characters) || !fitsText(ignoring))
        return nullptr;
    return new NSEvent(static_cast<NSEventType>(type), static_cast<NSEventModifierFlags>(flags), characters, ignoring,
                       false, static_cast<UInt16>(keyCode), 0);
}

NSPoint NSEvent::mouseLocation()
{
    Point where{};
    GetGlobalMouse(&where);
    return NSPoint{static_cast<CGFloat>(where.h), platform::mainScreenHeight() - where.v};
}

const NSKeyedArchiveClass& NSEvent::archiveClass()
{
    static const NSKeyedArchiveClass eventClass{"NSEvent", &NSEvent::decode};
    return eventClass;
}
