// The interpreter over parsed scripts: values of numbers, texts and instance sets, typed argument
// checks with errors placed on the faulty argument, EXIT, and a bounded amount of work; the run
// state's instance sets keep the snapshot order and read labels by position.
#include "scripting/script_interpreter.h"
#include "scripting/script_run.h"
#include "platform/cf/cf.h"
#include "platform/cf/date.h"
#include "support/environment.h"
#include "tests/analysis/scripting/script_test_support.h"

#include <gtest/gtest.h>

namespace {

CFRef<script_data_threads_WX*> executedScript(const char* script, bool cell = false)
{
    auto record = cell ? CFRef<script_data_threads_WX*>::adopt(script_data_cell_WX::init())
                       : CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    record->setScript_code(u16(script));
    record->set_values_and_copy();
    record->setCheckSimpleErrors(false);
    record->executeScript();
    return record;
}

std::string shownOrError(const char* script)
{
    auto record = executedScript(script);
    const auto errors = record->script_errors();
    if (!errors.empty())
        return "error " + u8(errors[0].error) + " " + std::to_string(errors[0].line) + ":" +
               std::to_string(errors[0].start) + "+" + std::to_string(errors[0].length);
    return record->script_result() ? u8(*record->script_result()) : "(none)";
}

struct ShownCase {
    const char* script;
    const char* shown;   // what SHOW shows, or "error <message> <line>:<start>+<length>"
};

void expectShown(std::initializer_list<ShownCase> cases)
{
    for (const ShownCase& c : cases)
        EXPECT_EQ(shownOrError(c.script), c.shown) << c.script;
}

}  // namespace

TEST(ScriptInterpreter, ValuesAndErrorsOfTheCoreCommands)
{
    expectShown({
        {"SHOW DECIMAL(3.14159, 2)", "3.14"},
        {"SHOW DECIMAL(2.675, 2)", "2.67"},
        {"SHOW DECIMAL(2.5, 2)", "2.5"},
        {"SHOW DECIMAL(1.55, 999)", "1.55"},
        {"SHOW NUMBER('  12  ')", "12"},
        {"SHOW NUMBER('')", "0"},
        {"SHOW STRING(5)", "5"},
        {"SHOW STRING(0.1)", "0.1"},
        {"SHOW STRING(1234567)", "1234567"},
        {"SHOW 'Goal'", "Goal"},
        {"SHOW 1\nEXIT\nSHOW 2", "1"},
        {"DECIMAL(1, 2)", "(none)"},
        {"SHOW DECIMAL(-1.5, 0)", "-2"},
        {"SHOW 1 + 2", "3"},
        {"SHOW 'a' + 2", "a2"},
        {"SHOW '' + 2", "2"},
        {"SHOW 7 / 0", "0"},
        {"SHOW 2 ^ 10", "1024"},
        {"$a = 4\nSHOW $A * 2", "8"},
        {"SHOW $nothing", "error Variable is undefined 1:5+8"},
        {"SHOW 'a' - 1", "error Parameter must be a number 1:5+3"},
        {"SHOW 1 - 'a'", "error Parameter must be a number 1:9+3"},
        // Errors lie on the argument at fault, or on the whole command.
        {"SHOW NUMBER('12abc')", "error Unable to convert string to a number 1:12+7"},
        {"SHOW DECIMAL(2, 'a')", "error Parameter must be a number 1:16+3"},
        {"SHOW 1\nSHOW NUMBER(1, 2)", "error Parameter must be an instance 2:12+1"},
        // A button that no code window holds.
        {"SHOW CODE 'x'", "error Unknown code button reference 1:10+3"},
    });
}

