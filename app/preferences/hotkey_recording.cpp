#include "app/preferences/hotkey_recording.h"

#include "ui/preferences/preference_store.h"
#include "core/time.h"
#include "core/window_types.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/toolbox/keyboard_layout.h"
#include "ui/windows/front_windows.h"
#include "ui/hotkeys.h"
#include "ui/translation.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace {

constexpr NSEventModifierFlags kHelpFlag = 1ul << 22;
constexpr NSEventModifierFlags kFunctionFlag = 1ul << 23;
constexpr UniChar kFunctionKeyCharacter = 0x10;
constexpr NSEventModifierFlags kDeviceIndependentModifiers = 0x1E0000;   // shift, control, option, command
constexpr double kReservedAlertInterval = 0.5;
constexpr SInt32 kMoviesIndexBase = 200;
constexpr SInt32 kRemoteIndexBase = 100;
constexpr long kPreviousPosition = 12;
constexpr long kNextPosition = 13;

using Text = CFRef<CFStringRef>;

Text utf8(const std::string& text)
{
    return Text::adopt(CFStringCreateWithUTF8(text.c_str()));
}

Text decimal(long value)
{
    return utf8(std::to_string(value));
}

long integerOf(CFTypeRef value)
{
    if (value && CFGetTypeID(value) == CFNumberGetTypeID()) {
        long number = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberLongType, &number);
        return number;
    }
    if (value && CFGetTypeID(value) == CFStringGetTypeID())
        return std::strtol(CFStringToUTF8(static_cast<CFStringRef>(value)).c_str(), nullptr, 10);
    return 0;
}

constexpr std::array<const char*, 33> kControlNames = {
    "Null char.", "Start of Header", "Start of Text", "End of Text", "End of Transmission", "Enquiry",
    "Acknowledgment", "Bell", "⌫", "Horizontal Tab", "Line Feed", "Vertical Tab", "Form Feed", "Return",
    "Shift Out", "Shift In", "Data Link Escape", "XON", "Device Control 2", "XOFF", "Device Control 4",
    "Negative Acknowledgemnt", "Synchronous Idle", "End of Trans. Block", "Cancel", "End of Medium",
    "Substitute", "⎋", "File Separator", "Group Separator", "Reqst to Send", "Unit Separator", "Space",
};

// Function-key names from 0xF700 on; the F-keys F1 to F35 are made in between.
const char* functionName(UniChar c)
{
    static constexpr std::array<const char*, 4> kArrows = {"↑", "↓", "←", "→"};
    static constexpr std::array<const char*, 33> kAfterF35 = {
        "Insert", "Forward Delete", "↖", "Begin", "↘", "⇞", "⇟", "Print Screen", "Scroll Lock", "Pause",
        "System Request", "Break", "Reset", "Stop", "Menu", "User", "System", "Print", "Clear/Num Lock",
        "Clear Display", "Insert Line", "Delete Line", "Insert Character", "Delete Character", "Previous", "Next",
        "Select", "Execute", "Undo", "Redo", "Find", "Help", "Mode Switch",
    };
    if (c >= 0xF700 && c <= 0xF703)
        return kArrows[c - 0xF700];
    if (c >= 0xF727 && c <= 0xF747)
        return kAfterF35[c - 0xF727];
    return nullptr;
}

// The pane and arrays of an armed index, and the position in them.
struct Target {
    CFStringRef pane;
    std::array<CFStringRef, 4> keys;   // characters, key codes, modifiers, titles
    long position;
};

Target targetOf(SInt32 index)
{
    if (index < kRemoteIndexBase)
        return {CFSTR("Palisade"),
                {CFSTR("palisade_keys"), CFSTR("palisade_keycodes"), CFSTR("palisade_modifiers"), CFSTR("palisade_button_text")},
                index};
    if (index < kMoviesIndexBase)
        return {CFSTR("Apple_remote"),
                {CFSTR("apple_remote_keys"), CFSTR("apple_remote_keycodes"), CFSTR("apple_remote_modifiers"),
                 CFSTR("apple_remote_button_text")},
                index - kRemoteIndexBase};
    return {CFSTR("Movies"),
            {CFSTR("multiview_keys"), CFSTR("multiview_keycodes"), CFSTR("multiview_modifiers"), CFSTR("multiview_button_text")},
            index - kMoviesIndexBase};
}

std::string storedText(CFStringRef key, long position)
{
    CFStringRef text = Quillmatch_Preferences::string_forPane_withKey_atArrayPosition(CFSTR("Movies"), key, position);
    return text ? CFStringToUTF8(text) : std::string();
}

