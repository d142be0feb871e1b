#include "scripting/script_rules.h"
#include "analysis/scripting/script_test_support.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::u16string> lines(std::initializer_list<const char*> texts)
{
    std::vector<std::u16string> out;
    for (const char* text : texts)
        out.push_back(u16(text));
    return out;
}

TEST(ScriptRules, GrammarTextIsCutIntoTrimmedRuleLines)
{
    const auto read = rule_lines_from_text(u"// note\r\n  expr = word end  \n\n\t\nprogram = expr\n//x = y");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], u"expr = word end");
    EXPECT_EQ(read[1], u"program = expr");
}

TEST(ScriptRules, TokensAreTypedAndLinked)
{
    const STATS__Rules rules(lines({"Program = x end | 'a b' #show", "x = number # '='"}));
    ASSERT_EQ(rules.num_Rules(), 2);
    EXPECT_EQ(rules.num_Tokens_in_Rule(0), 7);
    using T = STATS__Rules::Token;
    const std::vector<T::token_Type> types{T::program, T::equals, T::rule_name, T::line_end, T::alternative, T::literal,
                                           T::function, T::rule_name, T::equals, T::number, T::function, T::literal};
    for (std::size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(rules.tokens()[i].type, types[i]) << i;
    EXPECT_EQ(u8(rules.getString(rules.tokens()[5])), "a b");
    const T& program = *rules.program();
    EXPECT_EQ(&program, &rules.tokens()[0]);
    const T& bar = rules.tokens()[4];
    EXPECT_EQ(program.right, &bar);
    EXPECT_EQ(bar.left, &rules.tokens()[2]);
    EXPECT_EQ(bar.right, &rules.tokens()[5]);
    EXPECT_EQ(rules.tokens()[2].left, &rules.tokens()[7]);    // x refers to its rule
    EXPECT_EQ(rules.tokens()[2].right, &rules.tokens()[3]);   // then end
    EXPECT_EQ(rules.tokens()[3].right, nullptr);              // the alternative ends before |
    EXPECT_EQ(rules.tokens()[5].right, &rules.tokens()[6]);
    EXPECT_EQ(rules.get_Token(1, 1), 8);
    EXPECT_EQ(rules.get_Token(9, 1), -1);
    EXPECT_THROW(rules.get_Rule(2), STATS__Rules::Error);
}

TEST(ScriptRules, FaultyGrammarsAreRejectedWithTheirPlace)
{
    struct Case {
        std::vector<const char*> lines;
        const char* message;
        int start;
        int end;
    };
    const Case cases[] = {
        {{"program = x end", "x = y"}, "Unknown command", 4, 4},
        {{"program = x end", "x = 'a"}, "Quotes have not been closed", 4, 5},
        {{"program = x end", "x = ''"}, "Cannot have an empty string", 4, 6},
        {{"program = end", "x = | number"}, "Need at least a single statement between |", 4, 5},
        {{"program = end", "x = word | | number"}, "Need at least a single statement between |", 11, 12},
        {{"program = end", "x = word |"}, "Need at least a single statement after |", 9, 10},
        {{"program = end", "x number end"}, "Was expecting = sign", 0, 7},
        {{"program = end", "x ="}, "Line to short. Minimum is x = y", -1, -1},
        {{"x = number end"}, "Program must be defined once to say where to start eg. program = expr end", -1, -1},
        {{"program = end", "PROGRAM = number end"}, "Cannot have more than one 'program' definition", 0, 7},
        {{"end = number", "program = end"}, "Invalid name. Token is not defined", 0, 3},
        {{}, "Program must be defined once to say where to start eg. program = expr end", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::u16string> text;
        for (const char* line : c.lines)
            text.push_back(u16(line));
        try {
            STATS__Rules rules(text);
            ADD_FAILURE() << "accepted";
        } catch (const STATS__Rules::Error& error) {
            EXPECT_EQ(u8(error.get_CFStr_Error()), c.message);
            EXPECT_EQ(error.get_start_pos(), c.start);
            EXPECT_EQ(error.get_end_pos(), c.end);
        }
    }
}

TEST(ScriptRules, ReferencesReachTheFirstRuleOfTheirNameWhateverItsCase)
{
    const STATS__Rules rules(lines({"program = X end", "x = number", "x = word"}));
    EXPECT_EQ(rules.tokens()[2].left, &rules.tokens()[4]);
}

}  // namespace
