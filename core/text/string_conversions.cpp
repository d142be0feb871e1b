#include "core/text/string_conversions.h"

#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/error_log.h"
#include "core/text/translation.h"
#include "platform/toolbox/keyboard_layout.h"

#include <algorithm>
#include <string>
#include <string_view>

std::atomic<SInt32> sg_ENCODER_last_suggessful_encoding{-1};

namespace {

constexpr CFIndex kMaxHFSUniLength = 255;
constexpr CFStringEncoding kLastScriptEncoding = 41;

void releaseAndClear(CFStringRef* out)
{
    if (*out)
        CFRelease(*out);
    *out = nullptr;
}

// Converts into the length-prefixed buffer; the platform refuses characters without a code and
// texts of more than 255 bytes.
bool convertToPascal(CFStringRef text, StringPtr out, CFStringEncoding encoding)
{
    if (CFStringGetPascalString(text, out, 256, encoding))
        return true;
    out[0] = 0;
    return false;
}

void reportRescuingEncoding(CFStringEncoding encoding)
{
    const SInt32 saved = g_Show_disabled;
    g_Show_disabled = 0;
    Show_(PSTR("Using encoding LIVE encoding method"), 1);
    Show_(PSTR("encoding:"), 1);
    Show_(PSTR("  "), -1);
    Show_(static_cast<SInt32>(encoding), 0);
    g_Show_disabled = saved;
}

}  // namespace

SInt32 Copy_pStr_to_cfString(ConstStr255Param s, CFStringRef* out, CFStringEncoding encoding)
{
    releaseAndClear(out);
    *out = CFStringCreateWithPascalString(kCFAllocatorDefault, s, encoding);
    return 0;
}

SInt32 Copy_pStr_to_cfString(ConstStr255Param s, CFStringRef* out)
{
    return Copy_pStr_to_cfString(s, out, TRANSLATE_v2__Get_ENCODING());
}

CFRef<CFStringRef> pStr_to_cfString(ConstStr255Param s)
{
    CFStringRef text = nullptr;
    Copy_pStr_to_cfString(s, &text);
    return CFRef<CFStringRef>::adopt(text);
}

SInt32 Copy_pStr_to_cfMutableString(ConstStr255Param s, CFMutableStringRef* out)
{
    if (*out)
        CFRelease(*out);
    *out = nullptr;
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(
        CFStringCreateWithPascalString(kCFAllocatorDefault, s, TRANSLATE_v2__Get_ENCODING()));
    if (text)
        *out = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text);
    return 0;
}

NSString* Copy_pStr_to_NSString(ConstStr255Param s)
{
    CFStringRef text = CFStringCreateWithPascalString(kCFAllocatorDefault, s, TRANSLATE_v2__Get_ENCODING());
    if (!text)
        return nullptr;
    return const_cast<NSString*>(static_cast<CFStringRef>(CFAutorelease(text)));
}

SInt32 CFString__Append_pStr(CFMutableStringRef text, ConstStr255Param s)
{
    if (!text)
        return -1;
    CFStringAppendPascalString(text, s, TRANSLATE_v2__Get_ENCODING());
    return 0;
}

void Concat_(CFMutableStringRef text, ConstStr255Param s)
{
    if (!text) {
        Bug(PSTR("Concat - mutable_cfStr = 0"));
        return;
    }
    CFStringAppendPascalString(text, s, TRANSLATE_v2__Get_ENCODING());
}

void Concat_(CFMutableStringRef text, long n)
{
    if (!text) {
        Bug(PSTR("Concat - mutable_cfStr = 0"));
        return;
    }
    const std::string digits = std::to_string(n);
    CFStringAppendCString(text, digits.c_str(), kCFStringEncodingASCII);
}

SInt32 Copy_CFString_to_pStr_multiByte(CFStringRef text, StringPtr out)
{
    out[0] = 0;
    if (!text || CFStringGetLength(text) == 0)
        return -1;

    const SInt32 remembered = sg_ENCODER_last_suggessful_encoding.load(std::memory_order_relaxed);
    if (remembered >= 0) {
        if (convertToPascal(text, out, static_cast<CFStringEncoding>(remembered)))
            return 0;
        sg_ENCODER_last_suggessful_encoding.store(-1, std::memory_order_relaxed);
    }
    if (convertToPascal(text, out, TRANSLATE_v2__Get_ENCODING()))
        return 0;
    for (CFStringEncoding encoding = 0; encoding <= kLastScriptEncoding; ++encoding) {
        if (convertToPascal(text, out, encoding)) {
            sg_ENCODER_last_suggessful_encoding.store(static_cast<SInt32>(encoding), std::memory_order_relaxed);
            reportRescuingEncoding(encoding);
            return 0;
        }
    }
    return 0;
}

