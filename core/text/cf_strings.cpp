// Small string operations over the UTF-16 units of Core Foundation strings, and commands run as
// argument lists.
#include "core/text/cf_strings.h"

#include "core/console.h"
#include "core/error_log.h"
#include "core/time.h"
#include "platform/appkit/services/task.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Text = CFRef<CFStringRef>;

const std::u16string kNoUnits;

const std::u16string& units(CFStringRef string) { return string ? string->characters() : kNoUnits; }

bool isIn(CFStringRef set, UniChar c) { return units(set).find(c) != std::u16string::npos; }

CFIndex positionOrMinusOne(std::size_t position)
{
    return position == std::u16string::npos ? -1 : static_cast<CFIndex>(position);
}

template <typename T>
T* autoreleased(T* object)
{
    CFAutorelease(object);
    return object;
}

}  // namespace

// ---- tests ----

SInt32 CFString__Find(CFStringRef string, CFStringRef search, CFOptionFlags options)
{
    if (!string || !search)
        return 0;
    return CFStringFind(string, search, options).location != kCFNotFound ? 1 : 0;
}

SInt32 CFString__Equal(CFStringRef a, CFStringRef b, CFOptionFlags options)
{
    if (!a || !b)
        return 0;
    return CFStringCompare(a, b, options) == kCFCompareEqualTo ? 1 : 0;
}

SInt32 CFString__Is_CFString_in_CFString(CFStringRef search, CFStringRef string, SInt32 case_sensitive)
{
    return CFString__Find(string, search, case_sensitive ? CFOptionFlags{0} : CFOptionFlags{kCFCompareCaseInsensitive});
}

SInt32 CFString__Begins_with(CFStringRef string, CFStringRef prefix)
{
    if (!string || !prefix)
        return 0;
    const std::u16string& s = units(string);
    const std::u16string& p = units(prefix);
    std::size_t n = std::min(s.size(), p.size());
    return s.compare(0, n, p, 0, n) == 0 ? 1 : 0;
}

SInt32 CFString__Does_String_begin_with(CFStringRef string, CFStringRef prefix)
{
    return CFString__Begins_with(string, prefix);
}

UniChar CFString__Is_Char_in_CFString(UniChar c, CFStringRef string)
{
    return isIn(string, c) ? c : 0;
}

UniChar CFString__Is_Char_in_CFString(CFStringRef string, CFStringRef set)
{
    const std::u16string& s = units(string);
    std::size_t position = s.find_first_of(units(set));
    return position == std::u16string::npos ? 0 : s[position];
}

SInt32 CFString__Does_string_only_contain(CFStringRef string, CFStringRef set)
{
    const std::u16string& s = units(string);
    if (s.empty() || units(set).empty())
        return 0;
    return s.find_first_not_of(units(set)) == std::u16string::npos ? 1 : 0;
}

CFIndex CFString__Count_Chars_of_this_Type(CFStringRef string, UniChar c)
{
    const std::u16string& s = units(string);
    return static_cast<CFIndex>(std::count(s.begin(), s.end(), c));
}

SInt32 All_Characters_Are(CFStringRef string, UniChar c)
{
    const std::u16string& s = units(string);
    return !s.empty() && s.find_first_not_of(c) == std::u16string::npos ? 1 : 0;
}

CFIndex CFString__Get_last_position_of_Char_in_CFString(UniChar c, CFStringRef string)
{
    return positionOrMinusOne(units(string).rfind(c));
}

SInt32 CFString__Get_last_Char_in_CFString(CFStringRef string, UniChar& out)
{
    const std::u16string& s = units(string);
    out = s.empty() ? 0 : s.back();
    return s.empty() ? -1 : 0;
}

SInt32 ROZevaza_rintains(CFStringRef string, CFStringRef search)
{
    return CFString__Find(string, search, 0);
}

SInt32 NSString__is_first_char(CFStringRef string, UniChar c)
{
    const std::u16string& s = units(string);
    return !s.empty() && s.front() == c ? 1 : 0;
}

SInt32 NSString__is_last_char(CFStringRef string, UniChar c)
{
    const std::u16string& s = units(string);
    return !s.empty() && s.back() == c ? 1 : 0;
}

CFIndex NSString__count_characters_at_start(CFStringRef string, UniChar c)
{
    std::size_t first_other = units(string).find_first_not_of(c);
    return first_other == std::u16string::npos ? 0 : static_cast<CFIndex>(first_other);
}

