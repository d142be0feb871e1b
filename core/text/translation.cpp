// Translation through the main bundle's string tables, with the English key as the fall-back,
// and the choice of the interface language.
#include "core/text/translation.h"

#include "core/application_font.h"

#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/error_log.h"
#include "core/text/numbers_text.h"
#include "core/text/string_conversions.h"
#include "platform/appkit/bundle.h"
#include "platform/cf/array.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

SInt32 gLANGUAGE = kLanguageEnglish;
SInt32 FONT__g_PREFERENCE_Font_Type = 1024;
SInt32 g_dont_Translate_LIST = 0;
SInt32 g_LANGUAGE__dont_allow__missing_extensions_when_EXPORTING_TRANSLATIONS = 0;

namespace {

using Text = CFRef<CFStringRef>;

// What a format reads, argument by argument, as the string formatter of the layer parses it: for
// each argument the kind of its conversion with the length that changes the type read ("d", "ld",
// "f", "@", "s"…; "!" for an argument read twice in different ways). Nothing for a format that
// the formatter refuses.
constexpr int kMaxFormatArguments = 256;
using ArgumentKinds = std::vector<std::u16string>;

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

void skipNumber(std::u16string_view format, std::size_t& i)
{
    while (i < format.size() && isDigit(format[i]))
        ++i;
}

// "N$": the 1-based position, or -1 (nothing read) when the digits are not a position.
int readPosition(std::u16string_view format, std::size_t& i)
{
    std::size_t j = i;
    if (j >= format.size() || !isDigit(format[j]) || format[j] == u'0')
        return -1;
    long value = 0;
    for (; j < format.size() && isDigit(format[j]); ++j)
        value = std::min<long>(value * 10 + (format[j] - u'0'), kMaxFormatArguments + 1);
    if (j < format.size() && format[j] == u'$' && value <= kMaxFormatArguments) {
        i = j + 1;
        return static_cast<int>(value);
    }
    return -1;
}

std::u16string readLength(std::u16string_view format, std::size_t& i)
{
    for (std::u16string_view length : {u"hh", u"h", u"ll", u"l", u"q", u"L", u"z", u"t", u"j"})
        if (format.substr(i, length.size()) == length) {
            i += length.size();
            return length == u"q" ? u"ll" : std::u16string(length);
        }
    return {};
}

// The kind of argument a conversion reads; empty for a conversion that reads none.
std::u16string kindOf(char16_t conversion, const std::u16string& length)
{
    const bool widens = length == u"l" || length == u"ll" || length == u"z" || length == u"t" || length == u"j";
    switch (conversion) {
    case u'd': case u'i': case u'u': case u'o': case u'x': case u'X':
        return (widens ? length : u"") + u"d";
    case u'c': case u'C':
        return (widens ? length : u"") + u"c";
    case u'D': case u'U': case u'O':
        return u"ld";
    case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
        return length == u"L" ? u"Lf" : u"f";
    case u's': case u'S': case u'p': case u'@': case u'n':
        return std::u16string(1, conversion);
    default:
        return {};
    }
}

std::optional<ArgumentKinds> argumentKinds(std::u16string_view format)
{
    ArgumentKinds kinds;
    int nextSequential = 0;
    bool valid = true;
    auto claim = [&](int index, const std::u16string& kind) {
        if (index < 0 || index >= kMaxFormatArguments) {
            valid = false;
            return;
        }
        if (static_cast<std::size_t>(index) >= kinds.size())
            kinds.resize(static_cast<std::size_t>(index) + 1);
        std::u16string& held = kinds[static_cast<std::size_t>(index)];
        held = held.empty() || held == kind ? kind : u"!";
    };
    auto claimStar = [&](std::size_t& i) {
        ++i;
        const int position = readPosition(format, i);
        claim(position > 0 ? position - 1 : nextSequential++, u"d");
    };
    for (std::size_t i = 0; i < format.size();) {
        if (format[i++] != u'%')
            continue;
        if (i < format.size() && format[i] == u'%') {
            ++i;
            continue;
        }
        const int position = readPosition(format, i);
        while (i < format.size() && std::u16string_view(u"-+ #0'").find(format[i]) != std::u16string_view::npos)
            ++i;
        if (i < format.size() && format[i] == u'*')
            claimStar(i);
        else
            skipNumber(format, i);
        if (i < format.size() && format[i] == u'.') {
            ++i;
            if (i < format.size() && format[i] == u'*')
                claimStar(i);
            else
                skipNumber(format, i);
        }
        const std::u16string length = readLength(format, i);
        if (i >= format.size())
            break;
        const std::u16string kind = kindOf(format[i++], length);
        if (!kind.empty())
            claim(position > 0 ? position - 1 : nextSequential++, kind);
    }
    if (!valid)
        return std::nullopt;
    return kinds;
}

bool sameConversions(CFStringRef english, CFStringRef translation)
{
    const std::optional<ArgumentKinds> expected = argumentKinds(english->characters());
    return expected && expected == argumentKinds(translation->characters());
}

bool contains(CFStringRef text, CFStringRef part)
{
    return CFStringFind(text, part, 0).location != kCFNotFound;
}

const CFStringRef kUntranslatedMarker = CFSTR("---?-?-?---");

Text mainTableLookup(CFStringRef english)
{
    Str255 table;
    TRANSLATE_v2__Get_File_Name_Extension_for_Language(gLANGUAGE, PSTR("TRANS_MAIN"), table);
    return Text::adopt(TRANSLATE_v2__cfStr(english, table));
}

Text stringFromBytes(ConstStr255Param bytes, CFStringEncoding encoding)
{
    return Text::adopt(bytes ? CFStringCreateWithPascalString(kCFAllocatorDefault, bytes, encoding) : nullptr);
}

Text lookupBytes(ConstStr255Param english, CFStringEncoding encoding)
{
    const Text key = stringFromBytes(english, encoding);
    return key ? mainTableLookup(key) : Text();
}

CFMutableStringRef mutableCopy(CFStringRef text)
{
    return text ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text) : nullptr;
}

