#include "capture/ip/ip_alerts.h"

#include "core/text/translation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"

std::string IPCaptureTranslated(const std::string& english, const char* comment)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    const auto note = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(comment));
    return CFStringToUTF8(KQTranslate(text.get(), note.get()));
}

void IPCaptureAlert(const std::string& title, const std::string& informativeText)
{
    platform::Alert alert;
    alert.messageText = IPCaptureTranslated(title, "Alert");
    if (!informativeText.empty())
        alert.informativeText = IPCaptureTranslated(informativeText, "Alert description");
    alert.buttons = {"OK"};
    platform::prompts().runAlert(alert);
}

CFRef<CFStringRef> IPCaptureText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}
