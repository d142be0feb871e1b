// Scripts read snapshots of the open timeline windows: a run copies each timeline on the main
// thread, and a button's script counts its instances on a worker.
#include "scripting/script_manager.h"
#include "scripting/script_timeline_snapshot.h"
#include "ui/preference_store.h"
#include "codewindow/code_button.h"
#include "platform/appkit/notification_center.h"
#include "tests/analysis/matrix_fixture.h"

using namespace matrixtest;

namespace {

class ScriptSnapshots : public MatrixTest {
protected:
    ScriptSnapshots()
    {
        buildFixture();
        timeline.c_FAKE_Source_Movie_DURATION_secs = 100;
        SetWindowTitleWithCFString(window_->windowRef_(), CFSTR("Season/Game"));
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
    timeline.suppress_change_notices = 1;
    add(1, 70, 80, {S, GO});
    timeline.suppress_change_notices = 0;
    manager.execute_scripts();
    ASSERT_TRUE(testsupport::runUntil([&] { return finished > 1 && !manager.is_executing(); }));
    EXPECT_EQ(counting->p_scriptData()->result_number(), 4.0 + 5.0);

    NSNotificationCenter::defaultCenter()->removeObserver(token);
    manager.setTimelineSource({});
    scriptWindow->close();
}

// The run preparation reads the preference of the pane "Scripts" before every run.
TEST_F(ScriptSnapshots, InstancesOutsideTheTimelineCountOnlyWhenThePreferenceSaysSo)
{
    script_controller_WX& manager = script_controller_WX::sharedManager();
    ASSERT_TRUE(testsupport::runUntil([&] { return !manager.is_executing(); }));
    timeline.suppress_change_notices = 1;
    add(2, 95, 120, {S});
    timeline.suppress_change_notices = 0;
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
