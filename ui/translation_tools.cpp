#include "ui/translation_tools.h"

#include "core/console.h"
#include "core/input_state.h"
#include "core/text/string_conversions.h"
#include "core/text/translation.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/data.h"
#include "platform/toolbox/volumes.h"
#include "ui/dialogs/alerts.h"

#include <filesystem>
#include <vector>

namespace {

constexpr SInt32 kLastNumberedKey = 10000;
constexpr std::size_t kLongestFileName = 255;

std::u16string characters(CFStringRef text)
{
    std::u16string all(static_cast<std::size_t>(CFStringGetLength(text)), u'\0');
    CFStringGetCharacters(text, CFRangeMake(0, CFStringGetLength(text)), reinterpret_cast<UniChar*>(all.data()));
    return all;
}

CFRef<CFStringRef> cf(std::u16string_view text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

// The place of the next double quote from `from` that no backslash escapes; npos when none.
std::size_t unescapedQuote(std::u16string_view line, std::size_t from)
{
    for (std::size_t i = from; i < line.size(); ++i) {
        if (line[i] == u'\\')
            ++i;
        else if (line[i] == u'"')
            return i;
    }
    return std::u16string_view::npos;
}

std::vector<std::u16string_view> linesOf(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return lines;
}

std::string defaultExportFolder()
{
    VolumeParameters startUp;
    return GetIndVolumeParameters(1, &startUp) == noErr ? (std::filesystem::path(startUp.mountPoint) / "QUILLMATCH").string()
                                                          : std::string();
}

void tell(const std::string& text)
{
    Msg_cf(CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8)).get());
}

// The English text of a numbered key of the old table; null when the table has none.
CFRef<CFStringRef> numberedEnglish(ConstStr255Param table, SInt32 number)
{
    const std::string key = "$1_" + std::to_string(number);
    const auto keyText = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, key.c_str(), kCFStringEncodingUTF8));
    auto english = CFRef<CFStringRef>::adopt(TRANSLATE_v2__cfStr(keyText.get(), table));
    if (!english || CFEqual(english.get(), keyText.get()) || CFStringGetLength(english.get()) == 0)
        return {};
    return english;
}

}  // namespace

std::string TRANSLATE_v2__source_line(CFStringRef english)
{
    std::string escaped;
    for (const char c : CFStringToUTF8(english)) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return "KQTranslate(@\"" + escaped + "\", @\"\")\n";
}

CFMutableStringRef PARSE__Get_Text_Between_Quotes(CFStringRef line)
{
    if (!line)
        return nullptr;
    const std::u16string text = characters(line);
    CFMutableStringRef between = CFStringCreateMutable(nullptr, 0);
    const std::size_t open = unescapedQuote(text, 0);
    const std::size_t close = open == std::u16string::npos ? open : unescapedQuote(text, open + 1);
    if (close != std::u16string::npos)
        CFStringAppend(between, cf(std::u16string_view(text).substr(open + 1, close - open - 1)).get());
    return between;
}

CFArrayRef PARSE__text_between_quotes_into_array(CFStringRef text)
{
    CFMutableArrayRef texts = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    if (!text)
        return texts;
    const std::u16string all = characters(text);
    for (const std::u16string_view line : linesOf(all)) {
        const std::size_t open = unescapedQuote(line, 0);
        if (open == std::u16string_view::npos || unescapedQuote(line, open + 1) == std::u16string_view::npos)
            continue;
        const auto between = CFRef<CFMutableStringRef>::adopt(PARSE__Get_Text_Between_Quotes(cf(line).get()));
        CFArrayAppendValue(texts, between.get());
    }
    return texts;
}

CFArrayRef TRANSLATE_v2___PASTEBOARD_export_strings_between_quotes()
{
    const auto text = CFRef<CFStringRef>::adopt(NSPasteboard::generalPasteboard()->copyStringForType(NSPasteboardTypeString));
    CFArrayRef texts = PARSE__text_between_quotes_into_array(text.get());
    for (CFIndex i = 0; i < CFArrayGetCount(texts); ++i) {
        Show(kFirstPastedTranslationNumber + static_cast<SInt32>(i), 1);
        Show(static_cast<CFStringRef>(CFArrayGetValueAtIndex(texts, i)), 0);
    }
    return texts;
}

std::string TRANSLATE_v2__Get_My_QUILLMATCH_FSSpec_for_Export_translation_file()
{
    return TRANSLATE_v2__Get_My_QUILLMATCH_FSSpec_for_Export_translation_file(defaultExportFolder());
}

std::string TRANSLATE_v2__Get_My_QUILLMATCH_FSSpec_for_Export_translation_file(const std::string& folder)
{
    Str255 table;
    TRANSLATE_v2__Get_File_Name_Extension_for_Language(gLANGUAGE, PSTR("TRANS_MAIN"), table);
    const std::string name = std::string(reinterpret_cast<const char*>(table + 1), table[0]) + ".strings";
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        tell("The folder for the translations is missing: " + folder);
        return {};
    }
    if (name.size() > kLongestFileName) {
        tell("The name of the translation file is too long: " + name);
        return {};
    }
    return (std::filesystem::path(folder) / name).string();
}

SInt32 TRANSLATE_v2__Export_translations_for_language()
{
    return TRANSLATE_v2__Export_translations_for_language(defaultExportFolder());
}

SInt32 TRANSLATE_v2__Export_translations_for_language(const std::string& folder)
{
    const std::string path = TRANSLATE_v2__Get_My_QUILLMATCH_FSSpec_for_Export_translation_file(folder);
    if (path.empty())
        return 1;
    const SInt32 exporting = g_LANGUAGE__dont_allow__missing_extensions_when_EXPORTING_TRANSLATIONS;
    g_LANGUAGE__dont_allow__missing_extensions_when_EXPORTING_TRANSLATIONS = 1;
    std::string lines;
    bool stopped = false;
    for (ConstStr255Param table : {PSTR("MASTER_ENGLISH_MENUS"), PSTR("MASTER_ENGLISH")}) {
        for (SInt32 number = 1; number <= kLastNumberedKey && !stopped; ++number) {
            stopped = Escape_Key();
            const CFRef<CFStringRef> english = numberedEnglish(table, number);
            if (stopped || !english)
                continue;
            const auto translated = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english.get()));
            Show(english.get(), 1);
            if (translated && !CFEqual(translated.get(), english.get()))
                Show(translated.get(), 0);
            else
                Show_cStr("<no foreign translation>", 0);
            lines += TRANSLATE_v2__source_line(english.get());
        }
    }
    g_LANGUAGE__dont_allow__missing_extensions_when_EXPORTING_TRANSLATIONS = exporting;
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(lines.data()), static_cast<CFIndex>(lines.size())));
    if (!platform::writeDataToFileAtomically(data.get(), path)) {
        tell("Could not delete old file.");
        return -1;
    }
    return 0;
}
