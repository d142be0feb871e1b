// Scripts read snapshots of the open timeline windows: a run copies each timeline on the main
// thread, and a button's script counts its instances on a worker.
#include "model/services.h"
#include "scripting/script_manager.h"
#include "scripting/script_timeline_snapshot.h"
#include "model/capture/recorder_state.h"
#include "model/timeline/dictionary_values.h"
#include "model/timeline/timeline_change.h"
#include "scripting/timeline_structure.h"
#include "ui/preferences/preference_store.h"
#include "codewindow/code_button.h"
#include "platform/appkit/services/notification_center.h"
#include "tests/analysis/matrix_fixture.h"

#include <functional>
#include <thread>

using namespace matrixtest;

namespace {

class ScriptSnapshots : public MatrixTest {
protected:
    ScriptSnapshots()
    {
        buildFixture();
        timeline.set_c_FAKE_Source_Movie_DURATION_secs(100);
        std::ignore = SetWindowTitleWithCFString(window_->windowRef_(), CFSTR("Season/Game"));
    }
};

std::string u8(const std::u16string& text)
{
    const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
    return CFStringToUTF8(string.get());
}

}  // namespace

TEST_F(ScriptSnapshots, TheSnapshotCopiesRowsLiveInstancesAndLabelLists)
{
    const auto snapshots = scriptTimelinesOfOpenWindows();
    ASSERT_EQ(snapshots.size(), 1u);
    const KQScriptTimeline& copy = *snapshots[0];
    EXPECT_EQ(u8(copy.title), "Game");
    EXPECT_EQ(copy.end_time, 100);
    ASSERT_EQ(copy.rows.size(), 3u);
    EXPECT_EQ(u8(copy.rows[1].name), "Defence");
    EXPECT_EQ(copy.rows[1].instances.size(), 2u) << "the deleted instance is left out";
    EXPECT_FALSE(copy.rows[0].instances[0].unique_id.empty()) << "instances are given ids";
    ASSERT_EQ(copy.rows[0].instances[0].labels.size(), 2u);
    EXPECT_EQ(u8(copy.rows[0].instances[0].labels[0][1]), "Outcome");
    EXPECT_EQ(copy.allInstances.size(), 8u);
    std::string paths;
    for (const Label_list& list : copy.labels)
        paths += u8(list.label[0]) + (list.label.size() > 1 ? "." + u8(list.label[1]) : "") + "x" +
                 std::to_string(list.instance_infos.size()) + " ";
    EXPECT_EQ(paths, "Goal.Outcomex4 Goal.Penaltyx1 Miss.Outcomex1 Shotx4 ");
}

TEST_F(ScriptSnapshots, AButtonScriptCountsTheInstancesOfTheFrontTimeline)
{
    script_controller_WX& manager = script_controller_WX::sharedManager();
    ASSERT_TRUE(testsupport::runUntil([&] { return !manager.is_executing(); }));
    manager.setTimelineSource(scriptTimelinesOfOpenWindows);
    auto* scriptWindow = new NSWindow(300, 200);
    auto counting = CFRef<CWButton*>::adopt(CWButton::init());
    counting->p_scriptData()->setScript_code(CFSTR("SHOW COUNT (\"Goal\" WHERE ROW = \"Attack\") + COUNT LABEL \"Shot\""));
    counting->p_scriptData()->setContaining_window(scriptWindow->windowRef_());
    int finished = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        scriptDidFinishNoticeName(), &manager, [&](const NSNotification&) { ++finished; });

    manager.execute_scripts();
    ASSERT_TRUE(testsupport::runUntil([&] { return finished > 0 && !manager.is_executing(); }));
    ASSERT_TRUE(counting->p_scriptData()->script_errors().empty());
    ASSERT_TRUE(counting->p_scriptData()->script_result());
    EXPECT_EQ(counting->p_scriptData()->result_number(), 3.0 + 4.0);

    // A change of the timeline reaches the next run.
    timeline.set_suppress_change_notices(1);
    add(1, 70, 80, {S, GO});
    timeline.set_suppress_change_notices(0);
    manager.execute_scripts();
    ASSERT_TRUE(testsupport::runUntil([&] { return finished > 1 && !manager.is_executing(); }));
    EXPECT_EQ(counting->p_scriptData()->result_number(), 4.0 + 5.0);

    NSNotificationCenter::defaultCenter()->removeObserver(token);
    manager.setTimelineSource({});
    scriptWindow->close();
}

