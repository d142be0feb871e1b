#include "remote/communication_errors.h"

#include "core/text/translation.h"
#include "remote/communication_events.h"
#include "remote/services.h"
#include "ui/dialogs/dialog_helpers.h"
#include "platform/appkit/services/main_queue.h"

#include <cstdio>

namespace {

// Hands the text to the display, or to standard error without one.
void display(const std::function<void(const std::string&)>& shown, const std::string& text)
{
    if (shown)
        shown(text);
    else
        COMM__show_communication_error2(text);
}

void post(UInt32 kind, const std::string& text)
{
    const auto posted = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    std::ignore = GUI__send_event(kind, posted.get());
}

}  // namespace

void COMM__show_communication_error(const std::string& text)
{
    post(kQmChComm_error, text);
}

void COMM__display_error(const std::string& text)
{
    display(remoteServices().showError, text);
}

void COMM__display_log_line(const std::string& text)
{
    display(remoteServices().showLogLine, text);
}

void COMM__show_translated_communication_error(const std::string& english)
{
    dispatch_async_main([english] {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
        COMM__show_communication_error(CFStringToUTF8(KQTranslate(text.get(), CFSTR("communication window"))));
    });
}

void COMM__show_communication_error2(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

void COMM__log_line(const std::string& text)
{
    post(kQmChComm_log, text);
}
