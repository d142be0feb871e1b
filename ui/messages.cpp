// Message windows through the prompt service.
#include "ui/messages.h"

#include "core/bytestrings.h"
#include "platform/appkit/prompt.h"
#include "ui/translation.h"

Str255 g_Msg_REPLACE_1 = {0};
Str255 g_Msg_REPLACE_2 = {0};

namespace {

void show(CFStringRef text)
{
    platform::Alert alert;
    alert.messageText = CFStringToUTF8(text);
    alert.buttons = {"OK"};
    platform::prompts().runAlert(alert);
}

// Replaces every mark with the slot's text (in the interface language's encoding).
void fillIn(CFMutableStringRef text, CFStringRef mark, ConstStr255Param slot)
{
    CFRef<CFStringRef> replacement =
        CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, slot, TRANSLATE_v2__Get_ENCODING()));
    CFStringFindAndReplace(text, mark, replacement ? replacement.get() : CFSTR(""), CFRangeMake(0, CFStringGetLength(text)), 0);
}

}  // namespace

SInt32 Msg(ConstStr255Param english)
{
    CFRef<CFStringRef> translated = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english));
    CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, translated ? translated.get() : CFSTR("")));
    fillIn(text, CFSTR("**1**"), g_Msg_REPLACE_1);
    fillIn(text, CFSTR("**2**"), g_Msg_REPLACE_2);
    g_Msg_REPLACE_1[0] = 0;
    g_Msg_REPLACE_2[0] = 0;
    show(text);
    return 0;
}

SInt32 Msg(CFStringRef text)
{
    show(text ? text : CFSTR(""));
    return 0;
}