NSString* autoreleased(CFStringRef text)
{
    return const_cast<NSString*>(static_cast<CFStringRef>(CFAutorelease(text)));
}

// Writes the translation of the byte string over it when it is non-empty and fits.
void translateInPlace(StringPtr text, CFStringEncoding encoding)
{
    if (!text)
        return;
    const Text translation = lookupBytes(text, encoding);
    Str255 bytes;
    if (translation && CFStringGetLength(translation) > 0 && CFStringGetPascalString(translation, bytes, sizeof bytes, encoding))
        Copy_(text, bytes);
}

// Language settings in the order in which the bundle's setting is compared; 0 sets no number.
struct LanguageSetting {
    const char* name;
    SInt32 language;
};

constexpr LanguageSetting kLanguageSettings[] = {
    {"English", kLanguageEnglish},   {"French", kLanguageFrench},
    {"Japanese", kLanguageJapanese}, {"Dutch", kLanguageDutch},
    {"German", kLanguageGerman},     {"Spanish", kLanguageSpanish},
    {"Russian", kLanguageRussian},   {"Chinese Simplified", kLanguageChineseSimplified},
    {"Australian English", 0},       {"Korean", kLanguageKorean},
    {"Thai", kLanguageThai},         {"Greek", kLanguageGreek},
    {"Turkish", kLanguageTurkish},   {"Italian", kLanguageItalian},
    {"Portuguese", kLanguagePortuguese}, {"Arabic", kLanguageArabic},
};

const LanguageSetting* bundleLanguageSetting()
{
    const CFStringRef key = CFSTR("DEFAULT_LANGUAGE");
    const Text setting = Text::adopt(CFBundleCopyLocalizedString(CFBundleGetMainBundle(), key, key, CFSTR("DEFAULT_LANGUAGE_TABLE")));
    for (const LanguageSetting& candidate : kLanguageSettings) {
        const Text name = Text::adopt(CFStringCreateWithUTF8(candidate.name));
        if (CFStringCompare(setting, name, kCFCompareCaseInsensitive) == kCFCompareEqualTo)
            return &candidate;
    }
    return nullptr;
}

// The font of the older drawing code for the languages that name one.
void setLanguageFont()
{
    switch (gLANGUAGE) {
    case kLanguageEnglish: FONT__Set_application_font_using_font_name(CFSTR("Lucida Grande")); break;
    case kLanguageJapanese: FONT__Set_application_font_using_font_name(CFSTR("Osaka")); break;
    case kLanguageArabic: FONT__Set_application_font_using_font_name(CFSTR("Mishafi Gold Regular")); break;
    case kLanguageChineseSimplified: FONT__Set_application_font_using_font_name(CFSTR("华文仿宋")); break;
    case kLanguageThai: FONT__g_PREFERENCE_Font_Type = 35669; break;
    case kLanguageGreek: FONT__g_PREFERENCE_Font_Type = 0; break;
    case kLanguageRussian:
    case kLanguageKorean: FONT__g_PREFERENCE_Font_Type = 1; break;
    default: break;
    }
}

}  // namespace

