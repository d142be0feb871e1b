// Hotkeys: a key combination, kept as the key event that defined it, that fires a command when a
// key event matches it. Matching compares the virtual key code and the shift, control, option and
// command flags only (caps lock, numeric pad, function and help are ignored). Display texts put
// the modifiers in the order control, option, command, shift, help, as symbols or as words,
// before the key's text. A hotkey is archived in keyed archives (class "Hotkey_XB") with its event
// under "m_keyEvent". Failed expectations are reported through KQAssertionFailed; the call then
// gives null, false or nothing. Strings returned are autoreleased. Main thread only.
#pragma once

#include "platform/appkit/event.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

using HotkeyStringStyle_XB = NSUInteger;
enum : HotkeyStringStyle_XB {
    kHotkeyStringStyleSymbols = 0,
    kHotkeyStringStyleWords = 1,
};

// The modifier flags that matching compares: shift, control, option, command.
inline constexpr NSEventModifierFlags kHotkeyMatchedModifierFlags = 0x1E0000;
inline constexpr NSEventModifierFlags kHotkeyHelpModifierFlag = 0x400000;

class Hotkey_XB : public NSObject, public NSCoding {
public:
    // A new hotkey holding a copy of the event (the caller releases it); null for a null event.
    static Hotkey_XB* initWithKeyEvent(const NSEvent* keyEvent);
    // The same, autoreleased.
    static Hotkey_XB* f_hotkeyWithKeyEvent(const NSEvent* keyEvent);
    // Not a valid way to make a hotkey: reported, and null.
    static Hotkey_XB* init();
    // A new hotkey read from a keyed coder; null when the coder is not keyed or holds no event.
    static Hotkey_XB* initWithCoder(NSCoder* decoder);
    // The class that decoding may make; its event is decoded as NSEvent::archiveClass().
    static const NSKeyedArchiveClass& archiveClass();

    // Not owned by the caller; never null.
    const NSEvent* p_keyEvent() const { return m_keyEvent.get(); }
    NSString* f_displayStringWithStyle(HotkeyStringStyle_XB style) const;
    // True when the event is a key-down or key-up of the same key with the same shift, control,
    // option and command state.
    bool f_matchesKeyEvent(const NSEvent* keyEvent) const;
    // A new hotkey from the same event (copied again); the caller releases it.
    Hotkey_XB* copyWithZone() const;

    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "Hotkey_XB"; }
    void encodeWithCoder(NSCoder* encoder) const override;

private:
    explicit Hotkey_XB(const NSEvent* keyEvent);
    static NSObject* decode(NSCoder* decoder);

    CFRef<const NSEvent*> m_keyEvent;
};

// Display texts of key events (null for a null event or one that is neither key-down nor key-up).
NSString* StringForKeyEvent_XB(const NSEvent* keyEvent, HotkeyStringStyle_XB style);
// The modifier prefix; an unknown style logs a warning and gives symbols.
NSString* ModifierPrefixString_XB(NSEventModifierFlags flags, HotkeyStringStyle_XB style);
NSString* SymbolModifierPrefixString_XB(NSEventModifierFlags flags);
NSString* WordModifierPrefixString_XB(NSEventModifierFlags flags);
// The key's text: the layout's symbol (the fixed table for keypad keys), the fixed table, the
// event's characters, or the key code in braces, the first that gives a text.
NSString* KeySuffixString_XB(const NSEvent* keyEvent);
// The key's character on the keyboard layout without modifiers, upper-cased; null unless that is
// exactly one character other than a control character or white space.
NSString* KeyboardKeySymbolForEvent_XB(const NSEvent* keyEvent);
// The fixed text of a virtual key code; null for codes without one.
NSString* ManualLookupStringForKeycode_XB(UInt16 keyCode);
// The characters ignoring modifiers without white space, new lines and control characters,
// upper-cased; null when nothing is left.
NSString* GetKeySuffixStringViaEventCharacters_XB(const NSEvent* keyEvent);
bool IsKeypadKey(UInt16 keyCode);
