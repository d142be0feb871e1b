// Message alerts over the prompt service, with the message inserts and the caller's button titles.
#include "ui/alerts.h"

#include "core/bytestrings.h"
#include "platform/appkit/prompt.h"
#include "ui/messages.h"
#include "ui/translation.h"

#include <string>
#include <vector>

Str255 g_1st_Msg_button_str = {0};
Str255 g_2nd_Msg_button_str = {0};
Str255 g_3rd_Msg_button_str = {0};

namespace {

using Text = CFRef<CFStringRef>;

struct Insert {
    const char* mark;
    const char* fullWidthMark;
    unsigned char* slot;
};

const Insert kInserts[] = {
    {"**1**", "\uFF0A\uFF0A\uFF11\uFF0A\uFF0A", g_Msg_REPLACE_1},
    {"**2**", "\uFF0A\uFF0A\uFF12\uFF0A\uFF0A", g_Msg_REPLACE_2},
};

void replaceAll(CFMutableStringRef text, const char* sought, CFStringRef replacement)
{
    const Text mark = Text::adopt(CFStringCreateWithUTF8(sought));
    CFStringFindAndReplace(text, mark, replacement, CFRangeMake(0, CFStringGetLength(text)), kCFCompareCaseInsensitive);
}

void replaceInserts(CFMutableStringRef text)
{
    const CFStringEncoding encoding = TRANSLATE_v2__Get_ENCODING();
    for (const Insert& insert : kInserts) {
        const Text mark = Text::adopt(CFStringCreateWithUTF8(insert.mark));
        replaceAll(text, insert.fullWidthMark, mark);
        const Text value = Text::adopt(insert.slot[0] ? CFStringCreateWithPascalString(kCFAllocatorDefault, insert.slot, encoding) : nullptr);
        if (value)
            replaceAll(text, insert.mark, value);
    }
    for (const Insert& insert : kInserts)
        insert.slot[0] = 0;
}

std::string buttonTitle(StringPtr callersTitle, CFStringRef defaultTitle)
{
    Text title = Text::adopt(callersTitle[0] ? CFStringCreateWithPascalString(kCFAllocatorDefault, callersTitle,
                                                                               TRANSLATE_v2__Get_ENCODING())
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
    for (StringPtr title : {g_1st_Msg_button_str, g_2nd_Msg_button_str, g_3rd_Msg_button_str})
        title[0] = 0;
    return titles;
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
    replaceInserts(message);

    platform::Alert alert;
    alert.messageText = CFStringToUTF8(message);
    alert.buttons = buttonTitles(kind);
    const int chosen = platform::prompts().runAlert(alert);
    return chosen >= 0 && chosen < static_cast<int>(alert.buttons.size()) ? chosen + 1 : -1;
}
