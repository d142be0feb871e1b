#include "ui/hotkeys.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "platform/toolbox/keyboard_layout.h"
#include "core/logging.h"

#include <optional>
#include <string>

namespace {

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

constexpr CFTypeID kHotkeyTypeID = 0x484B4559;   // 'HKEY'

bool isKeyEvent(const NSEvent* event)
{
    return event->type() == NSEventTypeKeyDown || event->type() == NSEventTypeKeyUp;
}

// Reports a null event or one of another type; true when the event is a key event.
bool expectKeyEvent(const NSEvent* event)
{
    if (!event) {
        assertionFailed("keyEvent != nil");
        return false;
    }
    if (!isKeyEvent(event)) {
        assertionFailed("[keyEvent type] == NSKeyDown || [keyEvent type] == NSKeyUp");
        return false;
    }
    return true;
}

NSString* stringOf(std::u16string text)
{
    return NSString::stringWithCharacters(std::move(text));
}

// Characters that never show in a key's text: white space, new lines and control characters.
CFStringRef invisibleCharacters()
{
    static const CFRef<CFStringRef> set = [] {
        std::u16string members;
        for (char16_t c = 0; c < 0x20; ++c)
            members += c;
        for (char16_t c = 0x7F; c <= 0xA0; ++c)
            members += c;
        members += u" \u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000";
        return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, members.data(), CFIndex(members.size())));
    }();
    return set.get();
}

bool isInvisible(char16_t unit)
{
    const std::u16string& members = invisibleCharacters()->characters();
    return members.find(unit) != std::u16string::npos;
}

std::u16string upperCased(CFStringRef text)
{
    CFRef<CFMutableStringRef> upper = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
    CFStringUppercase(upper, nullptr);
    return upper->characters();
}

struct Modifier {
    NSEventModifierFlags flag;
    const char16_t* symbol;
    const char16_t* word;
};

// In display order.
constexpr Modifier kModifiers[] = {
    {NSEventModifierFlagControl, u"\u2303", u"control + "},
    {NSEventModifierFlagOption, u"\u2325", u"option + "},
    {NSEventModifierFlagCommand, u"\u2318", u"command + "},
    {NSEventModifierFlagShift, u"\u21E7", u"shift + "},
    {kHotkeyHelpModifierFlag, u"?\u20DD", u"help + "},
};

struct KeyText {
    UInt16 code;
    const char16_t* text;
};

constexpr KeyText kKeyTexts[] = {
    {0, u"A"}, {11, u"B"}, {8, u"C"}, {2, u"D"}, {14, u"E"}, {3, u"F"}, {5, u"G"}, {4, u"H"}, {34, u"I"},
    {38, u"J"}, {40, u"K"}, {37, u"L"}, {46, u"M"}, {45, u"N"}, {31, u"O"}, {35, u"P"}, {12, u"Q"},
    {15, u"R"}, {1, u"S"}, {17, u"T"}, {32, u"U"}, {9, u"V"}, {13, u"W"}, {7, u"X"}, {16, u"Y"}, {6, u"Z"},
    {18, u"1"}, {19, u"2"}, {20, u"3"}, {21, u"4"}, {22, u"6"}, {23, u"5"}, {25, u"9"}, {26, u"7"},
    {28, u"8"}, {29, u"0"},
    {24, u"="}, {27, u"-"}, {30, u"]"}, {33, u"["}, {39, u"'"}, {41, u";"}, {42, u"\\"}, {43, u","},
    {44, u"/"}, {47, u"."}, {50, u"`"},
    {36, u"return"}, {48, u"tab"}, {49, u"space"}, {53, u"esc"}, {56, u"left shift"}, {57, u"caps lock"},
    {58, u"left option"}, {59, u"left control"}, {60, u"right shift"}, {61, u"right option"},
    {62, u"right control"}, {63, u"fn"}, {71, u"clear"}, {114, u"help"}, {115, u"home"}, {116, u"page up"},
    {119, u"end"}, {121, u"page down"},
    {51, u"\u232B delete"}, {117, u"delete \u2326"},
    {123, u"\u2190"}, {124, u"\u2192"}, {125, u"\u2193"}, {126, u"\u2191"},
    {65, u". (keypad)"}, {67, u"* (keypad)"}, {69, u"+ (keypad)"}, {75, u"/ (keypad)"}, {76, u"enter (keypad)"},
    {78, u"- (keypad)"}, {81, u"= (keypad)"}, {82, u"0 (keypad)"}, {83, u"1 (keypad)"}, {84, u"2 (keypad)"},
    {85, u"3 (keypad)"}, {86, u"4 (keypad)"}, {87, u"5 (keypad)"}, {88, u"6 (keypad)"}, {89, u"7 (keypad)"},
    {91, u"8 (keypad)"}, {92, u"9 (keypad)"},
    {122, u"F1"}, {120, u"F2"}, {99, u"F3"}, {118, u"F4"}, {96, u"F5"}, {97, u"F6"}, {98, u"F7"}, {100, u"F8"},
    {101, u"F9"}, {109, u"F10"}, {103, u"F11"}, {111, u"F12"}, {105, u"F13"}, {107, u"F14"}, {113, u"F15"},
    {106, u"F16"}, {64, u"F17"}, {79, u"F18"}, {80, u"F19"},
};