// The lookup.

CFStringRef TRANSLATE_v2__cfStr(CFStringRef english, ConstStr255Param table)
{
    if (!english) {
        Bug(PSTR("look_for_English_cfStr is zero"));
        return nullptr;
    }
    const Text tableName = stringFromBytes(table, kCFStringEncodingMacRoman);
    Text answer = Text::adopt(CFBundleCopyLocalizedString(CFBundleGetMainBundle(), english, english, tableName));
    if (!answer)
        return nullptr;
    if (CFStringGetLength(answer) == 0 || !sameConversions(english, answer))
        answer = Text::adopt(CFStringCreateCopy(kCFAllocatorDefault, english));
    if (gLANGUAGE == kLanguageAustralian && !g_LANGUAGE__dont_allow__missing_extensions_when_EXPORTING_TRANSLATIONS &&
        CFEqual(answer, english) && !contains(english, CFSTR("--------")) && !contains(english, kUntranslatedMarker)) {
        CFMutableStringRef marked = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, english);
        CFStringAppend(marked, kUntranslatedMarker);
        answer = Text::adopt(marked);
    }
    return answer.release();
}

CFStringRef TRANSLATE_v2__MESSAGE(CFStringRef english)
{
    return english ? mainTableLookup(english).release() : nullptr;
}

CFMutableStringRef TRANSLATE_v2__MESSAGE_mut(CFStringRef english)
{
    return mutableCopy(Text::adopt(TRANSLATE_v2__MESSAGE(english)));
}

CFStringRef TRANSLATE_v2__MENU(CFStringRef english)
{
    return TRANSLATE_v2__MESSAGE(english);
}

CFStringRef TRANSLATE_v2__MESSAGE(ConstStr255Param english)
{
    return lookupBytes(english, TRANSLATE_v2__Get_ENCODING()).release();
}

CFMutableStringRef TRANSLATE_v2__MESSAGE_mut(ConstStr255Param english)
{
    return mutableCopy(lookupBytes(english, TRANSLATE_v2__Get_ENCODING()));
}

CFStringRef TRANSLATE_v2__MENU(ConstStr255Param english)
{
    return lookupBytes(english, kCFStringEncodingMacRoman).release();
}

SInt32 TRANSLATE_v2__MESSAGE(ConstStr255Param english, StringPtr out)
{
    const CFStringEncoding encoding = TRANSLATE_v2__Get_ENCODING();
    const Text translation = lookupBytes(english, encoding);
    if (!out)
        return 0;
    out[0] = 0;
    Str255 bytes;
    if (translation && CFStringGetPascalString(translation, bytes, sizeof bytes, encoding))
        Copy_(out, bytes);
    return 0;
}

SInt32 TRANSLATE_v2__MESSAGE_pStr(StringPtr text)
{
    translateInPlace(text, TRANSLATE_v2__Get_ENCODING());
    return 0;
}

SInt32 TRANSLATE_v2__MENU_pStr(StringPtr text)
{
    translateInPlace(text, kCFStringEncodingMacRoman);
    return 0;
}

NSString* TRANSLATE_NSString(CFStringRef english)
{
    return english ? autoreleased(TRANSLATE_v2__MESSAGE(english)) : nullptr;
}

NSString* TRANSLATE_NSString_MENU(CFStringRef english)
{
    return english ? autoreleased(TRANSLATE_v2__MENU(english)) : nullptr;
}

SInt32 Translate_LIST(SInt32 list, StringPtr text)
{
    return TRANSLATE_v2__MESSAGE_pStr(text);
}

SInt32 Translate_LIST(SInt32 list, ConstStr255Param source, StringPtr destination)
{
    if (g_dont_Translate_LIST > 0) {
        --g_dont_Translate_LIST;
        return 0;
    }
    if (!destination)
        return 0;
    Str255 english = {0};
    if (source)
        Copy_(english, source);
    destination[0] = 0;
    if (english[0] == 0)
        return 0;
    Copy_(destination, english);
    if (gLANGUAGE != kLanguageEnglish) {
        const CFStringEncoding encoding = TRANSLATE_v2__Get_ENCODING();
        const Text translation = lookupBytes(english, encoding);
        Str255 bytes;
        if (translation && CFStringGetPascalString(translation, bytes, sizeof bytes, encoding))
            Copy_(destination, bytes);
    }
    return 0;
}

NSString* KQTranslate(CFStringRef english, CFStringRef comment)
{
    return f_localize(english);
}

