// Regular expressions in the C library's POSIX extended syntax: compile a pattern once, test a
// string, and get the whole match and every parenthesised group as text and range. A wildcard
// pattern ("*" any run of characters, "?" one character or none) converts to an unanchored
// expression. A pattern that does not compile is logged ("could not compile regex pattern ...")
// and gives no expression (the constructor leaves one that matches nothing).
// Ranges of the string forms count UTF-16 units of the whole string; the byte forms count bytes of
// their UTF-8 text. Any thread; one expression is used by one thread at a time.
#pragma once

#include "platform/cf/string.h"

#include <regex.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Compile options: the extended syntax is always added; callers pass 0 or kRegexIgnoreCase.
inline constexpr int kRegexIgnoreCase = REG_ICASE;

// One match or group: its range and its text (none for an empty or absent match).
class RegexMatch_XB {
public:
    // The range with, for a non-zero length, the string's text in it; nothing, with an error line,
    // when the range ends beyond the string.
    static std::optional<RegexMatch_XB> f_matchWithRange_ofString(CFRange range, CFStringRef string);
    // The absent match: location kCFNotFound, length 0, no text.
    static RegexMatch_XB f_noMatch();

    CFRange p_range() const { return m_range; }
    CFStringRef p_stringValue() const { return m_value.get(); }

private:
    RegexMatch_XB(CFRange range, CFRef<CFStringRef> value) : m_range(range), m_value(std::move(value)) {}

    CFRange m_range;
    CFRef<CFStringRef> m_value;
};

class Regex_XB {
public:
    static std::unique_ptr<Regex_XB> f_regexWithPattern(CFStringRef pattern);
    static std::unique_ptr<Regex_XB> f_regexWithPattern_options(CFStringRef pattern, int options);
    static std::unique_ptr<Regex_XB> f_regexWithWildcardPattern_options(CFStringRef pattern, int options);
    // The wildcard pattern as an expression: "\.[(+{|^$" escaped, then "." put before "*" and "?".
    static std::string f_expressionForWildcardPattern(const std::string& wildcard);

    // initWithPattern:options: of a UTF-8 pattern.
    Regex_XB(const std::string& pattern, int options);
    Regex_XB(const std::string& pattern, bool) = delete;   // options are flags, not a case switch
    ~Regex_XB();
    Regex_XB(const Regex_XB&) = delete;
    Regex_XB& operator=(const Regex_XB&) = delete;

    bool compiled() const { return compiled_; }
    std::size_t subexpressionCount() const { return compiled_ ? m_regex.re_nsub : 0; }

    bool f_matchString(CFStringRef string) const;
    bool f_matchString_matches(CFStringRef string, std::vector<RegexMatch_XB>* matches) const;
    // Matches within the range (the whole string for location kCFNotFound). On a match the array,
    // when asked for, receives the whole match and then each group in order (absent when the group
    // took no part).
    bool f_matchString_matches_range(CFStringRef string, std::vector<RegexMatch_XB>* matches, CFRange range) const;

    // The first match in UTF-8 text and its groups (entry 0 the whole match, byte offsets, -1 for
    // a group that took no part); empty when nothing matches.
    std::vector<regmatch_t> firstMatch(const std::string& text) const;
    // Their texts (a group that took no part is empty); nothing when nothing matches.
    std::optional<std::vector<std::string>> matchTexts(const std::string& text) const;

private:
    regex_t m_regex{};
    bool compiled_ = false;
};

// Whether the string matches the pattern (compiled with no options).
bool f_matchesPattern(CFStringRef self, CFStringRef pattern);
// The text of match n (0 the whole match, 1 the first group, ...), autoreleased; nil when the
// string does not match, and nil with a warning when n is not below the number of matches.
NSString* f_matchNumber_forPattern(CFStringRef self, CFIndex n, CFStringRef pattern);