bool hasText(CFStringRef text)
{
    return text && CFStringGetLength(text) > 0;
}

}  // namespace

// ---------------------------------------------------------------- Hotkey_XB

Hotkey_XB::Hotkey_XB(const NSEvent* keyEvent) : m_keyEvent(CFRef<const NSEvent*>::adopt(keyEvent->copy())) {}

Hotkey_XB* Hotkey_XB::initWithKeyEvent(const NSEvent* keyEvent)
{
    if (!keyEvent) {
        assertionFailed("keyEvent != nil");
        return nullptr;
    }
    return new Hotkey_XB(keyEvent);
}

Hotkey_XB* Hotkey_XB::f_hotkeyWithKeyEvent(const NSEvent* keyEvent)
{
    return autoreleased(initWithKeyEvent(keyEvent));
}

Hotkey_XB* Hotkey_XB::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

NSString* Hotkey_XB::f_displayStringWithStyle(HotkeyStringStyle_XB style) const
{
    return StringForKeyEvent_XB(m_keyEvent.get(), style);
}

bool Hotkey_XB::f_matchesKeyEvent(const NSEvent* keyEvent) const
{
    if (!expectKeyEvent(keyEvent))
        return false;
    return keyEvent->keyCode() == m_keyEvent->keyCode() &&
           ((keyEvent->modifierFlags() ^ m_keyEvent->modifierFlags()) & kHotkeyMatchedModifierFlags) == 0;
}

Hotkey_XB* Hotkey_XB::copyWithZone() const
{
    return new Hotkey_XB(m_keyEvent.get());
}

bool Hotkey_XB::isEqual(const NSObject* other) const
{
    auto* hotkey = dynamic_cast<const Hotkey_XB*>(other);
    return hotkey && isKeyEvent(m_keyEvent.get()) && hotkey->f_matchesKeyEvent(m_keyEvent.get());
}

CFHashCode Hotkey_XB::hash() const
{
    return (m_keyEvent->modifierFlags() & kHotkeyMatchedModifierFlags) ^ m_keyEvent->keyCode();
}

CFTypeID Hotkey_XB::typeID() const
{
    return kHotkeyTypeID;
}

void Hotkey_XB::encodeWithCoder(NSCoder* encoder) const
{
    if (!encoder || !encoder->allowsKeyedCoding()) {
        assertionFailed("encoder != nil && [encoder allowsKeyedCoding]");
        return;
    }
    encoder->encodeObject_forKey(m_keyEvent.get(), CFSTR("m_keyEvent"));
}

Hotkey_XB* Hotkey_XB::initWithCoder(NSCoder* decoder)
{
    if (!decoder || !decoder->allowsKeyedCoding()) {
        assertionFailed("decoder != nil && [decoder allowsKeyedCoding]");
        return nullptr;
    }
    auto* event = static_cast<const NSEvent*>(decoder->decodeObjectOfClass_forKey(NSEvent::archiveClass(), CFSTR("m_keyEvent")));
    return event ? new Hotkey_XB(event) : nullptr;
}