// Runs are given the snapshots kept from the run before unless the timeline changed since: an edit
// is seen by the next run whether it was announced or not, and only an unchanged timeline gives
// the very snapshot of the last run.
TEST_F(ScriptSnapshots, EachRunSeesTheEditsSinceTheLastAnnouncedOrNot)
{
    script_controller_WX& manager = script_controller_WX::sharedManager();
    ASSERT_TRUE(testsupport::runUntil([&] { return !manager.is_executing(); }));
    manager.setTimelineSource(scriptTimelinesOfOpenWindows);
    auto* scriptWindow = new NSWindow(300, 200);
    auto counting = CFRef<CWButton*>::adopt(CWButton::init());
    counting->p_scriptData()->setContaining_window(scriptWindow->windowRef_());
    int finished = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        scriptDidFinishNoticeName(), &manager, [&](const NSNotification&) { ++finished; });
    const auto run = [&] {
        const int expected = finished + 1;
        manager.execute_scripts();
        EXPECT_TRUE(testsupport::runUntil([&] { return finished >= expected && !manager.is_executing(); }));
        EXPECT_TRUE(counting->p_scriptData()->script_errors().empty());
        return counting->p_scriptData()->result_number();
    };
    const struct {
        const char* edit;
        const char* script;
        double before;
        double after;
        UInt32 kind;   // the change announced, of the row edited
        SInt32 row;
        std::function<void(Time_Line__&)> apply;
    } cases[] = {
        {"an instance added", "SHOW COUNT INSTANCES", 8, 9, kTimelineChangeInstances, 2,
         [](Time_Line__& line) { line.Add_Instance(2, 70, 80, 0, 0); }},
        {"an instance moved", "SHOW COUNT (INSTANCES WHERE START TIME > 45)", 1, 2, kTimelineChangeInstances, 1,
         [](Time_Line__& line) { line.Set_Instance_Times(1, 1, 70, 80, 0); }},
        {"a row renamed", "SHOW COUNT (INSTANCES WHERE ROW = \"Defence\")", 2, 3, kTimelineChangeRowName, 3,
         [](Time_Line__& line) { line.Set_Row_Name_cf(3, CFSTR("Defence"), 1); }},
    };
    for (const bool announced : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.edit << (announced ? ", announced" : ", unannounced"));
            timeline.set_suppress_change_notices(1);
            for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
                timeline.Instance__Delete_All_Instances_from_memory_in_Row(row);
            buildFixture();
            counting->p_scriptData()->setScript_code(text(c.script).get());
            EXPECT_EQ(run(), c.before);
            const auto kept = scriptTimelinesOfOpenWindows();
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(scriptTimelinesOfOpenWindows()[0], kept[0]) << "nothing changed since the run";

            timeline.set_suppress_change_notices(1);
            c.apply(timeline);
            timeline.set_suppress_change_notices(0);
            if (announced)
                timeline.Note_Change(c.kind, c.row);
            EXPECT_EQ(run(), c.after);
        }
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    manager.setTimelineSource({});
    scriptWindow->close();
}

// The run preparation reads the preference of the pane "Scripts" before every run.
TEST_F(ScriptSnapshots, InstancesOutsideTheTimelineCountOnlyWhenThePreferenceSaysSo)
{
    script_controller_WX& manager = script_controller_WX::sharedManager();
    ASSERT_TRUE(testsupport::runUntil([&] { return !manager.is_executing(); }));
    timeline.set_suppress_change_notices(1);
    add(2, 95, 120, {S});
    timeline.set_suppress_change_notices(0);
    manager.setTimelineSource(scriptTimelinesOfOpenWindows);
    auto* scriptWindow = new NSWindow(300, 200);
    auto counting = CFRef<CWButton*>::adopt(CWButton::init());
    counting->p_scriptData()->setScript_code(CFSTR("SHOW COUNT INSTANCES"));
    counting->p_scriptData()->setContaining_window(scriptWindow->windowRef_());
    int finished = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        scriptDidFinishNoticeName(), &manager, [&](const NSNotification&) { ++finished; });
    for (bool use : {false, true}) {
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Scripts"), CFSTR("use_timeline_below_zero"), use);
        manager.execute_scripts();
        const int expected = finished + 1;
        ASSERT_TRUE(testsupport::runUntil([&] { return finished >= expected && !manager.is_executing(); }));
        EXPECT_EQ(counting->p_scriptData()->result_number(), use ? 9.0 : 8.0) << use;
    }
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Scripts"), CFSTR("use_timeline_below_zero"), false);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    manager.setTimelineSource({});
    scriptWindow->close();
}

