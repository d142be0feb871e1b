// Cocoa events (NSEvent): immutable values made from the layer's event records
// (platform/toolbox/events.h) or by the program. A key event has a type (key-down 10, key-up 11),
// a virtual key code, the modifier flags, the characters typed and the characters of the key
// without modifiers (the layer's fixed US layout). Key events are archived in keyed archives
// under the class name "NSEvent" with the keys "type", "keyCode", "modifierFlags", "characters"
// and "charactersIgnoringModifiers"; decoding refuses other types, key codes above 0xFFFF, flags
// above 32 bits and texts longer than kNSEventMaxCharacters.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"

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
    // key-down or key-up events; other events keep their type, flags and time only.
    static NSEvent* eventWithEventRef(EventRef record);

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

    // A new event with the same values; the caller releases it.
    NSEvent* copy() const;

    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "NSEvent"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    NSEvent(NSEventType type, NSEventModifierFlags flags, CFStringRef characters, CFStringRef charactersIgnoringModifiers,
            bool isARepeat, UInt16 keyCode, double timestamp);
    static NSObject* decode(NSCoder* decoder);

    NSEventType type_;
    NSEventModifierFlags flags_;
    CFRef<CFStringRef> characters_;
    CFRef<CFStringRef> charactersIgnoringModifiers_;
    bool repeat_;
    UInt16 keyCode_;
    double timestamp_;
};
