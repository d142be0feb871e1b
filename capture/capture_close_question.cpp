#include "capture/capture_close_question.h"

#include "core/flags.h"
#include "core/text/translation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"

#include <string>

namespace {

std::string questionText(CFStringRef english, CFStringRef comment)
{
    return CFStringToUTF8(static_cast<CFStringRef>(KQTranslate(english, comment)));
}

}  // namespace

bool CaptureWindowShouldStopAndClose()
{
    platform::Alert alert;
    alert.messageText = questionText(CFSTR("Window is capturing."), CFSTR("Alert for capture window"));
    alert.informativeText = questionText(CFSTR("Do you still wish to stop capturing and close this window?"),
                                       CFSTR("Description for 'Window is capturing' alert"));
    alert.buttons = {questionText(CFSTR("OK"), CFSTR("")), questionText(CFSTR("Cancel"), CFSTR(""))};
    if (platform::prompts().runAlert(alert) == 0)
        return true;
    g_Done_so_QUIT = 0;
    return false;
}