SInt32 Copy_CFString_to_pStr(CFStringRef text, StringPtr out)
{
    return Copy_CFString_to_pStr_multiByte(text, out);
}

SInt32 Copy_CFString_to_HFSUniStr255(CFStringRef text, HFSUniStr255& out)
{
    out.length = 0;
    if (!text)
        return -1;
    const CFIndex length = std::min(CFStringGetLength(text), kMaxHFSUniLength);
    CFStringGetCharacters(text, CFRangeMake(0, length), out.unicode);
    out.length = static_cast<UInt16>(length);
    return 0;
}

void Copy_HFSUniStr255_to_CFtring(const HFSUniStr255& name, CFStringRef* out)
{
    if (name.length == 0 || name.length > kMaxHFSUniLength)
        return;
    if (*out) {
        Bug(PSTR("Copy_HFSUniStr255_to_CFtring -  cfStr should not already be allocated"));
        return;
    }
    *out = CFStringCreateWithCharacters(kCFAllocatorDefault, name.unicode, name.length);
}

void Copy_HFSUniStr255_to_CFMutableString(CFMutableStringRef text, const HFSUniStr255& name)
{
    if (!text) {
        Bug(PSTR("Copy_HFSUniStr255_to_CFMutableString -  zero cf_Mut"));
        return;
    }
    CFStringAppendCharacters(text, name.unicode, std::min<CFIndex>(name.length, kMaxHFSUniLength));
}

SInt32 Copy_HFSUniStr255_to_HFSUniStr255(const HFSUniStr255& source, HFSUniStr255& out)
{
    out = source;
    return 0;
}

void Copy_HFSUniStr255_to_pStr(StringPtr out, const HFSUniStr255& name)
{
    if (name.length == 0)
        return;
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        kCFAllocatorDefault, name.unicode, std::min<CFIndex>(name.length, kMaxHFSUniLength)));
    Copy_CFString_to_pStr_multiByte(text, out);
}

void Copy_pStr_to_HFSUniStr255(HFSUniStr255& out, ConstStr255Param s)
{
    std::copy(s + 1, s + 1 + s[0], out.unicode);
    out.length = s[0];
}

SInt32 Concat_CFString_to_HFSUni(HFSUniStr255& name, CFStringRef text)
{
    if (!text)
        return -1;
    const CFIndex kept = std::min<CFIndex>(name.length, kMaxHFSUniLength);
    const CFIndex added = std::min(CFStringGetLength(text), kMaxHFSUniLength - kept);
    CFStringGetCharacters(text, CFRangeMake(0, added), name.unicode + kept);
    name.length = static_cast<UInt16>(kept + added);
    return 0;
}

void Concat_(HFSUniStr255& name, ConstStr255Param s)
{
    Bug(PSTR("Not implemented"));
}

SInt32 Copy_Handle_to_CFStringRef(Handle handle, CFMutableStringRef* text)
{
    if (!handle)
        return -1;
    const std::string_view bytes(*handle, static_cast<std::size_t>(GetHandleSize(handle)));
    const std::optional<std::u16string> characters = platform::text::decode(bytes, kCFStringEncodingMacRoman);
    if (!characters)
        return -1;
    if (!*text)
        *text = CFStringCreateMutable(kCFAllocatorDefault, 0);
    CFStringAppendCharacters(*text, reinterpret_cast<const UniChar*>(characters->data()),
                             static_cast<CFIndex>(characters->size()));
    return 0;
}

SInt32 TRANSLATE_v2__Get_File_Name_Extension_for_Language(SInt32 language, ConstStr255Param base, StringPtr out)
{
    ConstStr255Param name;
    switch (language) {
    case kLanguageEnglish: name = PSTR("English"); break;
    case kLanguageJapanese: name = PSTR("Japanese"); break;
    case kLanguageAustralian: name = PSTR("Aus_English"); break;
    case kLanguageGerman: name = PSTR("German"); break;
    case kLanguageItalian: name = PSTR("Italian"); break;
    case kLanguageSpanish: name = PSTR("Spanish"); break;
    case kLanguageThai: name = PSTR("Thai"); break;
    case kLanguageDutch: name = PSTR("Dutch"); break;
    case kLanguageArabic: name = PSTR("Arabic"); break;
    case kLanguageGreek: name = PSTR("Greek"); break;
    case kLanguageTurkish: name = PSTR("Turkish"); break;
    case kLanguageRussian: name = PSTR("Russian"); break;
    case kLanguageKorean: name = PSTR("Korean"); break;
    case kLanguageFrench: name = PSTR("French"); break;
    case kLanguageChineseSimplified: name = PSTR("Chinese_Sim"); break;
    default: name = PSTR("UNNAMED"); break;
    }
    Copy_(out, base);
    Concat_(out, PSTR("_"));
    Concat_(out, name);
    return 0;
}