CFIndex NSString__count_characters_at_end(CFStringRef string, UniChar c)
{
    const std::u16string& s = units(string);
    std::size_t last_other = s.find_last_not_of(c);
    return last_other == std::u16string::npos ? 0 : static_cast<CFIndex>(s.size() - 1 - last_other);
}

CFIndex NSString__find_last_position_of_character(CFStringRef string, UniChar c)
{
    return CFString__Get_last_position_of_Char_in_CFString(c, string);
}

CFIndex NSString__Get_Position_of_NEXT_Character(CFStringRef string, CFIndex from, CFStringRef set)
{
    const std::u16string& s = units(string);
    if (from < 0 || from >= static_cast<CFIndex>(s.size()))
        return -1;
    return positionOrMinusOne(s.find_first_of(units(set), static_cast<std::size_t>(from)));
}

CFIndex NSString__Get_Position_of_PREVIOUS_Character(CFStringRef string, CFIndex from, CFStringRef set)
{
    const std::u16string& s = units(string);
    if (from < 0 || from >= static_cast<CFIndex>(s.size()))
        return -1;
    return positionOrMinusOne(s.find_last_of(units(set), static_cast<std::size_t>(from)));
}

// ---- edits of mutable strings ----

SInt32 CFString__Delete_First_Char(CFMutableStringRef string)
{
    if (!string || string->length() == 0)
        return -1;
    string->mutableCharacters().erase(0, 1);
    return 0;
}

SInt32 CFString__Delete_last_char(CFMutableStringRef string)
{
    if (!string || string->length() == 0)
        return -1;
    string->mutableCharacters().pop_back();
    return 0;
}

void CFString__Delete_Character_at_position(CFMutableStringRef string, CFIndex position)
{
    if (string && position >= 0 && position < string->length())
        string->mutableCharacters().erase(static_cast<std::size_t>(position), 1);
}

void CFString__Delete_Character(CFMutableStringRef string, UniChar c)
{
    if (string)
        std::erase(string->mutableCharacters(), c);
}

void Strip_Char_from_cfStr(CFMutableStringRef string, UniChar c)
{
    constexpr long kMostDeletions = 1000000;
    if (!string)
        return;
    std::u16string kept;
    long deleted = 0;
    for (char16_t unit : string->characters()) {
        if (unit == c && deleted < kMostDeletions)
            ++deleted;
        else
            kept.push_back(unit);
    }
    string->mutableCharacters() = std::move(kept);
}

void CFString__Delete_Characters_from_Start(CFMutableStringRef string, CFStringRef set)
{
    constexpr std::size_t kMostDeletions = 10000;
    if (!string)
        return;
    std::u16string& s = string->mutableCharacters();
    std::size_t n = 0;
    while (n < s.size() && n < kMostDeletions && s[n] != 0 && isIn(set, s[n]))
        ++n;
    s.erase(0, n);
}

CFIndex CFString__Replace_Character(CFMutableStringRef string, UniChar from, UniChar to)
{
    if (!string)
        return 0;
    CFIndex replaced = 0;
    for (char16_t& unit : string->mutableCharacters()) {
        if (unit == from) {
            unit = to;
            ++replaced;
        }
    }
    return replaced;
}

SInt32 CFString__Swap_Chars(CFMutableStringRef string, UniChar from, UniChar to)
{
    if (!string)
        return -1;
    if (string->length() == 0)
        return -2;
    std::u16string& s = string->mutableCharacters();
    std::replace(s.begin(), s.end(), from, to);
    std::erase(s, u'\0');
    return 0;
}

SInt32 CFString__Replace_all_characters_with_char_except_for(CFMutableStringRef string, UniChar c, CFStringRef keep)
{
    if (!string)
        return -1;
    if (string->length() == 0)
        return -2;
    for (char16_t& unit : string->mutableCharacters()) {
        if (!isIn(keep, unit))
            unit = c;
    }
    return 0;
}

SInt32 CFString__Limit_cfMut_Length(CFMutableStringRef string, CFIndex n)
{
    if (string && n >= 0 && n < string->length())
        string->mutableCharacters().resize(static_cast<std::size_t>(n));
    return 0;
}

SInt32 CFString__Limit_cfMut_Length(CFMutableStringRef string, CFIndex n, CFStringRef suffix)
{
    if (!string || n < 0 || string->length() <= n)
        return 0;
    string->mutableCharacters().resize(static_cast<std::size_t>(n));
    string->mutableCharacters() += units(suffix);
    return 0;
}