NSString* KQVariableTranslate(CFStringRef english)
{
    return f_localize(english);
}

// The string category.

CFStringRef f_localizedCopy(CFStringRef self)
{
    if (!self)
        return nullptr;
    if (CFStringGetLength(self) == 0)
        return static_cast<CFStringRef>(CFRetain(self));
    return TRANSLATE_v2__MESSAGE(self);
}

NSString* f_localize(CFStringRef self)
{
    return self ? autoreleased(f_localizedCopy(self)) : nullptr;
}

CFStringRef f_localizedCopyWithComment(CFStringRef self, CFStringRef comment)
{
    return f_localizedCopy(self);
}

NSString* f_localizeWithComment(CFStringRef self, CFStringRef comment)
{
    return f_localize(self);
}

NSString* f_translate(CFStringRef self)
{
    return f_localize(self);
}

NSString* f_localizedStringWithFormat_comment(CFStringRef format, CFStringRef comment, ...)
{
    if (!format)
        return nullptr;
    const Text translated = Text::adopt(f_localizedCopy(format));
    va_list arguments;
    va_start(arguments, comment);
    CFStringRef text = CFStringCreateWithFormatAndArguments(kCFAllocatorDefault, nullptr, translated, arguments);
    va_end(arguments);
    return autoreleased(text);
}

// The interface language.

SInt32 LANGUAGE__setup_gLANGUAGE_for_country_code()
{
    gLANGUAGE = kLanguageEnglish;
    return Set_LANGUAGE_and_FONT_from_BUNDLE();
}

SInt32 Set_LANGUAGE_and_FONT_from_BUNDLE()
{
    const LanguageSetting* chosen = bundleLanguageSetting();
    const NSString* preferred = Language_string_in_Preference();
    if (preferred && CFStringToUTF8(preferred) == "ar")
        chosen = &kLanguageSettings[std::size(kLanguageSettings) - 1];
    if (gLANGUAGE == 0)
        gLANGUAGE = kLanguageEnglish;
    if (chosen && chosen->language != 0)
        gLANGUAGE = chosen->language;
    setLanguageFont();
    return 0;
}

NSString* Language_string_in_Preference()
{
    CFArrayRef languages = NSLocale::preferredLanguages();
    if (CFArrayGetCount(languages) == 0)
        return nullptr;
    return const_cast<NSString*>(static_cast<CFStringRef>(CFArrayGetValueAtIndex(languages, 0)));
}

SInt32 Get_OFFSET_from_English_for_language_Translation()
{
    if (gLANGUAGE > 2)
        return gLANGUAGE - kLanguageEnglish;
    Show(CFSTR("Get_OFFSET_from_English_for_language_Translation: no interface language"), 1);
    return 0;
}

Boolean TRANSLATE_v2__Is_Language_MULTIBYTE()
{
    constexpr SInt32 multibyte[] = {kLanguageJapanese, kLanguageThai, kLanguageRussian, kLanguageKorean,
                                    kLanguageChineseSimplified};
    return std::find(std::begin(multibyte), std::end(multibyte), gLANGUAGE) != std::end(multibyte);
}

double pStr_to_double_MULTIBYTE_LANGUAGE(ConstStr255Param text)
{
    Str255 kept = {0};
    const int length = text ? text[0] : 0;
    for (int i = 1; i <= length; ++i) {
        const unsigned char c = text[i];
        if ((c >= '0' && c <= '9') || c == '.') {
            Concat_Char(kept, c);
        } else if ((c == 0x82 || c == 0x81) && i < length) {
            const unsigned char second = text[i + 1];
            if (c == 0x82 && second >= 0x4F && second <= 0x58) {
                Concat_Char(kept, static_cast<unsigned char>('0' + (second - 0x4F)));
                ++i;
            } else if (c == 0x81 && (second == 0x42 || second == 0x44)) {
                Concat_Char(kept, '.');
                ++i;
            }
        }
    }
    return pString_to_Double(kept);
}

// The application information object.

CFTypeID VersionInfo_XB::typeID() const { return 0x56455253; }   // 'VERS'

CFStringRef VersionInfo_XB::p_codeWindow2FileExtension() const { return CFSTR("CWcode2WQ"); }

NSString* VersionInfo_XB::liveTranscriptionTitle() const { return KQTranslate(CFSTR("Notes"), CFSTR("")); }

VersionInfo_XB* p_version(NSApplication* self)
{
    static VersionInfo_XB* const shared = new VersionInfo_XB;
    return shared;
}
