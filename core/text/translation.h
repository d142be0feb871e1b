// Translation of visible texts into the interface language, and the interface language itself.
//
// - Every lookup takes the English text as the key into the main table of the current language,
//   "TRANS_MAIN_" and the language's table word (TRANSLATE_v2__Get_File_Name_Extension_for_Language),
//   read by the main bundle (platform/appkit/bundle.h). A missing table, a missing or empty entry,
//   and an entry whose printf conversions ("%@", "%d", "%s"…: argument by argument, "%%" aside)
//   differ from the key's yield the English text, so that a translation never changes what a
//   format reads. In the test language (kLanguageAustralian) an English text that has no
//   translation gets "---?-?-?---" appended, unless it already holds "--------" or the marker, or
//   the export flag is set.
// - Ownership: the CF forms named for creation give a new string that the caller releases (null
//   only for a null key); TRANSLATE_NSString and the category forms without "Copy" give an
//   autoreleased string.
// - Byte strings of the messages are in the interface language's encoding (TRANSLATE_v2__Get_ENCODING),
//   those of menus and message boxes in the system encoding; the forms that write byte strings
//   write only a translation that fits in 255 bytes of that encoding.
// - The language is chosen at start-up (Set_LANGUAGE_and_FONT_from_BUNDLE) and read everywhere.
// Main thread, except the lookups, which any thread may call.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

class NSApplication;

// Interface language codes.
enum : SInt32 {
    kLanguageEnglish = 3,
    kLanguageJapanese = 4,
    kLanguageAustralian = 5,   // the test language
    kLanguageGerman = 6,
    kLanguagePortuguese = 7,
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

extern SInt32 gLANGUAGE;                    // code of the interface language; English until start-up sets it
extern SInt32 FONT__g_PREFERENCE_Font_Type;  // font family of the older drawing code's interface text
extern SInt32 g_dont_Translate_LIST;        // skip count of the copying Translate_LIST
extern SInt32 g_LANGUAGE__dont_allow__missing_extensions_when_EXPORTING_TRANSLATIONS;   // export flag

// The lookup. New strings, null for a null key (a developer log line for TRANSLATE_v2__cfStr).
CFStringRef TRANSLATE_v2__cfStr(CFStringRef english, ConstStr255Param table);
CFStringRef TRANSLATE_v2__MESSAGE(CFStringRef english);
CFMutableStringRef TRANSLATE_v2__MESSAGE_mut(CFStringRef english);
CFStringRef TRANSLATE_v2__MENU(CFStringRef english);
// Byte-string keys; null as well when the bytes do not convert.
CFStringRef TRANSLATE_v2__MESSAGE(ConstStr255Param english);
CFMutableStringRef TRANSLATE_v2__MESSAGE_mut(ConstStr255Param english);
CFStringRef TRANSLATE_v2__MENU(ConstStr255Param english);
// Empties out (256 bytes), then writes the translation into it when it fits. 0.
SInt32 TRANSLATE_v2__MESSAGE(ConstStr255Param english, StringPtr out);
// Replace the text by its non-empty translation when it fits; otherwise leave it. 0.
SInt32 TRANSLATE_v2__MESSAGE_pStr(StringPtr text);
SInt32 TRANSLATE_v2__MENU_pStr(StringPtr text);
// Autoreleased; nil for nil.
NSString* TRANSLATE_NSString(CFStringRef english);
NSString* TRANSLATE_NSString_MENU(CFStringRef english);
// The list number is not used. In place: as TRANSLATE_v2__MESSAGE_pStr. Copying: while the skip
// count is above 0 counts it down and leaves the destination; otherwise the destination becomes
// the source, translated unless the language is English. 0.
SInt32 Translate_LIST(SInt32 list, StringPtr text);
SInt32 Translate_LIST(SInt32 list, ConstStr255Param source, StringPtr destination);
// f_localize of the text; the comment (for translators) is not used. Autoreleased.
NSString* KQTranslate(CFStringRef english, CFStringRef comment);
NSString* KQVariableTranslate(CFStringRef english);

// The string category Translation_XB. The empty string gives the empty string without a lookup.
CFStringRef f_localizedCopy(CFStringRef self);   // new; null for null
NSString* f_localize(CFStringRef self);          // autoreleased
CFStringRef f_localizedCopyWithComment(CFStringRef self, CFStringRef comment);
NSString* f_localizeWithComment(CFStringRef self, CFStringRef comment);
NSString* f_translate(CFStringRef self);          // as f_localize; the string itself is unchanged
// The translated format filled with the arguments (autoreleased); null for a null format.
NSString* f_localizedStringWithFormat_comment(CFStringRef format, CFStringRef comment, ...);

// The interface language.
// Sets gLANGUAGE to English, then chooses it from the bundle: 0.
SInt32 LANGUAGE__setup_gLANGUAGE_for_country_code();
// The language named by the bundle's DEFAULT_LANGUAGE_TABLE ("Australian English" keeps the current
// one), Arabic when the most preferred language is "ar", and the font of the older drawing code
// that the language needs. 0.
SInt32 Set_LANGUAGE_and_FONT_from_BUNDLE();
// The most preferred language ("ar", "de-DE"…), autoreleased; nil when none.
NSString* Language_string_in_Preference();
// The language code less 3 (0 for codes below 3).
SInt32 Get_OFFSET_from_English_for_language_Translation();
Boolean TRANSLATE_v2__Is_Language_MULTIBYTE();
// A number typed in a multi-byte language: ASCII digits and ".", full-width digits and full stops
// of the Japanese encoding; every other character is dropped. 0 when nothing is left.
double pStr_to_double_MULTIBYTE_LANGUAGE(ConstStr255Param text);

// The application information object, one shared instance.
class VersionInfo_XB : public NSObject {
public:
    CFTypeID typeID() const override;
    CFStringRef p_codeWindow2FileExtension() const;   // "CWcode2WQ"
    NSString* liveTranscriptionTitle() const;         // KQTranslate of "Notes"
};
// The shared instance, reached through the application. Not owned by the caller.
VersionInfo_XB* p_version(NSApplication* self);
