#include "scripting/script_button_message.h"

#include "scripting/script_code_windows.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

std::optional<std::u16string> textParameter(EventRef event, EventParamName name, OSStatus& status)
{
    CFStringRef text = nullptr;
    status = GetEventParameter(event, name, typeCFStringRef, nullptr, sizeof text, nullptr, &text);
    if (status != noErr || !text)
        return std::nullopt;
    return CFRef<CFStringRef>::retain(text)->characters();
}

}  // namespace

bool SCRIPT__handle_QmCh_event(EventRef event)
{
    if (GetEventKind(event) != kQmChScript_update_button)
        return false;
    OSStatus status = noErr;
    const std::optional<std::u16string> message = textParameter(event, kEventParamQmChMessage, status);
    if (!message) {
        std::fprintf(stderr, "Unable to find message in k_QmChScript_update_button event err=%d\n", static_cast<int>(status));
        return true;
    }
    const std::optional<std::u16string> button = textParameter(event, kEventParamQmChButton, status);
    if (!button) {
        std::fprintf(stderr, "Unable to find button in k_QmChScript_update_button event err=%d\n", static_cast<int>(status));
        return true;
    }
    const std::optional<std::u16string> window = textParameter(event, kEventParamQmChWindow, status);
    if (KQScriptCodeWindows* windows = scriptCodeWindows())
        windows->sendButtonMessage(window ? &*window : nullptr, *button, *message);
    return true;
}
