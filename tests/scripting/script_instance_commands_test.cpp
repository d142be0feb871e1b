// The instance commands of the script language over timeline snapshots: sets by label, group,
// row and time, WHERE and its conditions, set algebra, measures, and the choice of timelines.
#include "scripting/script_run.h"
#include "platform/cf/cf.h"
#include "support/environment.h"
#include "tests/analysis/scripting/script_test_support.h"

#include <gtest/gtest.h>

namespace {

// Match (front), markers 15 and 50:
//   Pass: a 10-20 {Left▶Side, 3▶Score}   b 30-40 {Right▶Side}   c 50-60 {Left▶Side twice}
//   Shot: d 15-25 {On▶Target, 7▶Score}   e 70-75 {}
// Other: Pass: f 5-6 {Left▶Side}
std::vector<std::shared_ptr<const KQScriptTimeline>> snapshots()
{
    KQScriptTimeline match;
    match.title = u"Match";
    match.end_time = 100;
    match.marker1 = 15;
    match.marker2 = 50;
    match.rows.resize(2);
    match.rows[0].name = u"Pass";
    match.rows[0].instances = {{u"a", 10, 20, {{u"Left", u"Side"}, {u"3", u"Score"}}},
                               {u"b", 30, 40, {{u"Right", u"Side"}}},
                               {u"c", 50, 60, {{u"Left", u"Side"}, {u"Left", u"Side"}}}};
    match.rows[1].name = u"Shot";
    match.rows[1].instances = {{u"d", 15, 25, {{u"On", u"Target"}, {u"7", u"Score"}}}, {u"e", 70, 75, {}}};
    KQScriptTimeline other;
    other.title = u"Other";
    other.end_time = 100;
    other.rows.resize(1);
    other.rows[0].name = u"Pass";
    other.rows[0].instances = {{u"f", 5, 6, {{u"Left", u"Side"}}}};
    return {makeScriptTimeline(std::move(match)), makeScriptTimeline(std::move(other))};
}

std::string shownOverSnapshots(const char* script, bool patterns = false)
{
    auto record = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    record->setScript_code(u16(script));
    record->setScript_regular_expression(patterns);
    record->set_values_and_copy();
    record->setCheckSimpleErrors(false);
    record->setTimelines(snapshots());
    record->executeScript();
    const auto errors = record->script_errors();
    if (!errors.empty())
        return "error " + u8(errors[0].error);
    return record->script_result() ? u8(*record->script_result()) : "(none)";
}

struct SnapshotCase {
    const char* script;
    const char* shown;
};

void expectShownOverSnapshots(std::initializer_list<SnapshotCase> cases)
{
    for (const SnapshotCase& c : cases)
        EXPECT_EQ(shownOverSnapshots(c.script), c.shown) << c.script;
}

}  // namespace

TEST(ScriptInstanceCommands, SetsOfLabelsAndGroupsOfTheFrontTimeline)
{
    expectShownOverSnapshots({
        {"SHOW COUNT INSTANCES", "5"},
        {"SHOW COUNT 'Left'", "2"},
        {"SHOW COUNT LABEL 'Left'", "3"},
        {"SHOW COUNT LABELS", "7"},
        {"SHOW COUNT ('Side'.'Left')", "2"},
        {"SHOW COUNT ('Side':'Left')", "3"},
        {"SHOW COUNT ('Score'.'')", "2"},
        {"SHOW COUNT ('Target'.'Left')", "0"},
        {"SHOW COUNT ('Left' = 2)", "1"},
        {"SHOW COUNT ('Left' < 2)", "1"},
        {"SHOW COUNT ('Left' = 0)", "0"},
        {"SHOW COUNT ('Nothing')", "0"},
        {"SHOW START 'Nothing'", "-1"},
        {"SHOW COUNT (LABEL 'Left' IN INSTANCES WHERE START TIME > 20)", "2"},
        {"SHOW NUMBER COUNT ( INSTANCES , 'Score' )", "2"},
    });
}