namespace {

// Appends the word translated through the main table of the interface language; a word that
// does not translate adds nothing.
void appendTranslated(CFMutableStringRef text, const char* english)
{
    Str255 table;
    TRANSLATE_v2__Get_File_Name_Extension_for_Language(gLANGUAGE, PSTR("TRANS_MAIN"), table);
    CFRef<CFStringRef> key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    CFRef<CFStringRef> word = CFRef<CFStringRef>::adopt(TRANSLATE_v2__cfStr(key, table));
    if (word)
        CFStringAppend(text, word);
}

struct NamedKey {
    UInt16 code;
    const char* name;
    bool translated;
};

constexpr NamedKey kNamedKeys[] = {
    {48, "tab", true},        {49, "space bar", true}, {51, "delete", true},    {52, "enter", true},
    {53, "\u238B", false},    {71, "clear", true},     {114, "help", true},     {115, "home", true},
    {116, "page up", true},   {117, "\u2326", true},   {119, "end", true},      {121, "page down", true},
    {123, "\u2190", true},    {124, "\u2192", true},   {125, "\u2193", true},   {126, "\u2191", true},
    {122, "F1", false},       {120, "F2", false},      {99, "F3", false},       {118, "F4", false},
    {96, "F5", false},        {97, "F6", false},       {98, "F7", false},       {100, "F8", false},
    {101, "F9", false},       {109, "F10", false},     {103, "F11", false},     {111, "F12", false},
    {105, "F13", false},      {107, "F14", false},     {113, "F15", false},     {106, "F16", false},
    {64, "F17", false},       {79, "F18", false},      {80, "F19", false},
};

constexpr UInt16 kKeypadCodes[] = {65, 67, 69, 75, 78, 81, 82, 83, 84, 85, 86, 87, 88, 89, 91, 92};

bool isKeypadKey(UInt16 keyCode)
{
    return std::ranges::find(kKeypadCodes, keyCode) != std::end(kKeypadCodes);
}

// The character of the layout, upper-cased; false when the layout gives none.
bool appendLayoutCharacter(CFMutableStringRef text, UInt16 keyCode)
{
    const std::optional<UniChar> character = platform::keyboard::unmodifiedCharacter(keyCode);
    if (!character)
        return false;
    CFRef<CFMutableStringRef> upper = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(kCFAllocatorDefault, 0));
    CFStringAppendCharacters(upper, &*character, 1);
    CFStringUppercase(upper, nullptr);
    CFStringAppend(text, upper);
    return true;
}

void appendKeypadSuffix(CFMutableStringRef text)
{
    CFStringAppend(text, CFSTR(" ("));
    appendTranslated(text, "keypad");
    CFStringAppend(text, CFSTR(")"));
}

}  // namespace

NSMutableString* KEY__Get_international_Key_from_KEYCODE(UInt16 keyCode, Boolean shift, Boolean control,
                                                         Boolean option, Boolean command)
{
    CFMutableStringRef text = CFStringCreateMutable(kCFAllocatorDefault, 0);
    const std::pair<Boolean, const char*> modifiers[] = {
        {shift, "shift"}, {control, "control"}, {option, "option"}, {command, "command"}};
    for (const auto& [set, word] : modifiers) {
        if (!set)
            continue;
        appendTranslated(text, word);
        CFStringAppend(text, CFSTR(" & "));
    }

    const auto named = std::ranges::find(kNamedKeys, keyCode, &NamedKey::code);
    if (named != std::end(kNamedKeys)) {
        if (named->translated)
            appendTranslated(text, named->name);
        else
            CFStringAppendCString(text, named->name, kCFStringEncodingUTF8);
        if (keyCode == 52 || keyCode == 71)
            appendKeypadSuffix(text);
    } else if (appendLayoutCharacter(text, keyCode) && isKeypadKey(keyCode)) {
        appendKeypadSuffix(text);
    }
    return static_cast<NSMutableString*>(const_cast<void*>(CFAutorelease(text)));
}
