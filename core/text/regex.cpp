#include "core/text/regex.h"

#include "core/cocoa_support.h"
#include "core/logging.h"

namespace {

// UTF-16 units of the first `bytes` bytes of UTF-8 text (four-byte sequences take two).
CFIndex utf16Length(const std::string& utf8, regoff_t bytes)
{
    CFIndex units = 0;
    for (regoff_t i = 0; i < bytes; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[static_cast<std::size_t>(i)]);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// MatchAtIndex_XB: one entry of the match table, its range moved by the offset.
RegexMatch_XB MatchAtIndex_XB(const regmatch_t& entry, CFStringRef string, const std::string& utf8, CFIndex offset)
{
    if (entry.rm_so < 0 || entry.rm_eo < 0)
        return RegexMatch_XB::f_noMatch();
    const CFIndex start = utf16Length(utf8, entry.rm_so);
    const CFRange range = CFRangeMake(start + offset, utf16Length(utf8, entry.rm_eo) - start);
    return RegexMatch_XB::f_matchWithRange_ofString(range, string).value_or(RegexMatch_XB::f_noMatch());
}

std::unique_ptr<Regex_XB> compiledOrNull(std::unique_ptr<Regex_XB> regex)
{
    return regex->compiled() ? std::move(regex) : nullptr;
}

}  // namespace

std::optional<RegexMatch_XB> RegexMatch_XB::f_matchWithRange_ofString(CFRange range, CFStringRef string)
{
    const CFIndex length = string ? CFStringGetLength(string) : 0;
    if (range.location < 0 || range.length < 0 || range.location + range.length > length) {
        XBLogError("range {%i, %i} out of bounds of string (l=%i): \"%s\"", static_cast<int>(range.location),
                   static_cast<int>(range.length), static_cast<int>(length), CFStringToUTF8(string).c_str());
        return std::nullopt;
    }
    CFRef<CFStringRef> value;
    if (range.length > 0)
        value = CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, string, range));
    return RegexMatch_XB(range, std::move(value));
}

RegexMatch_XB RegexMatch_XB::f_noMatch()
{
    return RegexMatch_XB(CFRangeMake(kCFNotFound, 0), {});
}

std::unique_ptr<Regex_XB> Regex_XB::f_regexWithPattern(CFStringRef pattern)
{
    return f_regexWithPattern_options(pattern, 0);
}

std::unique_ptr<Regex_XB> Regex_XB::f_regexWithPattern_options(CFStringRef pattern, int options)
{
    return compiledOrNull(std::make_unique<Regex_XB>(CFStringToUTF8(pattern), options));
}

std::unique_ptr<Regex_XB> Regex_XB::f_regexWithWildcardPattern_options(CFStringRef pattern, int options)
{
    return compiledOrNull(std::make_unique<Regex_XB>(f_expressionForWildcardPattern(CFStringToUTF8(pattern)), options));
}

std::string Regex_XB::f_expressionForWildcardPattern(const std::string& wildcard)
{
    static constexpr std::string_view kEscaped = "\\.[(+{|^$";
    std::string expression;
    for (char c : wildcard) {
        if (kEscaped.find(c) != std::string_view::npos)
            expression += '\\';
        else if (c == '*' || c == '?')
            expression += '.';
        expression += c;
    }
    return expression;
}

Regex_XB::Regex_XB(const std::string& pattern, int options)
{
    const int status = regcomp(&m_regex, pattern.c_str(), options | REG_EXTENDED);
    compiled_ = status == 0;
    if (!compiled_) {
        char message[256];
        regerror(status, &m_regex, message, sizeof message);
        XBLogError("could not compile regex pattern \"%s\": %s", pattern.c_str(), message);
    }
}

Regex_XB::~Regex_XB()
{
    if (compiled_)
        regfree(&m_regex);
}

bool Regex_XB::f_matchString(CFStringRef string) const
{
    return f_matchString_matches(string, nullptr);
}

bool Regex_XB::f_matchString_matches(CFStringRef string, std::vector<RegexMatch_XB>* matches) const
{
    return f_matchString_matches_range(string, matches, CFRangeMake(kCFNotFound, 0));
}

bool Regex_XB::f_matchString_matches_range(CFStringRef string, std::vector<RegexMatch_XB>* matches, CFRange range) const
{
    if (!string)
        return false;
    if (range.location == kCFNotFound)
        range = CFRangeMake(0, CFStringGetLength(string));
    const CFRef<CFStringRef> part = CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, string, range));
    const std::string utf8 = CFStringToUTF8(part);
    const std::vector<regmatch_t> table = firstMatch(utf8);
    if (table.empty())
        return false;
    if (matches) {
        matches->clear();
        for (const regmatch_t& entry : table)
            matches->push_back(MatchAtIndex_XB(entry, string, utf8, range.location));
    }
    return true;
}

std::vector<regmatch_t> Regex_XB::firstMatch(const std::string& text) const
{
    if (!compiled_)
        return {};
    std::vector<regmatch_t> groups(m_regex.re_nsub + 1);
    if (regexec(&m_regex, text.c_str(), groups.size(), groups.data(), 0) != 0)
        return {};
    return groups;
}

std::optional<std::vector<std::string>> Regex_XB::matchTexts(const std::string& text) const
{
    const std::vector<regmatch_t> groups = firstMatch(text);
    if (groups.empty())
        return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(groups.size());
    for (const regmatch_t& group : groups)
        texts.push_back(group.rm_so < 0 ? std::string() : text.substr(group.rm_so, group.rm_eo - group.rm_so));
    return texts;
}

bool f_matchesPattern(CFStringRef self, CFStringRef pattern)
{
    const auto regex = Regex_XB::f_regexWithPattern(pattern);
    return regex && regex->f_matchString(self);
}

NSString* f_matchNumber_forPattern(CFStringRef self, CFIndex n, CFStringRef pattern)
{
    const auto regex = Regex_XB::f_regexWithPattern(pattern);
    std::vector<RegexMatch_XB> matches;
    if (!regex || !regex->f_matchString_matches(self, &matches))
        return nullptr;
    if (n < 0 || n >= static_cast<CFIndex>(matches.size())) {
        XBLogWarning("index %i out of bounds. Only %i subexpressions in pattern \"%s\"", static_cast<int>(n),
                     static_cast<int>(matches.size()), CFStringToUTF8(pattern).c_str());
        return nullptr;
    }
    CFStringRef text = matches[static_cast<std::size_t>(n)].p_stringValue();
    return text ? core::cocoa::autoreleased(CFStringCreateCopy(nullptr, text)) : nullptr;
}
