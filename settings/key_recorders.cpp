#include "settings/key_recorders.h"

#include "codewindow/legacy/code_input_keys.h"
#include "codewindow/legacy/reserved_keys.h"
#include "core/input_state.h"
#include "core/text/translation.h"
#include "moviewindow/multiview_hotkeys.h"
#include "platform/toolbox/events.h"
#include "settings/preferences_controls.h"
#include "ui/dialogs/alerts.h"
#include "ui/preferences/preference_store.h"

#include <string>

NSButton* gPalisade_code_button_selected = nullptr;

namespace {

constexpr UInt32 kLow13Bits = 0x1FFF;
const CFStringRef kPalisade = CFSTR("Palisade");
const char* const kZoomKeyMirrors[] = {"g_PREFERENCE_stacked_Movie_Zoom_Keys_Key", "g_PREFERENCE_stacked_Movie_Zoom_Keys_KeyCode",
                                       "g_PREFERENCE_stacked_Movie_Zoom_Keys_Modifier", "g_PREFERENCE_stacked_Movie_Zoom_Keys_text"};
const char* const kCodeKeyMirrors[] = {"Palisade_Button_Code_Key_", "Palisade_Button_Code_KeyCode_", "Palisade_Button_Code_Modifier_",
                                       "Palisade_Button_Code_text_"};

std::string decimal(long value)
{
    return std::to_string(value);
}

// "CTR+", "OPT+", "SHF+" and "CMD+" for the modifiers held (caps lock left out).
std::string combinationText(UInt32 modifiers)
{
    std::string text;
    if (modifiers & controlKey)
        text += "CTR+";
    if (modifiers & optionKey)
        text += "OPT+";
    if (modifiers & shiftKey)
        text += "SHF+";
    if (modifiers & cmdKey)
        text += "CMD+";
    return text;
}

std::string keyName(UInt16 keyCode)
{
    Str255 name{};
    KEY__Get_Keyboard_KEY_from_keyCode(keyCode, name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

void storeAt(const char* key, SInt32 position, const std::string& value)
{
    Quillmatch_Preferences::setString_forPane_withKey_atArrayPosition_withString(
        kPalisade, Preferences_String(key).get(), position, Preferences_String(value).get());
}

std::string storedAt(const char* key, SInt32 position)
{
    CFStringRef value = Quillmatch_Preferences::string_forPane_withKey_atArrayPosition(kPalisade, Preferences_String(key).get(), position);
    return value ? CFStringToUTF8(value) : std::string();
}

void mirror(const char* prefix, SInt32 number, const std::string& value)
{
    Preferences_Write_Mirror_Text(Preferences_String(prefix + decimal(number)).get(), Preferences_String(value).get());
}

void disarm()
{
    if (gPalisade_code_button_selected)
        gPalisade_code_button_selected->setState(NSControlStateValueOff);
    gPalisade_code_button_selected = nullptr;
}

}  // namespace

PreferencesKeyRecorder::PreferencesKeyRecorder(NSRect frame) : NSButton(frame)
{
    setButtonType(NSButtonTypePushOnPushOff);
}

void PreferencesKeyRecorder::keyDown(const NSEvent* event)
{
    if (gPalisade_code_button_selected != this || !Preferences_Capture_Key(window(), event))
        NSButton::keyDown(event);
}

void Preferences_Key_Recorder_Clicked(NSButton* recorder)
{
    if (recorder->state() != NSControlStateValueOn) {
        gPalisade_code_button_selected = nullptr;
        return;
    }
    if (gPalisade_code_button_selected && gPalisade_code_button_selected != recorder)
        gPalisade_code_button_selected->setState(NSControlStateValueOff);
    gPalisade_code_button_selected = recorder;
}

bool Preferences_Capture_Key(NSWindow* window, const NSEvent* event)
{
    NSButton* recorder = gPalisade_code_button_selected;
    if (!recorder || !event)
        return false;
    const PreferencesControlID id = Preferences_Control_ID(window, recorder);
    const bool zoomKey = id.signature == fourCC("MOVK");
    g_dont_Handle_Key_Down_for_stacked_Movie_Zoom_Keys = true;
    const UInt16 keyCode = event->keyCode();
    const UInt32 modifiers = CODE_INPUT__Classic_Modifiers(event->modifierFlags()) & kLow13Bits;
    const CFStringRef characters = event->characters();
    const long character = characters && CFStringGetLength(characters) > 0 ? CFStringGetCharacterAtIndex(characters, 0) : 0;

    if (Check_for_RESERVED_keyboard_combinations(modifiers & cmdKey, modifiers & shiftKey, modifiers & optionKey,
                                                 modifiers & controlKey, keyCode, nullptr)) {
        disarm();
        Msg_cf(1, TRANSLATE_NSString(CFSTR("The Selected combination of keys is reserved. please choose again.")));
        return true;
    }
    const std::string text = combinationText(modifiers) + keyName(keyCode);
    const SInt32 n = id.number;
    storeAt("palisade_keys", n, decimal(character));
    storeAt("palisade_keycodes", n, decimal(keyCode));
    storeAt("palisade_modifiers", n, decimal(modifiers));
    storeAt("palisade_button_text", n, text);
    // The "Key" key takes the key code, the "KeyCode" key the character.
    const auto& names = zoomKey ? kZoomKeyMirrors : kCodeKeyMirrors;
    mirror(names[0], n, decimal(keyCode));
    mirror(names[1], n, decimal(character));
    mirror(names[2], n, decimal(modifiers));
    mirror(names[3], n, text);
    Preferences_Synchronise_Mirrors();
    recorder->setTitle(Preferences_String(text).get());
    disarm();
    if (zoomKey) {
        const bool deleteKey = text == "delete";
        std::string xml;
        if (!storedAt("palisade_modifiers", n).empty())
            xml += "<MODIFIERS>" + (deleteKey ? std::string("0") : storedAt("palisade_modifiers", n)) + "</MODIFIERS>";
        if (!storedAt("palisade_keys", n).empty())
            xml += "<CHAR>" + (deleteKey ? std::string("0") : storedAt("palisade_keys", n)) + "</CHAR>";
        xml += "<KEY>" + storedAt("palisade_keycodes", n) + "</KEY>";
        storeAt("palisade_xml_buttons", n, xml);
    }
    return true;
}
