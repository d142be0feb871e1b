#include "settings/preferences_controls.h"

#include "platform/appkit/services/user_defaults.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

using Key = std::pair<OSType, SInt32>;

std::map<NSWindow*, std::map<Key, NSControl*>>& registry()
{
    static std::map<NSWindow*, std::map<Key, NSControl*>> controls;
    return controls;
}

std::string signatureText(OSType signature)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((signature >> shift) & 0xFF);
    return text;
}

}  // namespace

void Preferences_Register_Control(NSWindow* window, PreferencesControlID id, NSControl* control)
{
    registry()[window][{id.signature, id.number}] = control;
}

void Preferences_Forget_Controls(NSWindow* window)
{
    registry().erase(window);
}

NSControl* Preferences_Find_Control(NSWindow* window, PreferencesControlID id)
{
    const auto controls = registry().find(window);
    if (controls != registry().end()) {
        const auto found = controls->second.find({id.signature, id.number});
        if (found != controls->second.end())
            return found->second;
    }
    std::fprintf(stderr, "preferences: no control %s %d\n", signatureText(id.signature).c_str(), static_cast<int>(id.number));
    return nullptr;
}

PreferencesControlID Preferences_Control_ID(NSWindow* window, const NSObject* control)
{
    const auto controls = registry().find(window);
    if (controls != registry().end())
        for (const auto& [key, each] : controls->second)
            if (each == control)
                return {key.first, key.second};
    return {};
}

SInt32 Preferences_Control_Value(const NSControl* control)
{
    if (const auto* popup = dynamic_cast<const NSPopUpButton*>(control))
        return static_cast<SInt32>(popup->indexOfSelectedItem() + 1);
    if (const auto* button = dynamic_cast<const NSButton*>(control))
        return button->state() == NSControlStateValueOn ? 1 : 0;
    if (dynamic_cast<const NSTextField*>(control))
        return CFStringGetIntValue(control->stringValue());
    return control ? control->intValue() : 0;
}

void Preferences_Set_Control_Value(NSControl* control, SInt32 value)
{
    if (auto* popup = dynamic_cast<NSPopUpButton*>(control))
        popup->selectItemAtIndex(value - 1);
    else if (auto* button = dynamic_cast<NSButton*>(control))
        button->setState(value ? NSControlStateValueOn : NSControlStateValueOff);
    else if (dynamic_cast<NSTextField*>(control))
        Preferences_Set_Control_Number(control, value);
    else if (control)
        control->setIntValue(value);
}

CFStringRef Preferences_Control_Text(const NSControl* control)
{
    return dynamic_cast<const NSTextField*>(control) ? control->stringValue() : CFSTR("");
}

void Preferences_Set_Control_Text(NSControl* control, CFStringRef text)
{
    if (control)
        control->setStringValue(text);
}

void Preferences_Set_Control_Number(NSControl* control, long value)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%ld"), value));
    Preferences_Set_Control_Text(control, text.get());
}

void Preferences_Write_Mirror(CFStringRef key, long value)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%ld"), value));
    Preferences_Write_Mirror_Text(key, text.get());
}

void Preferences_Write_Mirror_Text(CFStringRef key, CFStringRef text)
{
    NSUserDefaults::standardUserDefaults()->setObject_forKey(text ? text : CFSTR(""), key);
}

CFStringRef Preferences_Mirror_Text(CFStringRef key)
{
    CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
}

void Preferences_Synchronise_Mirrors()
{
    NSUserDefaults::standardUserDefaults()->synchronize();
}
