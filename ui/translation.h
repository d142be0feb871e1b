// Translation of visible texts into the interface language. Until the translation tables exist,
// every text translates to itself; the names and ownership rules are those of the full service.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/types.h"

// Interface language codes.
enum : SInt32 {
    kLanguageEnglish = 3,
    kLanguageJapanese = 4,
    kLanguageAustralian = 5,
    kLanguageGerman = 6,
    kLanguageItalian = 8,
    kLanguageSpanish = 9,
    kLanguageThai = 10,
    kLanguageDutch = 11,
    kLanguageArabic = 16,
    kLanguageGreek = 17,
    kLanguageTurkish = 20,
    kLanguageRussian = 23,
    kLanguageKorean = 24,
    kLanguageFrench = 27,
    kLanguageChineseSimplified = 80,
};

extern SInt32 gLANGUAGE;            // code of the interface language; English until start-up sets it
extern SInt32 g_dont_Translate_LIST;  // skip count of the three-argument Translate_LIST

Boolean TRANSLATE_v2__Is_Language_MULTIBYTE();
// New strings that the caller releases (null for a null key).
CFStringRef TRANSLATE_v2__cfStr(CFStringRef english, ConstStr255Param table);
CFStringRef TRANSLATE_v2__MESSAGE(CFStringRef english);
CFStringRef TRANSLATE_v2__MESSAGE(ConstStr255Param english);
CFStringRef TRANSLATE_v2__MENU(CFStringRef english);
void TRANSLATE_v2__MESSAGE_pStr(StringPtr text);
// Not owned by the caller.
CFStringRef TRANSLATE_NSString(CFStringRef english);
CFStringRef KQTranslate(CFStringRef english, CFStringRef comment);
SInt32 Translate_LIST(SInt32 list, StringPtr text);
SInt32 Translate_LIST(SInt32 list, ConstStr255Param source, StringPtr destination);
