#include "scripting/script_language.h"
#include "analysis/scripting/script_test_support.h"
#include "scripting/script_text_checker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Report : KQScriptRunReport {
    struct Entry {
        std::string description;
        int line;
        int start;
        int end;
    };
    std::vector<Entry> entries;
    void add_error_description_usage_description_line_number_char_start_char_end(const std::u16string& description,
                                                                                const std::u16string&, std::int32_t line,
                                                                                std::int32_t start, std::int32_t end) override
    {
        entries.push_back({u8(description), line, start, end});
    }
};

// The tree of a one-line script, or the error reported for it.
std::string parsed(STATS__Parse_Text::Kind kind, const char* line, bool checkSimpleErrors = false)
{
    Report report;
    const auto root = STATS__Parse_Text::shared(kind).calculate_DATA_Script(report, u16(line), checkSimpleErrors);
    if (!root) {
        if (report.entries.empty())
            return "(nothing)";
        const Report::Entry& entry = report.entries.front();
        return "error " + entry.description + " " + std::to_string(entry.start) + "-" + std::to_string(entry.end);
    }
    if (root->num_Links() != 1)
        return "(" + std::to_string(root->num_Links()) + " lines)";
    return treeText(*root->get_Link(0));
}

TEST(ScriptGrammars, BothShippedGrammarsLoad)
{
    ASSERT_NE(STATS__Parse_Text::shared(STATS__Parse_Text::code).rules(), nullptr);
    ASSERT_NE(STATS__Parse_Text::shared(STATS__Parse_Text::spreadsheet).rules(), nullptr);
}