SInt32 CFString__Clear_Contents(CFMutableStringRef string)
{
    if (!string)
        return -1;
    string->mutableCharacters().clear();
    return 0;
}

SInt32 CFString__Removed_Bracketed_version_number_from_end_of_string__707(CFMutableStringRef string)
{
    if (!string)
        return -1;
    std::u16string& s = string->mutableCharacters();
    if (s.size() <= 2 || s.back() != u']')
        return 0;
    std::size_t open = s.rfind(u'[', s.size() - 3);
    if (open == std::u16string::npos)
        return 0;
    for (std::size_t i = open + 1; i + 1 < s.size(); ++i) {
        Show_Char(s[i], -1);
        if (s[i] < u'0' || s[i] > u'9')
            return 0;
    }
    s.erase(open);
    return 0;
}

CFIndex CFString__Find_and_Replace(CFMutableStringRef string, CFStringRef find, CFStringRef replacement,
                                   CFOptionFlags options)
{
    if (!string || !find || !replacement)
        return 0;
    return CFStringFindAndReplace(string, find, replacement, CFRangeMake(0, string->length()), options);
}

CFIndex CFString__Find_and_Replace_in_non_mutable_string(CFStringRef& string, CFStringRef find,
                                                         CFStringRef replacement, CFOptionFlags options)
{
    if (!string || !find || !replacement)
        return 0;
    CFRef<CFMutableStringRef> edited =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, string));
    CFIndex count = CFString__Find_and_Replace(edited, find, replacement, options);
    CFRelease(string);
    string = CFStringCreateCopy(kCFAllocatorDefault, edited);
    return count;
}

// ---- new strings ----

CFMutableStringRef CFString__Create_with_SubString(CFStringRef string, CFIndex first, CFIndex last)
{
    CFIndex length = CFStringGetLength(string);
    if (length == 0 || first < 0 || last < 0)
        return nullptr;
    last = std::min(last, length - 1);
    if (last < first)
        return nullptr;
    CFMutableStringRef result = CFStringCreateMutable(kCFAllocatorDefault, 0);
    result->mutableCharacters() =
        units(string).substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
    return result;
}

NSMutableString* NSString__Create_Mutable_Copy(CFStringRef string)
{
    CFMutableStringRef copy = string ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, string)
                                     : CFStringCreateMutable(kCFAllocatorDefault, 0);
    return autoreleased(copy);
}

NSString* Unique_ID_ns()
{
    unsigned char bytes[16];
    try {
        std::random_device source;
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(source());
    } catch (const std::exception&) {
        return nullptr;
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);   // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);   // the standard variant
    std::string text;
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text += digits;
    }
    return autoreleased(const_cast<NSString*>(CFStringCreateWithUTF8(text)));
}

NSString* unique_ID() { return Unique_ID_ns(); }

// ---- Cocoa mutable string edits ----

void NSString__Append_Char(NSMutableString* string, UniChar c)
{
    if (string)
        string->mutableCharacters().push_back(c);
}

void NSString__Insert_char(NSMutableString* string, UniChar c, CFIndex position)
{
    if (string && position >= 0 && position < string->length())
        string->mutableCharacters().insert(static_cast<std::size_t>(position), 1, c);
}

void NSString__delete_Char(NSMutableString* string, UniChar c) { CFString__Delete_Character(string, c); }

void NSString__delete_Char_from_end(NSMutableString* string, UniChar c)
{
    if (!string)
        return;
    std::u16string& s = string->mutableCharacters();
    while (!s.empty() && s.back() == c)
        s.pop_back();
}

void NSString__Swap_Chars(NSMutableString* string, CFIndex a, CFIndex b)
{
    if (!string || string->length() == 0)
        return;
    CFIndex last = string->length() - 1;
    std::u16string& s = string->mutableCharacters();
    std::swap(s[static_cast<std::size_t>(std::clamp<CFIndex>(a, 0, last))],
              s[static_cast<std::size_t>(std::clamp<CFIndex>(b, 0, last))]);
}

SInt32 NSString__Find_and_Replace(NSMutableString* string, CFStringRef find, CFStringRef replacement)
{
    if (!string || !replacement)
        return -1;
    CFString__Find_and_Replace(string, find, replacement, kCFCompareCaseInsensitive);
    return 0;
}