void showAlert(CFStringRef message)
{
    platform::Alert alert;
    alert.messageText = CFStringToUTF8(message);
    alert.style = platform::AlertStyle::warning;
    platform::prompts().runAlert(alert);
}

CFArrayRef moviesArray(CFStringRef key)
{
    return Quillmatch_Preferences::array_forPane_withKey(CFSTR("Movies"), key);
}

bool menuHoldsShortcut(NSMenu* menu, UniChar key, NSEventModifierFlags flags)
{
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        if (menuHoldsShortcut(item->submenu(), key, flags))
            return true;
        CFStringRef equivalent = item->keyEquivalent();
        if (CFStringGetLength(equivalent) != 1)
            continue;
        const UniChar c = CFStringGetCharacterAtIndex(equivalent, 0);
        NSEventModifierFlags wanted = item->keyEquivalentModifierMask() & kDeviceIndependentModifiers;
        if (c < 128 && std::isupper(c))
            wanted |= NSEventModifierFlagShift;
        const UniChar lower = c < 128 ? static_cast<UniChar>(std::tolower(c)) : c;
        if (lower == key && wanted == (flags & kDeviceIndependentModifiers))
            return true;
    }
    return false;
}

}  // namespace

Quillmatch_Hotkeys* Quillmatch_Hotkeys::shared()
{
    static Quillmatch_Hotkeys* const hotkeys = new Quillmatch_Hotkeys;   // lives for the run
    return hotkeys;
}

KQListedHotkeyButton::KQListedHotkeyButton()
{
    Quillmatch_Hotkeys::shared()->hotkey_Recording_Buttons().push_back(this);
}

KQListedHotkeyButton::~KQListedHotkeyButton()
{
    Quillmatch_Hotkeys* hotkeys = Quillmatch_Hotkeys::shared();
    std::erase(hotkeys->hotkey_Recording_Buttons(), this);
    if (hotkeys->currently_Selected_Hotkey_Button() == this)
        hotkeys->armButton(nullptr, -1);
}

void Quillmatch_Hotkeys::armButton(KQHotkeyButton* button, SInt32 index)
{
    selected_ = button;
    selectedIndex_ = button ? index : -1;
    g_EVENT_Block_all_keyboard_events_from_passing_Application = button ? 1 : 0;
}

void Quillmatch_Hotkeys::reloadFlagTable()
{
    if (flagPane_)
        flagPane_->reloadData();
}

CFStringRef Quillmatch_Hotkeys::get_characters_from_string(CFStringRef text)
{
    if (CFStringGetLength(text) != 1)
        return text;
    const UniChar c = CFStringGetCharacterAtIndex(text, 0);
    if (c < kControlNames.size())
        return static_cast<CFStringRef>(CFAutorelease(utf8(kControlNames[c]).release()));
    if (c == 127)
        return static_cast<CFStringRef>(CFAutorelease(utf8("⌦").release()));
    return text;
}

CFStringRef Quillmatch_Hotkeys::get_characters_from_event(const NSEvent* event)
{
    return event ? get_characters_from_string(event->charactersIgnoringModifiers()) : nullptr;
}

CFStringRef Quillmatch_Hotkeys::get_function_string(UniChar character)
{
    std::string name;
    if (const char* fixed = functionName(character))
        name = fixed;
    else if (character >= 0xF704 && character <= 0xF726)
        name = "F" + std::to_string(character - 0xF704 + 1);
    return static_cast<CFStringRef>(CFAutorelease(utf8(name).release()));
}

CFStringRef Quillmatch_Hotkeys::getEventDetails(const NSEvent* event)
{
    CFMutableStringRef title = CFStringCreateMutable(nullptr, 0);
    title_ = Text::adopt(title);
    if (!event || event->type() != NSEventTypeKeyDown)
        return title;
    Text layout;
    if (const auto c = platform::keyboard::unmodifiedCharacter(event->keyCode()))
        layout = Text::adopt(CFStringCreateWithCharacters(nullptr, &*c, 1));
    if (flagPane_) {
        flagPane_->setKey_modifiers(last_key_modifier_);
        flagPane_->setKey_keycode(last_key_keycode_);
        flagPane_->setKey_string(layout.get());
    }
    // Function keys give the function-key character on the layout; they count as carrying the
    // function flag, and are named by their key code when the event has no function characters.
    NSEventModifierFlags flags = event->modifierFlags();
    if (layout && CFStringGetCharacterAtIndex(layout.get(), 0) == kFunctionKeyCharacter)
        flags |= kFunctionFlag;
    if (flags > 256) {
        if (flags & NSEventModifierFlagShift)
            CFStringAppend(title, utf8("⇧").get());
        if (flags & NSEventModifierFlagControl)
            CFStringAppend(title, utf8("⌃").get());
        if (flags & NSEventModifierFlagOption)
            CFStringAppend(title, utf8("⌥").get());
        if (flags & NSEventModifierFlagCommand)
            CFStringAppend(title, utf8("⌘").get());
        if (flags & kHelpFlag)
            CFStringAppend(title, CFSTR("Help "));
        if (flags & kFunctionFlag) {
            const CFIndex before = CFStringGetLength(title);
            CFStringRef characters = event->characters();
            for (CFIndex i = 0; i < CFStringGetLength(characters); ++i)
                CFStringAppend(title, get_function_string(CFStringGetCharacterAtIndex(characters, i)));
            if (CFStringGetLength(title) == before)
                if (CFStringRef name = ManualLookupStringForKeycode_XB(event->keyCode()))
                    CFStringAppend(title, name);
            return title;
        }
    }
    if (layout) {
        CFStringRef name = get_characters_from_string(layout.get());
        CFStringAppend(title, name);
        if (flagPane_)
            flagPane_->setKey_string(name);
    } else if (CFStringRef characters = get_characters_from_event(event)) {
        CFStringAppend(title, characters);
    }
    return title;
}