TEST(ScriptInterpreter, LogicArithmeticAndTimeCommands)
{
    expectShown({
        // Conditionals evaluate only the branch taken; a condition must be a number.
        {"SHOW IF(2 > 1, 'yes')", "yes"},
        {"SHOW IF(0, 'yes')", "0"},
        {"SHOW IF(0, 'a' - 1)", "0"},
        {"IF(0, $x = 1)\nSHOW $x", "error Variable is undefined 2:5+2"},
        {"IF(1, $x = 7)\nSHOW $x", "7"},
        {"SHOW IF(1 = 2, 'a', 'b')", "b"},
        {"SHOW IF(1, 5, 'a' - 1)", "5"},
        {"SHOW IF('x', 1)", "error Condition should be an expression. eg. 5<8 1:8+3"},
        {"SHOW IF(1, 'a' - 1, 2)", "error Parameter must be a number 1:11+3"},
        // Comparisons: numbers, empty text as 0, base texts case-sensitively. A quoted text on the
        // left is a label of instances, so texts come in variables.
        {"$e = ''\nSHOW $e = 0", "1"},
        {"$e = ''\nSHOW $e < 'a'", "1"},
        {"SHOW 5 = '5'", "error You cannot compare strings to numbers 1:5+7"},
        {"$t = 'abc'\nSHOW $t < 'abd'", "1"},
        {"$t = 'a'\nSHOW $t = 'A'", "0"},
        {"$t = 'b'\nSHOW $t >= 'a'", "1"},
        {"$t = 'b'\nSHOW $t <= 'a'", "0"},
        {"$t = 'b'\nSHOW $t != 'b'", "0"},
        {"SHOW 3 != 3", "0"},
        {"SHOW 3 > 2", "1"},
        {"SHOW 2 <= 2", "1"},
        {"$n = 0 ^ -1 - 0 ^ -1\nSHOW ($n = $n) + ($n < 1) + ($n >= 1) + ($n > 1)", "0"},
        {"$n = 0 ^ -1 - 0 ^ -1\nSHOW $n != $n", "1"},
        // Logic gives 1 or 0.
        {"SHOW 2 and 0", "0"},
        {"SHOW 0 or 3", "1"},
        {"SHOW not 0", "1"},
        {"SHOW not 7", "0"},
        {"SHOW 1 < 2 and 3 < 4", "1"},
        {"SHOW 'a' or 1", "error Parameter must be a number 1:5+3"},
        // Arithmetic and rounding.
        {"SHOW 7 / 0", "0"},
        {"SHOW 'x' + 5", "x5"},
        {"SHOW 2.5 + ''", "2.5"},
        {"SHOW ABS(-3.5)", "3.5"},
        {"SHOW ABS('')", "0"},
        {"SHOW ABS('a')", "error Parameter must be a number 1:9+3"},
        {"SHOW ROUND(1234.5678, 2)", "1234.57"},
        {"SHOW ROUND(1234.5678, -2)", "1200"},
        {"SHOW ROUND(2.5, 0)", "3"},
        {"SHOW ROUND(-2.5, 0)", "-2"},
        {"SHOW FLOOR(1.99, 0.4)", "1"},
        {"SHOW FLOOR(0.29, 2)", "0.29"},
        {"SHOW CEILING(0.07, 2)", "0.07"},
        {"SHOW CEILING(1.01, 0)", "2"},
        {"SHOW ROUND(5, 1000)", "5"},
        // Time.
        {"SHOW TIMER(3725.5, 0)", "1:02:05"},
        {"SHOW TIMER(3725.5, 1)", "1:02:05.5"},
        {"SHOW TIMER2(3725.5, 0)", "62:05"},
        {"SHOW TIMER(59.96, 1)", "0:00:60.0"},
        {"SHOW TIMER2(65.25, 2)", "1:05.25"},
        {"SHOW TIMER(1, 1000000)", "0:00:01.000000000000000"},
        {"SHOW TIMER2(1, 'HH')", "error Parameter must be a number 1:15+4"},
        {"SHOW 1:02:05", "3725"},
        {"SHOW 90 SECONDS", "90"},
        {"SHOW 2 MINUTES", "120"},
        {"SHOW 1:00:00 + 3 MINUTES", "3780"},
    });
}

TEST(ScriptInterpreter, TimerWritesAMomentOfTodayByADateFormat)
{
    testsupport::ScopedFakeClock clock;
    const CFAbsoluteTime midnight = CFAbsoluteTimeStartOfLocalDay(CFAbsoluteTimeGetCurrent());
    EXPECT_EQ(shownOrError("SHOW TIMER(3725, 'HH:mm:ss')"), "01:02:05");
    EXPECT_EQ(shownOrError("SHOW TIMER(0, 'yyyy')"), u8(CFDateFormatLocal(midnight, u"yyyy")));
    EXPECT_EQ(shownOrError("SHOW TIMER(0, '')"), "");
}

TEST(ScriptInterpreter, TheErrorCarriesTheUsageOfItsCommand)
{
    auto button = executedScript("SHOW NUMBER(1, 2)");
    EXPECT_FALSE(button->script_errors().empty());
    EXPECT_EQ(button->script_errors()[0].usage, u"USAGE: NUMBER ( [instances or string] , [optional string], [optional number] )");
}

TEST(ScriptInterpreter, TheWorkOfARunIsBounded)
{
    auto record = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    auto tree = STATS__Parse_Text::shared(STATS__Parse_Text::code).calculate_DATA_Script(*record, u"SHOW 1\nSHOW 2", false);
    ASSERT_TRUE(tree);
    STATS__Variables variables = STATS__Variables::forButton({}, {});
    record->evaluations = kScriptMaxEvaluations - 3;
    EXPECT_FALSE(KQScriptParserWrapper(*tree, variables, *record).parseScript());
    ASSERT_TRUE(record->script_error_thread());
    EXPECT_EQ(u8(record->script_error_thread()->error), "The script does too much work");
    EXPECT_EQ(record->script_error_thread()->line, 2);
}

