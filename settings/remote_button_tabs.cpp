#include "settings/remote_button_tabs.h"

#include "core/text/translation.h"
#include "settings/preferences_controls.h"
#include "settings/remotes/button_configuration.h"
#include "settings/remotes/keypad_actions.h"
#include "settings/remotes/keypad_link.h"
#include "ui/preferences/preference_store.h"

#include <array>
#include <cstdio>
#include <string>

bool g_apple_remote_customization_enabled = true;

namespace {

constexpr SInt32 kLastButton = 15;
constexpr SInt32 kTypeCode = 1;
constexpr SInt32 kTypeMovie = 2;
constexpr SInt32 kTypeDrawing = 3;
constexpr SInt32 kReleaseKey = 11;

std::array<bool, kLastButton + 1> g_palisade_key_down{};

NSControl* buttonControl(NSWindow* window, const char (&signature)[5], SInt32 button)
{
    return Preferences_Find_Control(window, {fourCC(signature), button});
}

CFRef<CFStringRef> buttonKey(SInt32 button)
{
    if (button > kLastButton) {
        std::fprintf(stderr, "Accessing a non existant Palisade Button\n");
        button = 0;
    }
    return Preferences_String("Palisade_Button_" + std::to_string(button));
}

SInt32 storedCommand(SInt32 button)
{
    CFStringRef stored = Preferences_Mirror_Text(buttonKey(button).get());
    return stored ? CFStringGetIntValue(stored) : kTypeCode;
}

void setTitle(NSWindow* window, SInt32 button, SInt32 command)
{
    if (auto* test = dynamic_cast<NSButton*>(buttonControl(window, "BUTN", button)))
        test->setTitle(command < kMovieCommandBase ? TRANSLATE_NSString(CFSTR("Code")) : Get_Palisade_command(command));
}

// Shows the button's type, its chooser and its test button's title; false at a missing control.
bool show(NSWindow* window, SInt32 button, SInt32 command)
{
    NSControl* type = buttonControl(window, "SEL1", button);
    NSControl* movie = buttonControl(window, "MOVI", button);
    NSControl* drawing = buttonControl(window, "DRAW", button);
    NSControl* recorder = buttonControl(window, "code", button);
    if (!type || !movie || !drawing || !recorder)
        return false;
    const SInt32 kind = command >= kDrawingCommandBase ? kTypeDrawing : command >= kMovieCommandBase ? kTypeMovie : kTypeCode;
    Preferences_Set_Control_Value(type, kind);
    movie->setHidden(kind != kTypeMovie);
    drawing->setHidden(kind != kTypeDrawing);
    recorder->setHidden(kind != kTypeCode);
    if (kind == kTypeMovie)
        Preferences_Set_Control_Value(movie, command - kMovieCommandBase);
    if (kind == kTypeDrawing)
        Preferences_Set_Control_Value(drawing, command - kDrawingCommandBase);
    setTitle(window, button, command);
    return true;
}

void store(NSWindow* window, SInt32 button, SInt32 command)
{
    Preferences_Write_Mirror(buttonKey(button).get(), command);
    setTitle(window, button, command);
}

SInt32 resetButtons(NSWindow* window, std::initializer_list<std::pair<SInt32, SInt32>> commands)
{
    for (const auto& [button, command] : commands) {
        if (!show(window, button, command)) {
            std::fprintf(stderr, "- error applying default preferences - button %d\n", static_cast<int>(button));
            return -1;
        }
        Preferences_Write_Mirror(buttonKey(button).get(), command);
    }
    Preferences_Synchronise_Mirrors();
    return 0;
}

void enableAppleRemote(NSWindow* window)
{
    for (SInt32 button = kFirstAppleRemoteButton; button <= kLastButton; ++button)
        for (const OSType signature : {fourCC("SEL1"), fourCC("MOVI"), fourCC("DRAW"), fourCC("code")})
            if (NSControl* control = Preferences_Find_Control(window, {signature, button}))
                control->setEnabled(g_apple_remote_customization_enabled);
    if (auto* toggle = dynamic_cast<NSButton*>(buttonControl(window, "disa", 0)))
        toggle->setTitle(TRANSLATE_NSString(g_apple_remote_customization_enabled ? CFSTR("disable") : CFSTR("enable")));
}

}  // namespace