bool Quillmatch_Hotkeys::isKeyCodeAvailable_modifiers_existingDescription(UInt32 keyCode, UInt32 modifiers,
                                                                            CFStringRef* description) const
{
    CFArrayRef flags = Quillmatch_Preferences::sharedQuillmatch_Preferences()->flagging_array();
    for (CFIndex i = 0; flags && i < CFArrayGetCount(flags); ++i) {
        CFTypeRef flag = CFArrayGetValueAtIndex(flags, i);
        if (CFGetTypeID(flag) != CFDictionaryGetTypeID())
            continue;
        CFTypeRef key = CFDictionaryGetValue(static_cast<CFDictionaryRef>(flag), CFSTR("key"));
        if (!key || CFGetTypeID(key) != CFDictionaryGetTypeID())
            continue;
        const auto* keyDictionary = static_cast<CFDictionaryRef>(key);
        if (static_cast<UInt32>(integerOf(CFDictionaryGetValue(keyDictionary, CFSTR("key_modifiers")))) != modifiers ||
            static_cast<UInt32>(integerOf(CFDictionaryGetValue(keyDictionary, CFSTR("key_keycode")))) != keyCode)
            continue;
        if (description) {
            CFTypeRef name = CFDictionaryGetValue(static_cast<CFDictionaryRef>(flag), CFSTR("flag"));
            *description = CFStringCreateCopy(nullptr, f_localizedStringWithFormat_comment(CFSTR("Flag \"%@\""), nullptr, name));
        }
        return false;
    }
    CFArrayRef keys = moviesArray(CFSTR("multiview_keys"));
    CFArrayRef keyCodes = moviesArray(CFSTR("multiview_keycodes"));
    CFArrayRef modifierTexts = moviesArray(CFSTR("multiview_modifiers"));
    const CFIndex count = keys ? CFArrayGetCount(keys) : 0;
    for (CFIndex position = 0; position < count; ++position) {
        if (!keyCodes || !modifierTexts || position >= CFArrayGetCount(keyCodes) || position >= CFArrayGetCount(modifierTexts))
            break;
        if (integerOf(CFArrayGetValueAtIndex(keyCodes, position)) != static_cast<long>(keyCode) ||
            integerOf(CFArrayGetValueAtIndex(modifierTexts, position)) != static_cast<long>(modifiers))
            continue;
        if (description) {
            const CFStringRef comment = CFSTR("Preferences -> Movies -> Stack Switch Hotkeys button");
            if (position == kPreviousPosition)
                *description = CFStringCreateCopy(nullptr, KQTranslate(CFSTR("Previous"), comment));
            else if (position == kNextPosition)
                *description = CFStringCreateCopy(nullptr, KQTranslate(CFSTR("Next"), comment));
            else
                *description = CFStringCreateCopy(
                    nullptr, f_localizedStringWithFormat_comment(CFSTR("Multiview movie %i"), nullptr, static_cast<int>(position + 1)));
        }
        return false;
    }
    return true;
}

bool Quillmatch_Hotkeys::assertKeyCodeAvailable_modifiers(UInt32 keyCode, UInt32 modifiers) const
{
    CFStringRef description = nullptr;
    if (isKeyCodeAvailable_modifiers_existingDescription(keyCode, modifiers, &description))
        return true;
    const Text owned = Text::adopt(description);
    showAlert(f_localizedStringWithFormat_comment(CFSTR("Keyboard combination already used for: %@"), nullptr, owned.get()));
    return false;
}