// ---- commands ----

namespace {

constexpr double kCommandSeconds = 120;
constexpr std::size_t kCommandOutputBytes = 16 * 1024 * 1024;

bool isShellOperator(char16_t unit)
{
    return std::u16string_view(u"|&;<>()$`\n\r").find(unit) != std::u16string_view::npos;
}

bool isEscapableInDoubleQuotes(char16_t unit)
{
    return std::u16string_view(u"\"\\$`").find(unit) != std::u16string_view::npos;
}

// The words of a command, split and unquoted as a shell would, without expansion; nothing when the
// command holds shell syntax that would change what it does, an open quote, or no word.
std::optional<std::vector<std::u16string>> splitCommand(std::u16string_view text)
{
    enum class Quote { none, single, doubled };
    std::vector<std::u16string> words;
    std::u16string word;
    bool inWord = false;
    Quote quote = Quote::none;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        bool hasNext = i + 1 < text.size();
        if (quote == Quote::single) {
            if (unit == u'\'')
                quote = Quote::none;
            else
                word += unit;
        } else if (quote == Quote::doubled) {
            if (unit == u'"')
                quote = Quote::none;
            else if (unit == u'\\' && hasNext && isEscapableInDoubleQuotes(text[i + 1]))
                word += text[++i];
            else if (unit == u'$' || unit == u'`')
                return std::nullopt;
            else
                word += unit;
        } else if (unit == u' ' || unit == u'\t') {
            if (inWord)
                words.push_back(std::exchange(word, {}));
            inWord = false;
        } else if (isShellOperator(unit)) {
            return std::nullopt;
        } else {
            inWord = true;
            if (unit == u'\'')
                quote = Quote::single;
            else if (unit == u'"')
                quote = Quote::doubled;
            else if (unit == u'\\')
                word += hasNext ? std::u16string(1, text[++i]) : std::u16string();
            else
                word += unit;
        }
    }
    if (quote != Quote::none)
        return std::nullopt;
    if (inWord)
        words.push_back(word);
    if (words.empty())
        return std::nullopt;
    return words;
}

// Runs the command; nothing when it was refused.
std::optional<platform::TaskResult> runCommand(CFStringRef command)
{
    std::u16string text = units(command);
    text.erase(std::find_if(text.begin(), text.end(), [](char16_t unit) { return unit == 0 || unit > 0xFF; }),
               text.end());
    std::optional<std::vector<std::u16string>> words = splitCommand(text);
    if (!words) {
        Text message = Text::adopt(CFStringCreateWithFormat(
            kCFAllocatorDefault, nullptr, CFSTR("UNIX command refused (shell syntax or no program): %@"), command));
        Bug(message);
        return std::nullopt;
    }
    platform::TaskRequest request;
    request.timeoutSeconds = kCommandSeconds;
    request.outputLimit = kCommandOutputBytes;
    for (const std::u16string& word : *words) {
        // Every unit is at most U+00FF here, so the UTF-8 form always exists.
        request.arguments.push_back(platform::text::encode(word, kCFStringEncodingUTF8).value_or(std::string()));
    }
    request.program = std::move(request.arguments.front());
    request.arguments.erase(request.arguments.begin());
    return platform::runTask(request);
}

}  // namespace

SInt32 UNIX__send_command_to_system(CFStringRef command)
{
    if (CFStringGetLength(command) == 0)
        return -1;
    return runCommand(command) ? 0 : -1;
}

CFMutableStringRef UNIX__get_CFString(CFStringRef command)
{
    double start = Secs();
    SInt32 muted = g_Show_disabled;
    g_Show_disabled = 1;
    CFMutableStringRef output = CFStringCreateMutable(kCFAllocatorDefault, 0);
    if (std::optional<platform::TaskResult> result = runCommand(command)) {
        Text text = Text::adopt(CFStringCreateWithUTF8(result->output));
        CFStringAppend(output, text);
    }
    Show(command, 1);
    Show(output, 1);
    Show(Secs() - start, 1);
    g_Show_disabled = muted;
    return output;
}

CFIndex NSString__get_pos_of_first_non_numerical_character(CFStringRef string)
{
    if (!string)
        return 0;
    const std::u16string& characters = string->characters();
    const auto found = std::find_if(characters.begin(), characters.end(), [](char16_t c) { return c < u'0' || c > u'9'; });
    return found == characters.end() ? 0 : found - characters.begin();
}
