#include "codewindow/legacy/reserved_keys.h"

#include "core/text/translation.h"
#include "platform/appkit/controls/menu.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/keyboard_layout.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"

#include <cwctype>
#include <string_view>

namespace {

constexpr UInt16 kArrowKeyCodes[] = {123, 124, 125, 126};
constexpr UInt16 kCommandShiftKeyCodes[] = {44, 46};
// The digit keys 1 to 7 and 9, which the key-code remote sends with Shift and Control.
constexpr UInt16 kRemoteDigitKeyCodes[] = {18, 19, 20, 21, 22, 23, 25, 26};

struct Modifiers {
    bool command, shift, option, control;
    bool operator==(const Modifiers&) const = default;
};

// The key's character in the layout, upper-cased; 0 when the key gives none.
UniChar layoutCharacter(UInt16 keyCode)
{
    const std::optional<UniChar> character = platform::keyboard::unmodifiedCharacter(keyCode);
    return character ? static_cast<UniChar>(std::towupper(*character)) : 0;
}

bool isReservedCharacter(Modifiers modifiers, UniChar character)
{
    const auto among = [character](std::u16string_view list) { return list.find(character) != list.npos; };
    if (modifiers == Modifiers{true, false, false, false})
        return among(u".CEFHI") || (character >= 0x4B && character <= 0x5A);
    if (modifiers == Modifiers{true, false, true, false})
        return among(u"8EHPVY");
    if (modifiers == Modifiers{true, true, false, false})
        return among(u",.LR");
    return false;
}

// A menu item's key equivalent names a character; an upper-case letter implies Shift.
bool itemMatches(const NSMenuItem* item, Modifiers modifiers, UniChar character)
{
    CFStringRef key = item->keyEquivalent();
    if (!key || CFStringGetLength(key) != 1)
        return false;
    const UniChar equivalent = CFStringGetCharacterAtIndex(key, 0);
    const NSMenuItemModifierMask mask = item->keyEquivalentModifierMask();
    const bool impliedShift = std::iswupper(equivalent) != 0;
    const Modifiers wanted{(mask & NSEventModifierFlagCommand) != 0, (mask & NSEventModifierFlagShift) != 0 || impliedShift,
                           (mask & NSEventModifierFlagOption) != 0, (mask & NSEventModifierFlagControl) != 0};
    return wanted == modifiers && static_cast<UniChar>(std::towupper(equivalent)) == character;
}

bool isMenuKeyEquivalent(const NSMenu* menu, Modifiers modifiers, UniChar character)
{
    if (!menu)
        return false;
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        const NSMenuItem* item = menu->itemAtIndex(i);
        if (itemMatches(item, modifiers, character) || isMenuKeyEquivalent(item->submenu(), modifiers, character))
            return true;
    }
    return false;
}

bool isReserved(Modifiers modifiers, UInt16 keyCode)
{
    for (UInt16 arrow : kArrowKeyCodes)
        if (keyCode == arrow)
            return true;
    if (modifiers.command && modifiers.shift)
        for (UInt16 code : kCommandShiftKeyCodes)
            if (keyCode == code)
                return true;
    if (modifiers.shift && modifiers.command && Key_code_remote_enabled())
        for (UInt16 code : kRemoteDigitKeyCodes)
            if (keyCode == code)
                return true;
    const UniChar character = layoutCharacter(keyCode);
    if (!character)
        return false;
    return isMenuKeyEquivalent(NSMenu::mainMenu(), modifiers, character) || isReservedCharacter(modifiers, character);
}

}  // namespace

SInt32 Check_for_RESERVED_keyboard_combinations(bool command, bool shift, bool option, bool control, UInt16 keyCode,
                                                CFStringRef* message)
{
    const bool reserved = isReserved({command, shift, option, control}, keyCode);
    if (message)
        *message = reserved ? KQTranslate(CFSTR("That keyboard combination is reserved.  Please use another combination."),
                                          nullptr)
                            : CFSTR("");
    return reserved ? 1 : 0;
}

bool Key_code_remote_enabled()
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("KQFenwyRemotePreferenceEnabled"));
    SInt32 enabled = 0;
    return value && CFGetTypeID(value) == CFNumberGetTypeID() &&
           CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &enabled) && enabled == 1;
}
