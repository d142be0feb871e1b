#include "remote/communication_events.h"

#include "remote/communication_errors.h"
#include "remote/inbound_server.h"
#include "ui/dialogs/dialog_helpers.h"

#include <optional>

namespace {

std::optional<std::string> textOf(EventRef event)
{
    CFStringRef text = nullptr;
    if (GetEventParameter(event, kEventParamQmChText, typeCFStringRef, nullptr, sizeof text, nullptr, &text) != noErr || !text)
        return std::nullopt;
    return CFStringToUTF8(text);
}

}  // namespace

void COMM__post_code_message(const std::string& message)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(message));
    std::ignore = GUI__send_event(kQmChComm_code_message, text.get());
}

bool COMM__post_recording_command(int command)
{
    const std::optional<UInt32> kind = COMM__recording_event_kind(command);
    if (kind)
        std::ignore = GUI__send_event(*kind, nullptr);
    return kind.has_value();
}

bool COMM__handle_QmCh_event(EventRef event)
{
    const UInt32 kind = GetEventKind(event);
    if (kind == kQmChComm_log || kind == kQmChComm_error || kind == kQmChComm_code_message) {
        const std::optional<std::string> text = textOf(event);
        if (!text)
            return true;
        if (kind == kQmChComm_log)
            COMM__display_log_line(*text);
        else if (kind == kQmChComm_error)
            COMM__display_error(*text);
        else
            COMM__act_on_code_message(*text);
        return true;
    }
    return COMM__act_on_recording_event(kind);
}
