// Identity translation: every text translates to itself, with the ownership rules of the full
// service (Create-style calls hand over a new reference; TRANSLATE_NSString and KQTranslate do not).
#include "ui/translation.h"

#include "core/bytestrings.h"
#include "core/error_log.h"

#include <algorithm>
#include <cstring>

SInt32 gLANGUAGE = kLanguageEnglish;
SInt32 g_dont_Translate_LIST = 0;

Boolean TRANSLATE_v2__Is_Language_MULTIBYTE()
{
    constexpr SInt32 multibyte[] = {kLanguageJapanese, kLanguageThai, kLanguageRussian, kLanguageKorean,
                                    kLanguageChineseSimplified};
    return std::find(std::begin(multibyte), std::end(multibyte), gLANGUAGE) != std::end(multibyte);
}

CFStringRef TRANSLATE_v2__cfStr(CFStringRef english, ConstStr255Param table)
{
    if (!english) {
        Bug(PSTR("TRANSLATE_v2__cfStr: no text to translate"));
        return nullptr;
    }
    return CFStringCreateCopy(kCFAllocatorDefault, english);
}

CFStringRef TRANSLATE_v2__MESSAGE(CFStringRef english)
{
    return english ? CFStringCreateCopy(kCFAllocatorDefault, english) : nullptr;
}

CFStringRef TRANSLATE_v2__MESSAGE(ConstStr255Param english)
{
    return english ? CFStringCreateWithPascalString(kCFAllocatorDefault, english, TRANSLATE_v2__Get_ENCODING())
                   : nullptr;
}

CFStringRef TRANSLATE_v2__MENU(CFStringRef english)
{
    return english ? CFStringCreateCopy(kCFAllocatorDefault, english) : nullptr;
}

void TRANSLATE_v2__MESSAGE_pStr(StringPtr text) {}

CFStringRef TRANSLATE_NSString(CFStringRef english)
{
    return english;
}

CFStringRef KQTranslate(CFStringRef english, CFStringRef comment)
{
    return english;
}

SInt32 Translate_LIST(SInt32 list, StringPtr text)
{
    return 0;
}

SInt32 Translate_LIST(SInt32 list, ConstStr255Param source, StringPtr destination)
{
    if (g_dont_Translate_LIST > 0) {
        --g_dont_Translate_LIST;
        return 0;
    }
    std::memmove(destination, source, source[0] + 1);
    return 0;
}
