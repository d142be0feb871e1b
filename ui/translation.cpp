// The message boxes: texts translated through the main table and shown over Msg_cf.
#include "ui/translation.h"

#include "platform/appkit/controls/prompt.h"
#include "ui/dialogs/alerts.h"

#include <cstdio>
#include <string>

namespace {

using Text = CFRef<CFStringRef>;

Text systemText(ConstStr255Param bytes)
{
    return Text::adopt(bytes ? CFStringCreateWithPascalString(kCFAllocatorDefault, bytes, kCFStringEncodingMacRoman) : nullptr);
}

Text translatedSystemText(ConstStr255Param english)
{
    const Text key = systemText(english);
    return key ? Text::adopt(TRANSLATE_v2__MESSAGE(key)) : Text();
}

SInt32 ask(SInt32 kind, ConstStr255Param english)
{
    const Text text = translatedSystemText(english);
    return text ? Msg_cf(kind, text) : 0;
}

std::string tenDecimals(double number)
{
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.10f", number);
    return digits;
}

SInt32 showUntranslated(const std::string& text)
{
    Msg_cf(Text::adopt(CFStringCreateWithUTF8(text)));
    return 0;
}

}  // namespace

SInt32 MSG_trans(ConstStr255Param english)
{
    if (const Text text = translatedSystemText(english))
        Msg_cf(text);
    return 0;
}

SInt32 Msg__(ConstStr255Param english)
{
    return MSG_trans(english);
}

SInt32 MSG_YES_NO_trans(ConstStr255Param english)
{
    return ask(kMsgKindYesNo, english);
}

SInt32 MSG_YES_NO_CANCEL_trans(ConstStr255Param english)
{
    return ask(kMsgKindYesNoCancel, english);
}

SInt32 MSG_no_trans(ConstStr255Param text)
{
    if (const Text shown = systemText(text))
        Msg_cf(shown);
    return 0;
}

SInt32 Msg__(SInt32 number)
{
    return showUntranslated(std::to_string(number));
}

SInt32 Msg__(double number)
{
    return showUntranslated(tenDecimals(number));
}

SInt32 Msg(double number)
{
    std::string text = tenDecimals(number);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return showUntranslated(text);
}

void Msg_cf2(CFStringRef english)
{
    const Text text = Text::adopt(TRANSLATE_v2__MESSAGE(english));
    if (!text)
        return;
    platform::Alert alert;
    alert.messageText = CFStringToUTF8(text);
    alert.buttons = {CFStringToUTF8(TRANSLATE_NSString(CFSTR("OK")))};
    platform::prompts().runAlert(alert);
}