TEST(ScriptInstanceCommands, WhereConditionsFilterTheirOperand)
{
    expectShownOverSnapshots({
        {"SHOW COUNT (INSTANCES WHERE ROW = 2)", "2"},
        {"SHOW COUNT (INSTANCES WHERE ROW = 2.9)", "2"},
        {"SHOW COUNT (INSTANCES WHERE ROW = 'Shot')", "2"},
        {"SHOW COUNT (INSTANCES WHERE ROW != 'Shot')", "3"},
        {"SHOW COUNT (INSTANCES WHERE START TIME > 20)", "3"},
        {"SHOW COUNT (INSTANCES WHERE END TIME <= 25)", "2"},
        {"SHOW COUNT (INSTANCES WHERE TIME < 10)", "1"},
        {"SHOW COUNT (INSTANCES WHERE RANGE = 20)", "2"},
        {"SHOW COUNT (INSTANCES WHERE RANGE < 20)", "1"},
        {"SHOW COUNT (INSTANCES WHERE RANGE > 50)", "2"},
        {"SHOW COUNT (INSTANCES WHERE GROUP = 'Score')", "2"},
        {"SHOW COUNT (INSTANCES WHERE GROUP = 'Left')", "0"},
        {"SHOW COUNT (INSTANCES WHERE GROUP != 'Side')", "2"},
        {"SHOW COUNT (INSTANCES WHERE LABEL_IN_GROUP 'Score' > 5)", "1"},
        {"SHOW COUNT ('Left' WHERE START TIME >= 50)", "1"},
        {"SHOW COUNT (INSTANCES WHERE START TIME > 12 AND ROW = 1)", "2"},
        {"SHOW COUNT (INSTANCES WHERE ROW = 1 OR TIME < 10)", "4"},
        {"SHOW COUNT ('Nothing' WHERE ROW = 1)", "0"},
    });
}

TEST(ScriptInstanceCommands, SetAlgebraAndMeasures)
{
    expectShownOverSnapshots({
        {"SHOW COUNT ('Left' AND 'Right')", "0"},
        {"SHOW COUNT ('Left' OR 'Right')", "3"},
        {"SHOW COUNT (LABEL 'Left' OR LABEL 'Left')", "3"},
        {"SHOW COUNT (LABEL 'Left' AND 'Left')", "3"},
        {"SHOW COUNT (NOT 'Left')", "3"},
        {"SHOW COUNT OVERLAP('Left', 'On')", "2"},
        {"SHOW COUNT UNIQUE('Left', 'On')", "1"},
        {"SHOW overlap_length INSTANCES", "5"},
        {"SHOW LENGTH 'Left'", "20"},
        {"SHOW START 'Right'", "30"},
        {"SHOW END INSTANCES", "75"},
        {"SHOW INDEX OF 'Right' IN INSTANCES", "3"},
        {"SHOW INDEX OF 'Nothing' IN INSTANCES", "0"},
        {"SHOW COUNT (INSTANCES LIMIT 1, 2)", "2"},
        {"SHOW START (INSTANCES LIMIT 1, 2)", "15"},
        {"SHOW START (INSTANCES LIMIT -2, -1)", "50"},
        {"SHOW COUNT (INSTANCES LIMIT 0)", "0"},
        {"SHOW START INSTANCE[0]", "10"},
        {"SHOW START INSTANCE[1]", "10"},
        {"SHOW START INSTANCE[-1]", "70"},
        {"SHOW COUNT INSTANCE[9]", "0"},
        {"SHOW COUNT INSTANCES2", "3"},
    });
}

TEST(ScriptInstanceCommands, StatementsChooseTheirTimelines)
{
    expectShownOverSnapshots({
        {"SHOW COUNT ('Left' FROM ALL TIMELINES)", "3"},
        {"SHOW COUNT ('Left' FROM 'Other')", "1"},
        {"SHOW COUNT ('Left' FROM 'Match', 'Other')", "3"},
        {"SHOW COUNT ('Left' FROM 'Nope')", "error Unable to find timeline"},
        {"SHOW 'Other' open", "1"},
        {"SHOW 'Nope' open", "0"},
        {"SHOW 'Nope' not open", "1"},
        {"SHOW ROW_NAME(2)", "Shot"},
        {"SHOW ROW_NAME(0)", ""},
        {"SHOW ROW_NAME(3)", ""},
        {"SHOW ROW_NAME(1) FROM 'Other'", "Pass"},
    });
    EXPECT_EQ(shownOverSnapshots("$n = COUNT ('Left' FROM 'Other')\nSHOW $n + COUNT 'Left'"), "3")
        << "the next statement works on the front timeline again";
}