// Instance ids are copied as the text they spell: ASCII as it stands, UTF-8 decoded, other bytes
// read as Mac Roman.
TEST_F(ScriptSnapshots, InstanceIdsAreCopiedAsTheirText)
{
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"20261215-230000-1", "20261215-230000-1"},
        {"caf\xC3\xA9-7", "caf\xC3\xA9-7"},
        {"caf\x8E-7", "caf\xC3\xA9-7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Str255 id{};
        id[0] = static_cast<UInt8>(c.bytes.size());
        std::copy(c.bytes.begin(), c.bytes.end(), id + 1);
        ASSERT_EQ(timeline.Set_Instance_Unique_ID(1, 1, id), 0);
        const auto snapshots = scriptTimelinesOfOpenWindows();
        ASSERT_EQ(snapshots.size(), 1u);
        EXPECT_EQ(u8(snapshots[0]->rows[0].instances[0].unique_id), c.text);
    }
}

// The structure scripts read: rows with their colours, instances not deleted, visible label paths.
TEST_F(ScriptSnapshots, TheTimelineStructureHoldsRowsInstancesAndVisibleLabels)
{
    timeline.set_c_instance_marker_a_secs(30);
    timeline.set_c_instance_marker_b_secs(12);
    timeline.Set_Row_Colour_v2(2, RGBColor{65535, 0, 32768});
    timeline.set_suppress_change_notices(1);
    add(3, 35999990, 35999999, {S});
    add(3, 20, 30, {S, MO});
    timeline.set_suppress_change_notices(0);
    timeline.Get_XLabel_class_Ptr_AbsPos(3, 3, 1)->visible = 0;

    CFRef<CFStringRef> name;
    ASSERT_EQ(get_Timeline(name), &timeline);
    EXPECT_EQ(utf8(name.get()), "Game");
    const auto structure = NSDictionary_WX::from_timeline(nullptr);
    ASSERT_TRUE(structure);
    EXPECT_EQ(utf8(timeline::stringValue(structure.get(), CFSTR("title"))), "Game");
    EXPECT_EQ(timeline::realValue(structure.get(), CFSTR("marker1")), 12) << "the earlier marker first";
    EXPECT_EQ(timeline::realValue(structure.get(), CFSTR("marker2")), 30);
    EXPECT_EQ(timeline::integerValue(structure.get(), CFSTR("unique_id")), timeline.window_unique_number());
    EXPECT_EQ(timeline::realValue(structure.get(), CFSTR("end_time")), 100);
    CFArrayRef rows = timeline::arrayValue(structure.get(), CFSTR("rows"));
    ASSERT_EQ(CFArrayGetCount(rows), 3);
    CFDictionaryRef defence = timeline::dictionaryAt(rows, 1);
    EXPECT_EQ(utf8(timeline::stringValue(defence, CFSTR("name"))), "Defence");
    CFDictionaryRef colour = timeline::dictionaryValue(defence, CFSTR("color"));
    EXPECT_FLOAT_EQ(timeline::realValue(colour, CFSTR("red")), 1.0f);
    EXPECT_FLOAT_EQ(timeline::realValue(colour, CFSTR("green")), 0.0f);
    EXPECT_FLOAT_EQ(timeline::realValue(colour, CFSTR("blue")), static_cast<float>(32768 / 65535.0));
    EXPECT_EQ(CFArrayGetCount(timeline::arrayValue(defence, CFSTR("instances"))), 2) << "the deleted instance is left out";

    CFArrayRef third = timeline::arrayValue(timeline::dictionaryAt(rows, 2), CFSTR("instances"));
    ASSERT_EQ(CFArrayGetCount(third), 3) << "an instance ending at 35,999,999 s is kept";
    EXPECT_EQ(timeline::realValue(timeline::dictionaryAt(third, 1), CFSTR("end_time")), 35999999);
    CFArrayRef labels = timeline::arrayValue(timeline::dictionaryAt(third, 2), CFSTR("labels"));
    ASSERT_EQ(CFArrayGetCount(labels), 1) << "the hidden label is left out";
    const auto miss = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(labels, 0));
    EXPECT_EQ(utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(miss, 0))), "Miss");
    EXPECT_FALSE(utf8(timeline::stringValue(timeline::dictionaryAt(third, 2), CFSTR("unique_id"))).empty());
    EXPECT_EQ(CFArrayGetCount(timeline::arrayValue(timeline::dictionaryAt(timeline::arrayValue(
                  timeline::dictionaryAt(rows, 0), CFSTR("instances")), 2), CFSTR("labels"))), 0);
}