TEST(ScriptGrammars, ButtonScriptLinesBecomeTrees)
{
    struct Case {
        const char* line;
        const char* tree;
    };
    const Case cases[] = {
        {"SHOW 1 + 2 * 3", "show(add(1,mult(2,3)))"},
        {"SHOW 10 - 4 - 3", "show(minus(minus(10,4),3))"},
        {"show 2 ^ 3 ^ 2", "show(power(2,power(3,2)))"},
        {"SHOW -5 + 2", "show(add(negative(5),2))"},
        {"$goals = COUNT 'Goal'", "varequal('goals',count('Goal'))"},
        {"$n = $goals + 1", "varequal('n',add(getvar('goals'),1))"},
        {"SHOW 'Goal' AND 'Shot'", "show(label_and('Goal','Shot'))"},
        {"SHOW 'Goal' OR NOT 'Shot'", "show(label_or('Goal',label_not('Shot')))"},
        {"SHOW COUNT 'Goal' > 2 and COUNT 'Shot' < 1", "show(logic_and(greater_than(count('Goal'),2),less_than(count('Shot'),1)))"},
        {"SHOW not 1 or 0", "show(logic_or(logic_not(1),0))"},
        {"SHOW COUNT 'Goal' WHERE START TIME >= 10 AND ROW = 2",
         "show(count(where('Goal',label_and(startTimeGreaterThanOrEqualTo(10),row_equals(2)))))"},
        {"SHOW COUNT 'Goal' WHERE RANGE = 30", "show(count(where('Goal',rangeEquals(30))))"},
        {"SHOW 'Goal' WHERE GROUP != 'Team'", "show(where('Goal',group_notEqual('Team')))"},
        {"SHOW 'Goal' WHERE LABEL_IN_GROUP 'Score' < 3", "show(where('Goal',label_in_group_lessThan('Score',3)))"},
        {"SHOW 'Goal' = 2", "show(label_equal('Goal',2))"},
        {"SHOW 'Team'.'Goal' >= 1", "show(label_greaterThanOrEqualTo('Team','Goal',1))"},
        {"SHOW 'Team'.'Goal'", "show(group('Team','Goal'))"},
        {"SHOW 'Team':'Goal'", "show(group2('Team','Goal'))"},
        {"SHOW INSTANCES LIMIT 2, 5", "show(limit(active_instances(),2,5))"},
        {"SHOW 'Goal' FROM 'Match 1', 'Match 2'", "show(from('Goal',timeline_join('Match 1','Match 2')))"},
        {"SHOW COUNT 'Goal' FROM ALL TIMELINES", "show(count(from_all_timelines('Goal')))"},
        {"SHOW LENGTH LABEL 'Goal' IN INSTANCES2", "show(length(label_in('Goal',marker_instances())))"},
        {"SHOW INDEX OF INSTANCE[1] IN LABELS", "show(index_instance(get_instance(1),labels()))"},
        {"SHOW OVERLAP('Goal', UNIQUE('Shot', 'Save'))", "show(overlap('Goal',unique('Shot','Save')))"},
        {"IF(COUNT 'Goal' = 0, SHOW 'none', SHOW 'some')", "if_else(equal(count('Goal'),0),show('none'),show('some'))"},
        {"IF($a != 'x', EXIT)", "if(not_equal(getvar('a'),'x'),exit())"},
        {"SHOW TIMER(65, 1)", "show(timer(65,1))"},
        {"SHOW 1:2:5 + 3 MINUTES", "show(add(clock_time(1,2,5),minutes(3)))"},
        {"SHOW DECIMAL(3.14159, 2)", "show(decimal(3.14159,2))"},
        {"SHOW STRING(INSTANCES, 'Team', 2)", "show(convert_string(active_instances(),'Team',2))"},
        {"SHOW 'Match 1' not open", "show(notOpenTimeline('Match 1'))"},
        {"SEND COUNT 'Goal' TO BUTTON 'Goals' IN WINDOW 'Code'", "send_button_window(count('Goal'),'Goals','Code')"},
        {"SEND 'x' TO BUTTON NAME 'Goals'", "send_button_name('x','Goals')"},
        {"SEND BUTTON COLOR (100, 0, 0) TO BUTTON 'Goals'", "send_button_color(100,0,0,'Goals')"},
        {"SEND TEXT COLOR (0, 0, 100, 50)", "send_text_color3(0,0,100,50)"},
        {"BUTTON COLOR (10, 20, 30)", "button_color(10,20,30)"},
        {"BUTTON COLOR 'Other'", "button_color2('Other')"},
        {"PUSH BUTTON 'Shot' DOWN IN WINDOW 'Code'", "push_button_window('Shot','Code')"},
        {"PUSH BUTTON UP WITH DELAY 2", "push_button_up3(2)"},
        {"RENAME GROUP 'Attack'", "rename_group('Attack')"},
        {"ADD LABEL 'Fast' WITH ID 'f1'", "add_label('Fast','f1')"},
        {"SHOW CODE 'Goals' + BUTTON 'g' STATE", "show(add(code('Goals'),button_state('g')))"},
        {"SHOW @g1", "show(id_result('g1'))"},
        {"SHOW #'g1'", "show(id_name('g1'))"},
        {"SHOW ROW_NAME(2) FROM 'Match'", "show(row_name(2,'Match'))"},
        {"MOVE BUTTON BACK", "move_button_back()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parsed(STATS__Parse_Text::code, c.line), c.tree);
    }
}

TEST(ScriptGrammars, CellScriptLinesBecomeTrees)
{
    struct Case {
        const char* line;
        const char* tree;
    };
    const Case cases[] = {
        {"SHOW CELL(2, $row) + 1", "show(add(cell(2,getvar('row')),1))"},
        {"SHOW CELL B3", "show(cell('B3'))"},
        {"SHOW SUM(1, 1 .. 3, 4)", "show(sum_cells(1,1,3,4))"},
        {"SHOW SUM('A1'..'C4')", "show(sum_cells('A1','C4'))"},
        {"SHOW LARGE(A1..A9 RANKED 2)", "show(large('A1','A9',2))"},
        {"SHOW RANK(5 IN 1, 1 .. 1, 9 SMALLEST)", "show(ranksmallest(5,1,1,1,9))"},
        {"SHOW INDEX(2 IN 1, 1 .. 3, 3)", "show(index1(2,1,1,3,3))"},
        {"SHOW LOOKUP('x' IN 1, 1 .. 1, 9 USING 2, 1 .. 2, 9)", "show(lookup1('x',1,1,1,9,2,1,2,9))"},
        {"CELL_COLOR(100, 50, 0)", "cell_color(100,50,0)"},
        {"SHOW COUNT 'Goal'", "show(count('Goal'))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parsed(STATS__Parse_Text::spreadsheet, c.line), c.tree);
    }
    EXPECT_EQ(parsed(STATS__Parse_Text::spreadsheet, "PUSH BUTTON DOWN"), "error Unknown command 0-4");
    EXPECT_EQ(parsed(STATS__Parse_Text::code, "CELL_COLOR(1, 2, 3)"), "error Unknown command 0-10");
}

TEST(ScriptGrammars, FaultyLinesReportOneErrorOnTheirCharacters)
{
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"FOO 1", "error Unknown command 0-3"},
        {"SHOW 1 < = 2", "error Unexpected gap 9-10"},
        {"SHOW 'abc", "error Quotes are not closed 5-9"},
        {"SHOW (1 + 2", "error Brackets are not closed 5-6"},
        {"SHOW 1 2", "error unexpected char after NUM 5-6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parsed(STATS__Parse_Text::code, c.line), c.error);
    }
}

TEST(ScriptLanguage, LinesAreCountedAsWrittenAndTheFirstFaultStopsTheScript)
{
    const STATS__Parse_Text& language = STATS__Parse_Text::shared(STATS__Parse_Text::code);
    struct Case {
        const char* script;
        int line;   // of the error; -1 for none
        int lines;  // trees when there is no error
    };
    const Case cases[] = {
        {"SHOW 1\nFOO", 1, 0},
        {"SHOW 1\n\nFOO", 2, 0},
        {"SHOW 1\r\nFOO", 2, 0},
        {"FOO\nSHOW 'a", 0, 0},
        {"// only comments\n\n   // and blanks", -1, 0},
        {"SHOW 1 // one\n$a = 2\r\nSHOW $a", -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Report report;
        const auto root = language.calculate_DATA_Script(report, u16(c.script), false);
        if (c.line < 0) {
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->num_Links(), c.lines);
            EXPECT_TRUE(report.entries.empty());
        } else {
            EXPECT_EQ(root, nullptr);
            ASSERT_EQ(report.entries.size(), 1u);
            EXPECT_EQ(report.entries[0].line, c.line);
        }
    }
}

TEST(ScriptLanguage, AMissingOrFaultyGrammarLeavesTheLanguageWithoutRules)
{
    EXPECT_EQ(STATS__Parse_Text(std::vector<std::u16string>{}).rules(), nullptr);
    EXPECT_EQ(STATS__Parse_Text(std::vector<std::u16string>{u"program = number #nosuchcommand end"}).rules(), nullptr);
    const STATS__Parse_Text none(std::vector<std::u16string>{});
    Report report;
    EXPECT_EQ(none.calculate_DATA_Script(report, u"SHOW 1", true), nullptr);
    EXPECT_TRUE(report.entries.empty());
}

TEST(ScriptTextChecker, OneCharacterChangesAreProposed)
{
    struct Case {
        const char16_t* line;
        const char16_t* hint;
        std::int32_t start;
    };
    const Case cases[] = {
        {u"SHOW DECIMAL(2 3)", u"Insert text \",\" ", 14},
        {u"SHOW 1 + + 2", u"Remove character", 7},
    };
    const STATS__Rules& rules = *STATS__Parse_Text::shared(STATS__Parse_Text::code).rules();
    // Passes long enough that a loaded machine still finishes each, so the first working change wins.
    constexpr std::chrono::seconds kUnhurriedPass{60};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.line)));
        const auto hint = KQScriptParseTextWrapper(c.line, rules).findSimpleError(kUnhurriedPass);
        ASSERT_TRUE(hint.has_value());
        EXPECT_EQ(hint->description, c.hint);
        EXPECT_EQ(hint->startIndex, c.start);
        EXPECT_EQ(hint->endIndex, c.start + 1);
    }
    // The hint takes the place of the parser's error; without one the parser's error stands.
    EXPECT_EQ(parsed(STATS__Parse_Text::code, "SHOW 1 + + 2", true), "error Remove character 7-8");
    EXPECT_EQ(parsed(STATS__Parse_Text::code, "SHOW 1 2 3 4 +", true), "error unexpected char after NUM 5-6");
    const auto appended = KQScriptParseTextWrapper(u"SHOW 1 +", rules).substituteText({u"2"}, kUnhurriedPass);
    ASSERT_TRUE(appended.has_value());
    EXPECT_EQ(appended->startIndex, 7);
    EXPECT_EQ(appended->endIndex, 8);
}

}  // namespace
