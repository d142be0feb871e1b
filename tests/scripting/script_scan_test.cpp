#include "scripting/script_quotes.h"
#include "scripting/script_scan.h"
#include "analysis/scripting/script_test_support.h"

#include <gtest/gtest.h>

namespace {

// Tokens as "kind:text" joined by spaces; kinds n (number, with its value), s symbol, q string,
// w word, l newline.
std::string tokensText(const STATS__Scan& scan)
{
    std::string text;
    for (const STATS__Scan::Token& token : scan.tokens()) {
        if (!text.empty())
            text += " ";
        switch (token.type) {
        case STATS__Scan::Token::number: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "n%g", token.value);
            text += buffer;
            continue;
        }
        case STATS__Scan::Token::symbol: text += "s:"; break;
        case STATS__Scan::Token::string: text += "q:"; break;
        case STATS__Scan::Token::word: text += "w:"; break;
        case STATS__Scan::Token::newline: text += "l"; continue;
        }
        text += u8(scan.tokenText(token));
    }
    return text;
}

TEST(ScriptScan, LinesAreCutIntoTokens)
{
    struct Case {
        const char* line;
        const char* tokens;
    };
    const Case cases[] = {
        {"a // b", "w:a l"},
        {"// only a comment", ""},
        {"   \t ", ""},
        {"'it''s'", "q:it q:s l"},
        {"\"a\\\"b\"", "q:a\\\"b l"},
        {"(\u201Ca\u201D)", "s:( q:a s:) l"},
        {"x_1", "w:x_1 l"},
        {"_x", "s:_ w:x l"},
        {"3.14abc", "n3.14 w:abc l"},
        {"1.5 .5 1.", "n1.5 n0.5 n1 s:. l"},
        {"1..5", "n1 s:. s:. n5 l"},
        {"$count = COUNT 'Goal' + 2", "s:$ w:count s:= w:COUNT q:Goal s:+ n2 l"},
        {"\u00E9t\u00E9 \u0663", "w:\u00E9t\u00E9 s:\u0663 l"},
        {"a\u2028b", "w:a l w:b l"},
        {"\u2018a\u2019 \u201Eb\u201D", "q:a q:b l"},
        {"'//'", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (!c.tokens) {
            EXPECT_THROW(STATS__Scan(u16(c.line), 0), STATS__Scan::Error);
            continue;
        }
        const STATS__Scan scan(u16(c.line), 0);
        EXPECT_EQ(tokensText(scan), c.tokens);
    }
}

TEST(ScriptScan, PreparationExpandsTabsByTextIndexAndDropsCommentsAndBlankLines)
{
    EXPECT_EQ(STATS__Scan::prepare_text(u"abc\tx"), u"abc     x\n");        // tab at 3: 5 spaces
    EXPECT_EQ(STATS__Scan::prepare_text(u"abcdefgh\tx"), u"abcdefgh        x\n");
    EXPECT_EQ(STATS__Scan::prepare_text(u"a\r\r\nb"), u"a\nb\n");
    EXPECT_EQ(STATS__Scan::prepare_text(u"a // c\n   \nb"), u"a \nb\n");
    EXPECT_EQ(STATS__Scan::prepare_text(u""), u"");
}

TEST(ScriptScan, UnclosedQuotesAndBracketsAreRejectedWithTheirColumns)
{
    struct Case {
        const char* line;
        const char* message;
        int start;
        int end;
    };
    const Case cases[] = {
        {"SHOW 'abc", "Quotes are not closed", 5, 9},
        {"a 'x // y'", "Quotes are not closed", 2, 5},
        {"(a]", "Brackets are not closed", 0, 1},
        {")", "Missing open bracket", 0, 1},
        {"x)", "Missing open bracket", 1, 2},
        {"'a')", "Missing open bracket", 3, 4},
        {"(a ']'", "Brackets are not closed", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            STATS__Scan scan(u16(c.line), 4);
            ADD_FAILURE() << "scanned";
        } catch (const STATS__Scan::Error& error) {
            EXPECT_EQ(u8(error.get_CFStr_Error()), c.message);
            EXPECT_EQ(error.get_start_pos(), c.start);
            EXPECT_EQ(error.get_end_pos(), c.end);
            EXPECT_EQ(u8(error.get_line()), u8(STATS__Scan::prepare_text(u16(c.line))));
        }
    }
}

TEST(ScriptScan, HostileLinesAreRefusedWithinTheirBounds)
{
    const auto refusal = [](const std::u16string& line) {
        try {
            STATS__Scan scan(line, 0);
            return std::string("scanned");
        } catch (const STATS__Scan::Error& error) {
            return u8(error.get_CFStr_Error());
        }
    };
    EXPECT_EQ(refusal(std::u16string(kScriptLineMaxLength + 1, u'a')), "The line is too long");
    EXPECT_EQ(refusal(std::u16string(kScriptLineMaxLength, u'a')), "scanned");
    std::u16string deep = std::u16string(kScriptBracketMaxDepth + 1, u'(') + std::u16string(kScriptBracketMaxDepth + 1, u')');
    EXPECT_EQ(refusal(deep), "Brackets are nested too deeply");
    std::u16string many;
    for (int i = 0; i < kScriptLineMaxTokens; ++i)
        many += u"+";
    EXPECT_EQ(refusal(many), "Too many words and symbols in the line");
    EXPECT_EQ(refusal(std::u16string(1'000'000, u'\t') + u"x"), "The line is too long");
    EXPECT_EQ(refusal(std::u16string(u"a\0b", 3)), "scanned");
}

TEST(ScriptQuotes, QuotesPairByClass)
{
    using namespace quotes;
    EXPECT_TRUE(matchingLeftQuote_rightQuote(u'"', u'"'));
    EXPECT_FALSE(matchingLeftQuote_rightQuote(u'"', u'\''));
    EXPECT_FALSE(matchingLeftQuote_rightQuote(u'\u201C', u'"'));
    EXPECT_TRUE(matchingLeftQuote_rightQuote(u'\u201C', u'\u201D'));
    EXPECT_TRUE(matchingLeftQuote_rightQuote(u'\u201E', u'\u201D'));
    EXPECT_TRUE(matchingLeftQuote_rightQuote(u'\u201D', u'\u201D'));
    EXPECT_FALSE(matchingLeftQuote_rightQuote(u'\u201D', u'\u201C'));
    EXPECT_TRUE(matchingLeftQuote_rightQuote(u'\u2032', u'\u2035'));
    EXPECT_FALSE(matchingLeftQuote_rightQuote(u'a', u'a'));
    EXPECT_TRUE(matchingLeftBracket_rightBracket(u'[', u']'));
    EXPECT_FALSE(matchingLeftBracket_rightBracket(u'(', u']'));
}

}  // namespace
