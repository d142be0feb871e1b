#include "core/text/regex.h"

#include "tests/ui/log_capture.h"
#include "platform/cf/base.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::cfText;

namespace {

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
        const auto regex = Regex_XB::f_regexWithWildcardPattern_options(cfText(c.wildcard), 0);
        ASSERT_TRUE(regex) << c.wildcard;
        EXPECT_EQ(regex->f_matchString(cfText(c.subject)), c.matches) << c.wildcard << " / " << c.subject;
    }
}

TEST(Regex, MatchesAndGroupsCarryRangesOfTheWholeString)
{
    const auto regex = Regex_XB::f_regexWithPattern(cfText("([0-9]+):([0-9]+)"));
    ASSERT_TRUE(regex);
    std::vector<RegexMatch_XB> matches;
    ASSERT_TRUE(regex->f_matchString_matches(cfText("at 12:30"), &matches));
    expectFound(matches, {{3, 5, "12:30"}, {3, 2, "12"}, {6, 2, "30"}});

    // A range of the string: positions still count from its start, past characters outside ASCII.
    ASSERT_TRUE(regex->f_matchString_matches_range(cfText("9:99 é😀 10:45"), &matches, CFRangeMake(5, 9)));
    expectFound(matches, {{9, 5, "10:45"}, {9, 2, "10"}, {12, 2, "45"}});
    EXPECT_FALSE(regex->f_matchString_matches_range(cfText("9:99 é😀 10:45"), &matches, CFRangeMake(4, 4)));

    const auto optional = Regex_XB::f_regexWithPattern(cfText("a(x)?b"));
    ASSERT_TRUE(optional->f_matchString_matches(cfText("ab"), &matches));
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[1].p_range().location, kCFNotFound);
    EXPECT_EQ(matches[1].p_range().length, 0);
    EXPECT_EQ(matches[1].p_stringValue(), nullptr);
}

TEST(Regex, OptionsAndFailures)
{
    const auto ignoring = Regex_XB::f_regexWithPattern_options(cfText("goal"), kRegexIgnoreCase);
    EXPECT_TRUE(ignoring->f_matchString(cfText("GOAL!")));
    EXPECT_FALSE(Regex_XB::f_regexWithPattern(cfText("goal"))->f_matchString(cfText("GOAL!")));

    LogCapture log;
    EXPECT_EQ(Regex_XB::f_regexWithPattern(cfText("(")), nullptr);
    EXPECT_NE(log.text().find("could not compile regex pattern \"(\": "), std::string::npos) << log.text();
    EXPECT_GT(log.text().size(), std::string("!!! ERROR !!! -- could not compile regex pattern \"(\": \n").size());

    EXPECT_FALSE(RegexMatch_XB::f_matchWithRange_ofString(CFRangeMake(2, 3), cfText("abcd")));
    EXPECT_NE(log.text().find("range {2, 3} out of bounds of string (l=4): \"abcd\""), std::string::npos);
}

TEST(Regex, StringCategory)
{
    NSAutoreleasePool pool;
    EXPECT_TRUE(f_matchesPattern(cfText("Team A 12"), cfText("[0-9]+$")));
    EXPECT_FALSE(f_matchesPattern(cfText("Team A"), cfText("[0-9]+$")));
    EXPECT_EQ(CFStringToUTF8(f_matchNumber_forPattern(cfText("at 12:30"), 2, cfText("([0-9]+):([0-9]+)"))), "30");
    EXPECT_EQ(f_matchNumber_forPattern(cfText("no time"), 1, cfText("([0-9]+):([0-9]+)")), nullptr);

    LogCapture log;
    EXPECT_EQ(f_matchNumber_forPattern(cfText("at 12:30"), 3, cfText("([0-9]+):([0-9]+)")), nullptr);
    EXPECT_NE(log.text().find("WARNING -- index 3 out of bounds. Only 3 subexpressions in pattern"), std::string::npos)
        << log.text();
}

}  // namespace