bool Quillmatch_Hotkeys::isMenuShortcut(const OpaqueEventRef& event)
{
    const std::optional<UniChar> key = platform::keyboard::unmodifiedCharacter(event.keyCode);
    if (!key)
        return false;
    const UniChar lower = *key < 128 ? static_cast<UniChar>(std::tolower(*key)) : *key;
    return menuHoldsShortcut(NSMenu::mainMenu(), lower, event.modifierFlags);
}

void Quillmatch_Hotkeys::storeEntry(CFStringRef character, CFStringRef keyCode, CFStringRef modifiers, CFStringRef title)
{
    const Target target = targetOf(selectedIndex_);
    const std::array<CFStringRef, 4> values = {character, keyCode, modifiers, title};
    for (std::size_t i = 0; i < values.size(); ++i)
        Quillmatch_Preferences::setString_forPane_withKey_atArrayPosition_withString(target.pane, target.keys[i],
                                                                                     target.position, values[i]);
    if (selectedIndex_ < kMoviesIndexBase)
        return;
    std::string xml;
    const auto tagged = [&](const char* tag, CFStringRef key) {
        xml += std::string("<") + tag + ">" + storedText(key, target.position) + "</" + tag + ">";
    };
    tagged("MODIFIERS", CFSTR("multiview_modifiers"));
    tagged("CHAR", CFSTR("multiview_keys"));
    tagged("KEY", CFSTR("multiview_keycodes"));
    Quillmatch_Preferences::setString_forPane_withKey_atArrayPosition_withString(
        CFSTR("Movies"), CFSTR("multiview_xml_buttons"), target.position, utf8(xml).get());
}

bool Quillmatch_Hotkeys::Set_Hotkey_Field_Value(EventRef event)
{
    if (!event || event->eventClass != kEventClassKeyboard || event->eventKind != kEventRawKeyDown)
        return false;
    const auto character = static_cast<SInt8>(event->character & 0xFF);
    const UInt32 keyCode = event->keyCode;
    const UInt32 modifiers = event->carbonModifiers;
    if (selectedIndex_ >= kMoviesIndexBase) {
        if (isMenuShortcut(*event)) {
            const double now = Secs();
            if (now - lastReservedAlert_ > kReservedAlertInterval)
                showAlert(KQTranslate(CFSTR("That keyboard combination is reserved.  Please use another combination."), nullptr));
            lastReservedAlert_ = now;
            reloadFlagTable();
            return true;
        }
        if (!assertKeyCodeAvailable_modifiers(keyCode, modifiers)) {
            if (moviesPane_)
                moviesPane_->Reset_all_Hotkey_Buttons();
            g_EVENT_Block_all_keyboard_events_from_passing_Application = 0;
            reloadFlagTable();
            return false;
        }
    }
    last_key_keycode_ = keyCode;
    last_key_modifier_ = modifiers;
    c_hotkey_string_ = Text::retain(getEventDetails(NSEvent::eventWithEventRef(event)));
    Text title = c_hotkey_string_;
    Text characterText = decimal(character);
    Text keyCodeText = decimal(keyCode);
    Text modifierText = decimal(modifiers);
    if (character == 8 || character == 127) {
        if (flagPane_) {
            flagPane_->setKey_modifiers(0);
            flagPane_->setKey_string(CFSTR("NONE"));
            flagPane_->reloadData();
        }
        title = Text::retain(CFSTR("NONE"));
        c_hotkey_string_ = title;
        characterText = decimal(-1);
        keyCodeText = decimal(255);
        modifierText = decimal(0);
    } else if (character == 27) {
        reloadFlagTable();
        return false;
    }
    if (selected_) {
        for (KQHotkeyButton* button : buttons_)
            button->switchOff();
        selected_->setHotkeyTitle(title.get());
        storeEntry(characterText.get(), keyCodeText.get(), modifierText.get(), title.get());
    }
    if (flagPane_ && flagPane_->tableIsInWindow())
        flagPane_->setCurrentlySelectedHotkeyField(title.get());
    if (moviesPane_)
        moviesPane_->set_Hotkey_For_Button(title.get());
    g_EVENT_Block_all_keyboard_events_from_passing_Application = 0;
    return true;
}

SInt32 EVENT_Block_all_keyboard_events_from_passing_Application(EventRef event)
{
    if (!g_EVENT_Block_all_keyboard_events_from_passing_Application || !event || event->eventClass != kEventClassKeyboard)
        return 0;
    if (!Window_of_type_Exists(PREFERENCES_WINDOW_CARBON) && !Window_of_type_Exists(PREFERENCES_WINDOW))
        return 0;
    Quillmatch_Hotkeys::shared()->Set_Hotkey_Field_Value(event);
    return 1;
}
