// The text helpers of the pasted reports over the standard library and CF strings' comparison.
#include "importers/shared/pasted_report_text.h"

#include "platform/cf/string.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The newline characters as UTF-8, the multi-byte ones first.
constexpr std::array<std::string_view, 5> kNewlines{"\u2028", "\u2029", "\u0085", "\n", "\r"};

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

}  // namespace

std::vector<std::string> ReportLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto newline =
            std::ranges::find_if(kNewlines, [&](std::string_view mark) { return text.substr(at).starts_with(mark); });
        if (newline == kNewlines.end()) {
            ++at;
            continue;
        }
        lines.emplace_back(text.substr(start, at - start));
        at += newline->size();
        start = at;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

std::string TrimCharacters(std::string_view text, std::string_view characters)
{
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(characters) - first + 1));
}

std::string TrimSpacesAndTabs(std::string_view text)
{
    return TrimCharacters(text, " \t");
}

std::vector<std::string> SplitAtSpacesAndTabs(std::string_view text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find_first_of(" \t"); at != std::string_view::npos; at = text.find_first_of(" \t", start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string SurnameAndInitial(const std::string& surname, const std::string& given)
{
    std::size_t length = given.empty() ? 0 : 1;
    while (length < given.size() && (static_cast<unsigned char>(given[length]) & 0xC0) == 0x80)
        ++length;
    return surname + ", " + given.substr(0, length) + ".";
}

bool ContainsIgnoringCase(std::string_view text, std::string_view needle)
{
    return lowered(text).find(lowered(needle)) != std::string::npos;
}

std::vector<std::string> SortedIgnoringCase(std::vector<std::string> names)
{
    std::vector<CFRef<CFStringRef>> keys;
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        keys.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(names[i])));
        order[i] = i;
    }
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        return CFStringCompare(keys[a].get(), keys[b].get(), kCFCompareCaseInsensitive | kCFCompareLocalized) ==
               kCFCompareLessThan;
    });
    std::vector<std::string> sorted;
    for (std::size_t i : order)
        sorted.push_back(std::move(names[i]));
    return sorted;
}

void TidyReportSpaces(std::u16string& text, bool dropNul)
{
    // A colon followed by three characters of code 58 or more gets a space after it.
    const auto spaced = [&text](std::size_t at) {
        return text[at] == u':' && at + 3 < text.size() && text[at + 1] >= u':' && text[at + 2] >= u':' && text[at + 3] >= u':';
    };
    std::size_t added = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        added += spaced(at) ? 1 : 0;
    // In place: the text moves up by the spaces it may gain, and the tidied text, written from
    // the front, never passes the character being read.
    const std::size_t size = text.size();
    text.insert(0, added, u' ');
    std::size_t written = 0;
    bool afterSpace = true;
    for (std::size_t at = added; at < added + size; ++at) {
        const char16_t c = text[at];
        if (c == u'\0' && dropNul)
            continue;
        if (c == u' ') {
            if (!afterSpace)
                text[written++] = c;
            afterSpace = true;
            continue;
        }
        afterSpace = false;
        if (c == u'\r' && written >= 2 && text[written - 1] == u' ') {
            text[written - 1] = c;
            continue;
        }
        text[written++] = c;
        if (spaced(at)) {
            text[written++] = u' ';
            afterSpace = true;
        }
    }
    text.resize(written);
}