// The snapshot of an open window, copied from its rows, is the one its structure gives: the same
// rows, instances left in, ids and visible label paths.
TEST_F(ScriptSnapshots, TheSnapshotOfAWindowIsThatOfItsStructure)
{
    timeline.Get_XLabel_class_Ptr_AbsPos(1, 1, 2)->visible = 0;
    const auto rowsOf = [](const KQScriptTimeline& copy) {
        std::string text;
        for (const KQScriptRow& row : copy.rows) {
            text += u8(row.name) + " " + u8(row.unique_id) + ":";
            for (const KQScriptInstance& instance : row.instances) {
                text += " " + u8(instance.unique_id) + "@" + std::to_string(instance.start_time) + "-" +
                        std::to_string(instance.end_time);
                for (const std::vector<std::u16string>& path : instance.labels)
                    for (const std::u16string& item : path)
                        text += "/" + u8(item);
            }
            text += "\n";
        }
        return text;
    };
    const auto snapshots = scriptTimelinesOfOpenWindows();
    ASSERT_EQ(snapshots.size(), 1u);
    const auto structure = NSDictionary_WX::from_timeline(nullptr);
    ASSERT_TRUE(structure);
    EXPECT_EQ(rowsOf(*snapshots[0]), rowsOf(*scriptTimelineOfStructure(structure.get())));
    EXPECT_EQ(snapshots[0]->rows[0].instances[0].labels.size(), 1u) << "the hidden label is left out";
}

TEST_F(ScriptSnapshots, TheStructureIsFoundByWindowNameOnTheMainThreadOnly)
{
    EXPECT_TRUE(NSDictionary_WX::from_timeline(CFSTR("Game")));
    EXPECT_FALSE(NSDictionary_WX::from_timeline(CFSTR("Season/Game"))) << "the name is the last path component";
    EXPECT_FALSE(NSDictionary_WX::from_timeline(CFSTR("game")));
    EXPECT_FALSE(NSDictionary_WX::from_timeline_structure(nullptr, CFSTR("Game")));
    const auto untitled = NSDictionary_WX::from_timeline_structure(&timeline, nullptr);
    ASSERT_TRUE(untitled);
    EXPECT_EQ(utf8(timeline::stringValue(untitled.get(), CFSTR("title"))), "");
    bool made = true;
    std::thread([&] { made = static_cast<bool>(NSDictionary_WX::from_timeline_structure(&timeline, CFSTR("Game"))); }).join();
    EXPECT_FALSE(made);

    Time_Line__ empty;
    const auto structure = NSDictionary_WX::from_timeline_structure(&empty, CFSTR("Empty"));
    ASSERT_TRUE(structure);
    EXPECT_EQ(CFArrayGetCount(timeline::arrayValue(structure.get(), CFSTR("rows"))), 0);
}

// The end is the recording time while a recorder captures into the timeline, unless the timeline
// follows a capture share; otherwise the movie's (or substitute) duration.
TEST_F(ScriptSnapshots, TheStructuresEndFollowsTheRecorderUnlessTheTimelineFollowsAShare)
{
    static const Time_Line__* recorded = nullptr;
    recorded = &timeline;
    modelServices().timelineRecordingTime = [](const Time_Line__* line) { return line == recorded ? 42.5 : -1.0; };
    const struct {
        SInt32 follows_share;
        bool recording;
        double end;
    } cases[] = {{0, true, 42.5}, {1, true, 100}, {0, false, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.follows_share << c.recording);
        timeline.set_follows_share_file(c.follows_share);
        recorded = c.recording ? &timeline : nullptr;
        const auto structure = NSDictionary_WX::from_timeline_structure(&timeline, CFSTR("Game"));
        EXPECT_EQ(timeline::realValue(structure.get(), CFSTR("end_time")), c.end);
    }
    modelServices().timelineRecordingTime = nullptr;
    timeline.set_follows_share_file(0);
}

// Of two timeline windows with the same name scripts see the front one only.
TEST_F(ScriptSnapshots, TwoWindowsOfOneNameGiveOneSnapshot)
{
    Time_Line__ other;
    auto* window = new NSWindow(NSMakeRect(120, 120, 300, 200), NSWindowStyleMaskTitled);
    WINDOW_LIST_PRV__Add_Window(window, 6, &other, 6);
    other.set_ns_window(window);
    other.set_window_ref(window->windowRef_());
    std::ignore = SetWindowTitleWithCFString(window->windowRef_(), CFSTR("Other season/Game"));
    const auto snapshots = scriptTimelinesOfOpenWindows();
    DisposeWindow(window->windowRef_());
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0]->unique_id, other.window_unique_number()) << "the newer window is in front";
}
