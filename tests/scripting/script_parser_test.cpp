#include "scripting/script_parser.h"
#include "analysis/scripting/script_test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// A small grammar that shows the tree building and the weighing of failures.
STATS__Rules& smallRules()
{
    static STATS__Rules rules([] {
        std::vector<std::u16string> lines;
        for (const char* line : {
                 "program = sum end | 'SHOW' sum end | 'pair' number number #add end | 'x' list 'and' list #logic_and end",
                 "sum = sum '+' value #add | sum '-' value #minus | value",
                 "value = number | string | name | '(' sum ')' | 'ABS' '(' sum ')' #abs",
                 "name = '$' # word #getvar",
                 "list = number | list ',' number #add",
                 "compare = sum '<' # '=' sum #less_than_equal",
             })
            lines.push_back(u16(line));
        lines[0] += u" | compare end";
        return lines;
    }());
    return rules;
}

struct Outcome {
    std::string tree;
    std::string error;
    int start = 0;
    int end = 0;
    int weight = 0;
};

Outcome parseLine(const STATS__Rules& rules, const char* line)
{
    const STATS__Scan scan(u16(line), 3);
    STATS__Parser parser(rules, scan);
    Outcome outcome;
    if (parser.parse()) {
        outcome.tree = treeText(*parser.take_tree());
        return outcome;
    }
    outcome.error = u8(parser.error().message);
    outcome.start = parser.error().get_start_pos();
    outcome.end = parser.error().get_end_pos();
    outcome.weight = parser.error().weight;
    return outcome;
}

TEST(ScriptParser, LinesBecomeTrees)
{
    struct Case {
        const char* line;
        const char* tree;
    };
    const Case cases[] = {
        {"1", "1"},
        {"1 + 2 - 3", "minus(add(1,2),3)"},
        {"1 - (2 - 3)", "minus(1,minus(2,3))"},
        {"abs(1) + 'a'", "add(abs(1),'a')"},
        {"$total + 1", "add(getvar('total'),1)"},
        {"show 2", "2"},
        {"pair 4 5", "add(5,4)"},
        {"x 1 , 2 and 3", "logic_and(add(1,2),3)"},
        {"1 <= 2", "less_than_equal(1,2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Outcome outcome = parseLine(smallRules(), c.line);
        EXPECT_EQ(outcome.tree, c.tree) << outcome.error;
    }
}

TEST(ScriptParser, TheHeaviestFailureIsKeptOnItsToken)
{
    struct Case {
        const char* line;
        const char* error;
        int start;
        int end;
    };
    const Case cases[] = {
        {"1 < = 2", "Unexpected gap", 4, 5},
        {"1 + + 2", "Unexpected text", 6, 7},
        {"show 1 2", "unexpected char after NUM", 5, 6},
        {"$ total", "Unexpected gap", 2, 7},
        // The number that leaves a token over outweighs the end that meets the number.
        {"1 2", "unexpected char after NUM", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Outcome outcome = parseLine(smallRules(), c.line);
        EXPECT_EQ(outcome.tree, "");
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.start, c.start);
        EXPECT_EQ(outcome.end, c.end);
    }
}

TEST(ScriptParser, AFailureAtTheFirstTokenWeighsLittle)
{
    const Outcome outcome = parseLine(smallRules(), "* 2");
    EXPECT_LE(outcome.weight, 10);
    const Outcome further = parseLine(smallRules(), "show 1 +");
    EXPECT_GT(further.weight, 10);
}

TEST(ScriptParser, TreeNodesKnowTheirPlaceAndCopyDeeply)
{
    const STATS__Scan scan(u"abs(1) + 'ab'", 5);
    STATS__Parser parser(smallRules(), scan);
    ASSERT_TRUE(parser.parse());
    auto tree = parser.take_tree();
    tree->set_parent();
    EXPECT_EQ(tree->line, 5);
    EXPECT_EQ(tree->find_left_token(), 4);
    EXPECT_EQ(tree->find_right_token(), 13);   // the string's range takes its quotes
    STATS__Parser_Tree* one = tree->get_Link(0)->get_Link(0);
    EXPECT_EQ(one->find_function(u"ABS"), one);
    EXPECT_EQ(one->find_function(u"add"), tree->get_Link(0));
    EXPECT_EQ(one->find_function(u"minus"), nullptr);
    EXPECT_THROW(tree->get_Link(2), const char*);
    const auto copy = tree->create_copy();
    EXPECT_EQ(treeText(*copy), treeText(*tree));
    EXPECT_EQ(copy->get_Link(0)->parent(), copy.get());
}

TEST(ScriptParser, ASearchThatGrowsTooLargeStopsWithinItsBounds)
{
    // Ambiguous sums over a long line: the remembered failures keep the search polynomial.
    std::string line = "1";
    for (int i = 0; i < 150; ++i)
        line += " + 1";
    const STATS__Scan scan(u16(line), 0);
    STATS__Parser parser(smallRules(), scan);
    EXPECT_TRUE(parser.parse());
    EXPECT_LT(parser.calls(), kParserMaxSteps);

    // A search past its deadline stops.
    const STATS__Scan unfinished(u16(line + " +"), 0);
    STATS__Parser stuck(smallRules(), unfinished, std::chrono::steady_clock::now() - std::chrono::seconds(1));
    EXPECT_THROW(stuck.parse(), STATS__Parser::TooComplex);
}

TEST(ScriptParser, RulesThatLoopWithoutConsumingStopAtTheDepthLimit)
{
    std::vector<std::u16string> lines{u"program = a end", u"a = b", u"b = a | number"};
    const STATS__Rules rules(lines);
    const STATS__Scan scan(u"1", 0);
    STATS__Parser parser(rules, scan);
    EXPECT_THROW(parser.parse(), STATS__Parser::TooComplex);
}

}  // namespace