void PALISADE__Button_Configuration(NSWindow* window)
{
    if (!Preferences_Mirror_Text(buttonKey(1).get()))
        Palisade_Reset_Default_Values(window);
    for (SInt32 button = 1; button <= kLastButton; ++button) {
        if (!show(window, button, storedCommand(button)))
            return;
        CFStringRef recorded = Quillmatch_Preferences::string_forPane_withKey_atArrayPosition(
            CFSTR("Palisade"), CFSTR("palisade_button_text"), button);
        if (auto* recorder = dynamic_cast<NSButton*>(buttonControl(window, "code", button)); recorder && recorded)
            recorder->setTitle(recorded);
    }
    enableAppleRemote(window);
}

void Preferences_Remote_Type_Changed(NSWindow* window, SInt32 button)
{
    NSControl* type = buttonControl(window, "SEL1", button);
    NSControl* movie = buttonControl(window, "MOVI", button);
    NSControl* drawing = buttonControl(window, "DRAW", button);
    if (!type || !movie || !drawing)
        return;
    const SInt32 kind = Preferences_Control_Value(type);
    if (kind < kTypeCode || kind > kTypeDrawing) {
        std::fprintf(stderr, "Trying to select a palisade button type that is not code, movie or drawing\n");
        return;
    }
    movie->setHidden(kind != kTypeMovie);
    drawing->setHidden(kind != kTypeDrawing);
    if (NSControl* recorder = buttonControl(window, "code", button))
        recorder->setHidden(kind != kTypeCode);
    const SInt32 command = kind == kTypeMovie     ? kMovieCommandBase + Preferences_Control_Value(movie)
                           : kind == kTypeDrawing ? kDrawingCommandBase + Preferences_Control_Value(drawing)
                                                  : 0;
    store(window, button, command);
}

void Preferences_Remote_Command_Changed(NSWindow* window, SInt32 button)
{
    const SInt32 kind = Preferences_Control_Value(buttonControl(window, "SEL1", button));
    NSControl* chooser = buttonControl(window, kind == kTypeDrawing ? "DRAW" : "MOVI", button);
    if (chooser && kind != kTypeCode)
        store(window, button, (kind == kTypeDrawing ? kDrawingCommandBase : kMovieCommandBase) + Preferences_Control_Value(chooser));
}

void Preferences_Remote_Test_Button(SInt32 button)
{
    if (button < 1 || button > kLastButton)
        return;
    bool& pressed = g_palisade_key_down[static_cast<std::size_t>(button)];
    if (pressed) {
        pressed = false;
        PALISADE_XL__Add_Key_to__Event_QUE(kReleaseKey);
        return;
    }
    pressed = true;
    Palisade_do_button_action(button);
}

void Preferences_Apple_Remote_Toggle(NSWindow* window)
{
    g_apple_remote_customization_enabled = !g_apple_remote_customization_enabled;
    Preferences_Write_Mirror(CFSTR("apple_remote_enabled"), g_apple_remote_customization_enabled);
    enableAppleRemote(window);
}

SInt32 Palisade_Reset_Default_Values(NSWindow* window)
{
    return resetButtons(window, {{1, 105}, {2, 103}, {3, 107}, {4, 113}, {5, 1}, {6, 104}, {7, 101}, {8, 102}, {9, 108}});
}

SInt32 Apple_Remote_Preferences_Reset_Default_Values(NSWindow* window)
{
    return resetButtons(window, {{10, 101}, {11, 109}, {12, 102}, {13, 113}, {14, 1}, {15, 110}});
}
