#include "core/text/regex.h"

#include "log_capture.h"
#include "platform/cf/base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CFRef<CFStringRef> text(const char* utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

struct Found {
    CFIndex location;
    CFIndex length;
    std::string value;
};

std::vector<Found> found(const std::vector<RegexMatch_XB>& matches)
{
    std::vector<Found> all;
    for (const RegexMatch_XB& match : matches)
        all.push_back({match.p_range().location, match.p_range().length, CFStringToUTF8(match.p_stringValue())});
    return all;
}

void expectFound(const std::vector<RegexMatch_XB>& matches, const std::vector<Found>& expected)
{
    const std::vector<Found> actual = found(matches);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].location, expected[i].location) << i;
        EXPECT_EQ(actual[i].length, expected[i].length) << i;
        EXPECT_EQ(actual[i].value, expected[i].value) << i;
    }
}

TEST(Regex, WildcardPatternsMatchAnywhere)
{
    struct Case {
        const char* wildcard;
        const char* subject;
        bool matches;
    };
    const Case cases[] = {
        {"*.mov", "clip 1.mov", true},  {"*.mov", "a.mov.bak", true}, {"*.mov", "amov", false},
        {"a?c", "ac", true},            {"a?c", "abc", true},         {"a?c", "xbc", false},
        {"(1+2)", "sum (1+2) =", true}, {"$5", "costs $5", true},     {"a|b", "a", false},
    };
    for (const Case& c : cases) {
        const auto regex = Regex_XB::f_regexWithWildcardPattern_options(text(c.wildcard), 0);
        ASSERT_TRUE(regex) << c.wildcard;
        EXPECT_EQ(regex->f_matchString(text(c.subject)), c.matches) << c.wildcard << " / " << c.subject;
    }
}

TEST(Regex, MatchesAndGroupsCarryRangesOfTheWholeString)
{
    const auto regex = Regex_XB::f_regexWithPattern(text("([0-9]+):([0-9]+)"));
    ASSERT_TRUE(regex);
    std::vector<RegexMatch_XB> matches;
    ASSERT_TRUE(regex->f_matchString_matches(text("at 12:30"), &matches));
    expectFound(matches, {{3, 5, "12:30"}, {3, 2, "12"}, {6, 2, "30"}});

    // A range of the string: positions still count from its start, past characters outside ASCII.
    ASSERT_TRUE(regex->f_matchString_matches_range(text("9:99 é😀 10:45"), &matches, CFRangeMake(5, 9)));
    expectFound(matches, {{9, 5, "10:45"}, {9, 2, "10"}, {12, 2, "45"}});
    EXPECT_FALSE(regex->f_matchString_matches_range(text("9:99 é😀 10:45"), &matches, CFRangeMake(4, 4)));

    const auto optional = Regex_XB::f_regexWithPattern(text("a(x)?b"));
    ASSERT_TRUE(optional->f_matchString_matches(text("ab"), &matches));
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[1].p_range().location, kCFNotFound);
    EXPECT_EQ(matches[1].p_range().length, 0);
    EXPECT_EQ(matches[1].p_stringValue(), nullptr);
}

TEST(Regex, OptionsAndFailures)
{
    const auto ignoring = Regex_XB::f_regexWithPattern_options(text("goal"), kRegexIgnoreCase);
    EXPECT_TRUE(ignoring->f_matchString(text("GOAL!")));
    EXPECT_FALSE(Regex_XB::f_regexWithPattern(text("goal"))->f_matchString(text("GOAL!")));

    LogCapture log;
    EXPECT_EQ(Regex_XB::f_regexWithPattern(text("(")), nullptr);
    EXPECT_NE(log.text().find("could not compile regex pattern \"(\": "), std::string::npos) << log.text();
    EXPECT_GT(log.text().size(), std::string("!!! ERROR !!! -- could not compile regex pattern \"(\": \n").size());

    EXPECT_FALSE(RegexMatch_XB::f_matchWithRange_ofString(CFRangeMake(2, 3), text("abcd")));
    EXPECT_NE(log.text().find("range {2, 3} out of bounds of string (l=4): \"abcd\""), std::string::npos);
}

TEST(Regex, StringCategory)
{
    NSAutoreleasePool pool;
    EXPECT_TRUE(f_matchesPattern(text("Team A 12"), text("[0-9]+$")));
    EXPECT_FALSE(f_matchesPattern(text("Team A"), text("[0-9]+$")));
    EXPECT_EQ(CFStringToUTF8(f_matchNumber_forPattern(text("at 12:30"), 2, text("([0-9]+):([0-9]+)"))), "30");
    EXPECT_EQ(f_matchNumber_forPattern(text("no time"), 1, text("([0-9]+):([0-9]+)")), nullptr);

    LogCapture log;
    EXPECT_EQ(f_matchNumber_forPattern(text("at 12:30"), 3, text("([0-9]+):([0-9]+)")), nullptr);
    EXPECT_NE(log.text().find("WARNING -- index 3 out of bounds. Only 3 subexpressions in pattern"), std::string::npos)
        << log.text();
}

}  // namespace