TEST(ScriptInterpreter, TextsThatDoubleStopAtTheirBound)
{
    std::string script = "$a = 'xxxxxxxx'";
    for (int i = 0; i < 20; ++i)
        script += "\n$a = $a + $a";
    EXPECT_EQ(shownOrError(script.c_str()), "error The text is too long 19:0+12");
}

namespace {

KQScriptTimeline runStateTimeline()
{
    KQScriptTimeline timeline;
    timeline.title = u"Match";
    timeline.end_time = 100;
    timeline.rows.resize(2);
    timeline.rows[0].name = u"Pass";
    timeline.rows[0].instances = {{u"a", 10, 20, {{u"Left", u"Side"}, {u"3", u"Score"}}},
                                  {u"b", -2, 1, {{u"Right", u"Side"}}},
                                  {u"c", 5, 8, {{u"", u"Score"}, {u"4 goals"}}}};
    timeline.rows[1].name = u"Shot";
    timeline.rows[1].instances = {{u"d", 10, 20, {{u"7", u"Score", u"Extra"}, {u"On", u"Target"}}},
                                  {u"e", 90, 120, {}}};
    return timeline;
}

Instance_info runStateInfo(const KQScriptTimeline& timeline, std::size_t row, std::size_t instance)
{
    return {&timeline.rows[row].instances[instance], &timeline.rows[row], &timeline};
}

}  // namespace

TEST(ScriptRunState, SetsKeepTheSnapshotOrderAndReadLabelsByPosition)
{
    auto timeline = std::make_shared<const KQScriptTimeline>(runStateTimeline());
    auto run = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    run->setTimelines({timeline});
    const std::int32_t set = run->new_flag();
    EXPECT_EQ(set, 2);
    for (const auto& [row, instance] : std::vector<std::pair<int, int>>{{1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 1}})
        run->add_instance(runStateInfo(*timeline, row, instance), set, false);
    const auto* instances = run->instances_for_flag(set);
    ASSERT_TRUE(instances);
    std::string order;
    for (const Instance_info& info : *instances)
        order += u8(info.instance->unique_id);
    EXPECT_EQ(order, "cad") << "outside the timeline left out; equal times by row";

    run->add_instance(runStateInfo(*timeline, 0, 0), set, false);
    EXPECT_EQ(run->count_flag(set, runStateInfo(*timeline, 0, 0)), 1);
    run->add_instance(runStateInfo(*timeline, 0, 0), set, true);
    EXPECT_EQ(run->count_flag(set, runStateInfo(*timeline, 0, 0)), 2);

    const std::int32_t all = run->new_flag();
    run->use_timeline_below_zero = true;
    run->add_instance(runStateInfo(*timeline, 0, 1), all, false);
    run->add_instance(runStateInfo(*timeline, 1, 1), all, false);
    EXPECT_EQ(run->instances_for_flag(all)->size(), 2u);

    const std::u16string score = u"Score";
    const std::u16string side = u"Side";
    EXPECT_EQ(run->countNumbersFrom(set, nullptr), 4) << "empty text counts as 0, '4 goals' does not count";
    EXPECT_EQ(run->getNumberFrom(set, &score, -1), 7);
    EXPECT_EQ(run->getNumberFrom(set, &score, 1), 0);
    EXPECT_EQ(run->getNumberFrom(set, &score, 9), 0);
    EXPECT_EQ(u8(run->getLabelFrom(set, &side, -1)), "Left");
    EXPECT_EQ(u8(run->getLabelFrom(set, &side, 0)), "");
    EXPECT_EQ(run->lablesByInfoNumber(set, &score), (std::vector<std::u16string>{u"", u"3", u"3"}))
        << "a path with two groups is not taken";
    EXPECT_EQ(run->countNumbersFrom(99, nullptr), 0);
}

TEST(ScriptRunState, ResultsOfAnExecutionBecomeTheRecordsShownResults)
{
    auto record = executedScript("SHOW STRING(2.5)");
    EXPECT_EQ(u8(*record->script_result()), "2.5");
    EXPECT_EQ(*record->result_number(), 2.5);
    EXPECT_TRUE(record->script_doneFlag());
    EXPECT_TRUE(record->script_errors().empty());

    record->setScript_code(CFSTR("SHOW 'edited'"));
    record->set_values_and_copy();
    record->executeScript();
    EXPECT_EQ(u8(*record->script_result()), "edited") << "an edit drops the kept parse";

    auto cell = executedScript("SHOW 'x'\nSHOW DECIMAL(1, 'a')", true);
    EXPECT_EQ(u8(*cell->script_result()), "x") << "an error keeps what SHOW stored before it";
    EXPECT_EQ(cell->script_errors().size(), 1u);
}
