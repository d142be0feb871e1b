// Message alerts over the prompt service, with the message inserts and the caller's button titles.
#include "ui/dialogs/alerts.h"

#include "core/text/bytestrings.h"
#include "platform/appkit/controls/prompt.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/screen_updates.h"
#include "ui/translation.h"

#include <string>
#include <vector>

Str255 g_1st_Msg_button_str = {0};
Str255 g_2nd_Msg_button_str = {0};
Str255 g_3rd_Msg_button_str = {0};
WindowRef g_MSG_position_centre_in_this_Window = nullptr;

namespace {

using Text = CFRef<CFStringRef>;

std::string buttonTitle(ConstStr255Param callersTitle, CFStringRef defaultTitle)
{
    const Text title = Text::adopt(
        callersTitle[0] ? CFStringCreateWithPascalString(kCFAllocatorDefault, callersTitle, TRANSLATE_v2__Get_ENCODING())
                        : nullptr);
    return CFStringToUTF8(TRANSLATE_NSString(title ? title.get() : defaultTitle));
}

std::vector<std::string> buttonTitles(SInt32 kind)
{
    std::vector<std::string> titles;
    if (kind == kMsgKindYesNo || kind == kMsgKindYesNoCancel) {
        titles.push_back(buttonTitle(g_1st_Msg_button_str, CFSTR("Yes")));
        titles.push_back(buttonTitle(g_2nd_Msg_button_str, CFSTR("No")));
        if (kind == kMsgKindYesNoCancel)
            titles.push_back(buttonTitle(g_3rd_Msg_button_str, CFSTR("Cancel")));
    } else {
        titles.push_back(buttonTitle(g_1st_Msg_button_str, CFSTR("OK")));
    }
    return titles;
}

void clearButtonTitles()
{
    for (StringPtr title : {g_1st_Msg_button_str, g_2nd_Msg_button_str, g_3rd_Msg_button_str})
        title[0] = 0;
}

}  // namespace

SInt32 Msg_cf(CFStringRef text)
{
    return Msg_cf(0, text);
}

SInt32 Msg_cf(SInt32 kind, CFStringRef text)
{
    if (!text || CFStringGetLength(text) == 0)
        return -1;
    const auto message = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text));
    return Msg_cf(kind, message.get());
}

SInt32 Msg_cf(CFMutableStringRef text)
{
    return Msg_cf(0, text);
}

SInt32 Msg_cf(SInt32 kind, CFMutableStringRef text)
{
    Enable_Screen_Updates(-1);
    if (!text)
        return -1;
    Replace_Message_Inserts_for_cfStr(text);
    Clear_Message_Insert_Strings();

    platform::Alert alert;
    alert.messageText = CFStringToUTF8(text);
    alert.buttons = buttonTitles(kind);
    clearButtonTitles();
    const int chosen = platform::prompts().runAlert(alert);
    return chosen >= 0 && chosen < static_cast<int>(alert.buttons.size()) ? chosen + 1 : -1;
}

platform::Alert f_alertWithShortText_longText_style(CFStringRef shortText, CFStringRef longText, platform::AlertStyle style)
{
    platform::Alert alert;
    alert.messageText = shortText ? CFStringToUTF8(shortText) : std::string();
    alert.informativeText = longText ? CFStringToUTF8(longText) : std::string();
    alert.style = style;
    return alert;
}