NSObject* Hotkey_XB::decode(NSCoder* decoder)
{
    return initWithCoder(decoder);
}

const NSKeyedArchiveClass& Hotkey_XB::archiveClass()
{
    static const NSKeyedArchiveClass hotkeyClass{"Hotkey_XB", &Hotkey_XB::decode};
    return hotkeyClass;
}

// ---------------------------------------------------------------- texts

NSString* StringForKeyEvent_XB(const NSEvent* keyEvent, HotkeyStringStyle_XB style)
{
    if (!expectKeyEvent(keyEvent))
        return nullptr;
    std::u16string prefix = ModifierPrefixString_XB(keyEvent->modifierFlags(), style)->characters();
    const std::u16string& suffix = KeySuffixString_XB(keyEvent)->characters();
    if (!prefix.empty() && suffix.size() > 1 && prefix.back() != u' ')
        prefix += u' ';
    return stringOf(prefix + suffix);
}

NSString* ModifierPrefixString_XB(NSEventModifierFlags flags, HotkeyStringStyle_XB style)
{
    switch (style) {
    case kHotkeyStringStyleSymbols:
        return SymbolModifierPrefixString_XB(flags);
    case kHotkeyStringStyleWords:
        return WordModifierPrefixString_XB(flags);
    default:
        _XBLogWarning(__FILE__, __LINE__, __func__, "Unrecognised HotkeyStringStyle_XB: %u",
                      static_cast<unsigned>(style));
        return SymbolModifierPrefixString_XB(flags);
    }
}

NSString* SymbolModifierPrefixString_XB(NSEventModifierFlags flags)
{
    std::u16string prefix;
    for (const Modifier& modifier : kModifiers)
        if (flags & modifier.flag)
            prefix += modifier.symbol;
    return stringOf(prefix);
}

NSString* WordModifierPrefixString_XB(NSEventModifierFlags flags)
{
    std::u16string prefix;
    for (const Modifier& modifier : kModifiers)
        if (flags & modifier.flag)
            prefix += modifier.word;
    return stringOf(prefix);
}

NSString* KeySuffixString_XB(const NSEvent* keyEvent)
{
    const UInt16 code = keyEvent->keyCode();
    NSString* text = IsKeypadKey(code) ? ManualLookupStringForKeycode_XB(code) : KeyboardKeySymbolForEvent_XB(keyEvent);
    if (!hasText(text))
        text = ManualLookupStringForKeycode_XB(code);
    if (!hasText(text))
        text = GetKeySuffixStringViaEventCharacters_XB(keyEvent);
    if (!hasText(text))
        text = autoreleased(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("{%u}"), static_cast<unsigned>(code)));
    return text;
}

NSString* KeyboardKeySymbolForEvent_XB(const NSEvent* keyEvent)
{
    if (!keyEvent)
        return nullptr;
    const std::optional<UniChar> character = platform::keyboard::unmodifiedCharacter(keyEvent->keyCode());
    if (!character || isInvisible(*character))
        return nullptr;
    const UniChar unit = *character;
    CFRef<CFStringRef> single = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, &unit, 1));
    std::u16string upper = upperCased(single);
    if (upper.size() != 1)
        return nullptr;
    return stringOf(std::move(upper));
}

NSString* ManualLookupStringForKeycode_XB(UInt16 keyCode)
{
    for (const KeyText& entry : kKeyTexts)
        if (entry.code == keyCode)
            return stringOf(entry.text);
    return nullptr;
}

NSString* GetKeySuffixStringViaEventCharacters_XB(const NSEvent* keyEvent)
{
    if (!keyEvent)
        return nullptr;
    NSString* visible = kq_stringByRemovingCharactersInSet(keyEvent->charactersIgnoringModifiers(), invisibleCharacters());
    if (!hasText(visible))
        return nullptr;
    return stringOf(upperCased(visible));
}

bool IsKeypadKey(UInt16 keyCode)
{
    switch (keyCode) {
    case 65: case 67: case 69: case 71: case 75: case 76: case 78:
    case 81: case 82: case 83: case 84: case 85: case 86: case 87: case 88: case 89:
    case 91: case 92:
        return true;
    default:
        return false;
    }
}
