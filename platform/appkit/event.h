// Cocoa events (NSEvent): immutable values made from the layer's event records
// (platform/toolbox/events.h), by the view system or by the program. A key event has a type
// (key-down 10, key-up 11), a virtual key code, the modifier flags, the characters typed and the
// characters of the key without modifiers (the layer's fixed US layout). A mouse event (mouse
// down, up, dragged, moved, entered, exited, scroll wheel) has a location in its window's base
// coordinates (points, y up from the content's bottom-left corner), the window's number (0: none),
// a click count, a button number (0 primary, 1 secondary, 2 middle) and, for the scroll wheel,
// deltas in lines (positive: up and left). A flags-changed event has the modifier key's key code.
// Key events are archived in keyed archives
// under the class name "NSEvent" with the keys "type", "keyCode", "modifierFlags", "characters"
// and "charactersIgnoringModifiers"; decoding refuses other types, key codes above 0xFFFF, flags
// above 32 bits and texts longer than kNSEventMaxCharacters.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"

class NSWindow;

using NSEventType = NSUInteger;
using NSEventModifierFlags = NSUInteger;

inline constexpr CFIndex kNSEventMaxCharacters = 64;

class NSEvent : public NSObject, public NSCoding {
public:
    // An autoreleased key event; null for a type other than key-down or key-up. Null texts
    // become empty.
    static NSEvent* keyEventWithType(NSEventType type, NSEventModifierFlags flags, CFStringRef characters,
                                     CFStringRef charactersIgnoringModifiers, bool isARepeat, UInt16 keyCode);
    // An autoreleased event of the record; null for a null record. Key events of the record become
    // key-down or key-up events; other events keep their type, flags and time, and a mouse event
    // given the window it reached gets that window's number and the record's point in the window's
    // base coordinates.
    static NSEvent* eventWithEventRef(EventRef record, const NSWindow* window = nullptr);
    // An autoreleased mouse event; null for a type that is not a mouse type. Context, event number
    // and pressure are accepted and ignored.
    static NSEvent* mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        NSEventType type, NSPoint location, NSEventModifierFlags flags, double timestamp, NSInteger windowNumber,
        void* context, NSInteger eventNumber, NSInteger clickCount, float pressure);
    // An autoreleased scroll-wheel event with its deltas in lines.
    static NSEvent* scrollWheelEventWithLocation(NSPoint location, NSEventModifierFlags flags, double timestamp,
                                                 NSInteger windowNumber, CGFloat deltaX, CGFloat deltaY);
    // An autoreleased copy of a mouse event at another location and of another type (entered,
    // exited, moved), for the tracking of areas; null for a null event.
    static NSEvent* mouseEventFromEvent(const NSEvent* event, NSEventType type);
    // A pinch of the trackpad at the location: magnification above 0 spreads, below 0 pinches.
    static NSEvent* magnifyEventWithLocation(NSPoint location, NSEventModifierFlags flags, double timestamp,
                                             NSInteger windowNumber, CGFloat magnification);

    // Where the mouse is now, in the screens' coordinates (y up from the bottom of screen 0).
    static NSPoint mouseLocation();

    // The class that decoding may make (key events only).
    static const NSKeyedArchiveClass& archiveClass();

    NSEventType type() const { return type_; }
    NSEventModifierFlags modifierFlags() const { return flags_; }
    UInt16 keyCode() const { return keyCode_; }
    // Not owned by the caller; never null.
    CFStringRef characters() const { return characters_.get(); }
    CFStringRef charactersIgnoringModifiers() const { return charactersIgnoringModifiers_.get(); }
    bool isARepeat() const { return repeat_; }
    double timestamp() const { return timestamp_; }

    // Mouse events (zero for key events).
    NSPoint locationInWindow() const { return mouse_.location; }
    NSInteger windowNumber() const { return mouse_.windowNumber; }
    // The live window of the event; null when none.
    NSWindow* window() const;
    NSInteger clickCount() const { return mouse_.clickCount; }
    NSInteger buttonNumber() const { return mouse_.buttonNumber; }
    CGFloat deltaX() const { return mouse_.deltaX; }
    CGFloat deltaY() const { return mouse_.deltaY; }
    CGFloat scrollingDeltaX() const { return mouse_.deltaX; }
    CGFloat scrollingDeltaY() const { return mouse_.deltaY; }
    CGFloat magnification() const { return mouse_.magnification; }

    // A new event with the same values; the caller releases it.
    NSEvent* copy() const;

    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "NSEvent"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    struct Mouse {
        NSPoint location;
        NSInteger windowNumber = 0;
        NSInteger clickCount = 0;
        NSInteger buttonNumber = 0;
        CGFloat deltaX = 0;
        CGFloat deltaY = 0;
        CGFloat magnification = 0;
    };

    NSEvent(NSEventType type, NSEventModifierFlags flags, CFStringRef characters, CFStringRef charactersIgnoringModifiers,
            bool isARepeat, UInt16 keyCode, double timestamp);
    NSEvent(NSEventType type, NSEventModifierFlags flags, double timestamp, const Mouse& mouse);
    static NSObject* decode(NSCoder* decoder);

    NSEventType type_;
    NSEventModifierFlags flags_;
    CFRef<CFStringRef> characters_;
    CFRef<CFStringRef> charactersIgnoringModifiers_;
    bool repeat_;
    UInt16 keyCode_;
    double timestamp_;
    Mouse mouse_;
};