TEST(ScriptInstanceCommands, OccurrencesOfOneInstanceCountInSetAlgebra)
{
    const auto timelines = snapshots();
    auto run = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    run->setTimelines(timelines);
    const KQScriptTimeline& match = *timelines[0];
    const Instance_info a{&match.rows[0].instances[0], &match.rows[0], &match};
    const Instance_info b{&match.rows[0].instances[1], &match.rows[0], &match};
    const std::int32_t twice = run->new_flag();
    const std::int32_t thrice = run->new_flag();
    for (int k = 0; k < 2; ++k)
        run->add_instance(a, twice, true);
    for (int k = 0; k < 3; ++k)
        run->add_instance(a, thrice, true);
    EXPECT_EQ(run->flag_count(run->flag_or_flag(twice, thrice)), 3);
    EXPECT_EQ(run->flag_count(run->flag_and_flag(twice, thrice)), 3);
    const std::int32_t other = run->new_flag();
    run->add_instance(b, other, false);
    EXPECT_EQ(run->flag_count(run->flag_and_flag(twice, other)), 0);
    EXPECT_EQ(run->flag_count(run->flag_limit_offset_size(twice, 0, 1)), 2) << "repeats share a position";
    EXPECT_EQ(run->flag_count(run->flag_row_row_index_logic_operation(twice, 1, 7)), 0);
}

TEST(ScriptInstanceCommands, OverlapLengthCountsTimeCoveredTwice)
{
    struct Case {
        std::vector<std::pair<double, double>> spans;
        double length;
    };
    for (const Case& c : std::vector<Case>{{{{0, 10}, {1, 8}, {2, 3}}, 7}, {{{0, 10}, {1, 2}, {3, 4}}, 2}, {{{0, 10}}, 0},
                                           {{{0, 10}, {10, 20}}, 0}}) {
        KQScriptTimeline timeline;
        timeline.end_time = 100;
        timeline.rows.resize(1);
        for (const auto& [start, end] : c.spans)
            timeline.rows[0].instances.push_back({u"", start, end, {}});
        const auto snapshot = makeScriptTimeline(std::move(timeline));
        auto run = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
        run->setTimelines({snapshot});
        EXPECT_EQ(run->flag_overlap_length(run->flag_instances()), c.length) << c.spans.size();
    }
}

TEST(ScriptInstanceCommands, NamesAreMatchedAsWholeExpressionsWhenTheScriptAsksForIt)
{
    struct Case {
        const char* script;
        const char* shown;
    };
    for (const Case& c : {Case{"SHOW COUNT 'L.*'", "2"}, Case{"SHOW COUNT 'eft'", "0"},
                          Case{"SHOW COUNT (INSTANCES WHERE GROUP = 'S.*')", "4"},
                          Case{"SHOW COUNT (INSTANCES WHERE ROW = 'Sh.*')", "2"},
                          Case{"SHOW COUNT ('S.*'.'R.*|L.*')", "3"},
                          Case{"SHOW COUNT (INSTANCES WHERE LABEL_IN_GROUP 'Sc.*' > 5)", "1"},
                          Case{"SHOW COUNT '(L)\\1eft'", "0"}, Case{"SHOW COUNT '(('", "0"}})
        EXPECT_EQ(shownOverSnapshots(c.script, true), c.shown) << c.script;
    EXPECT_EQ(shownOverSnapshots("SHOW COUNT 'L.*'"), "0") << "without the switch a name is plain text";
}

// The set of every instance: read from the snapshot while the instances all lie on the timeline,
// copied when one lies outside it (and left out unless the preference says otherwise), and never
// changed by an operation on a set made from it.
TEST(ScriptInstanceCommands, EveryInstanceLeavesOutThoseOffTheTimelineUnlessAskedAndStaysWhole)
{
    struct Case {
        const char* script;
        double lastEnd;
        bool belowZero;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"SHOW COUNT INSTANCES", 60, false, "3"},
        {"SHOW COUNT INSTANCES", 120, false, "2"},
        {"SHOW COUNT INSTANCES", 120, true, "3"},
        {"SHOW COUNT (INSTANCES WHERE START TIME > 15)", 120, false, "1"},
        {"SHOW COUNT (INSTANCES WHERE START TIME > 15) + COUNT INSTANCES", 60, false, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        KQScriptTimeline match;
        match.title = u"Match";
        match.end_time = 100;
        match.rows.resize(1);
        match.rows[0].name = u"Pass";
        match.rows[0].instances = {{u"a", 10, 20, {}}, {u"b", 30, 40, {}}, {u"c", 50, c.lastEnd, {}}};
        auto record = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
        record->setScript_code(u16(c.script));
        record->set_values_and_copy();
        record->setCheckSimpleErrors(false);
        record->setTimelines({makeScriptTimeline(std::move(match))});
        record->use_timeline_below_zero = c.belowZero;
        record->executeScript();
        ASSERT_TRUE(record->script_result());
        EXPECT_EQ(u8(*record->script_result()), c.shown);
    }
}
