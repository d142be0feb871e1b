// Champion Data version 1 files: the records reader, the rows and instances they make, the
// substitutions, the version test, the options dialog and the whole import from a file.
#include "import_timelines_fixture.h"

#include "importers/champion_data_import.h"
#include "importers/champion_options_dialog.h"

#include "core/text_file_primitives.h"
#include "core/window_calls.h"
#include "platform/appkit/event_pump.h"
#include "support/environment.h"
#include "ui/dialog_items.h"
#include "ui/front_windows.h"
#include "ui/modal_dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using Times = std::vector<std::pair<double, double>>;
using Texts = std::vector<std::string>;

const std::string kFixture = std::string(QUILL_FIXTURES_DIR) + "/imports/champion_v1.txt";

std::string fixtureBytes()
{
    std::ifstream file(kFixture, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The records of the bytes, read from after their header line.
Champion_V1_Records recordsOf(const std::string& bytes)
{
    FSIORefNum file = 0;
    EXPECT_EQ(FS_Open_Memory_File(bytes, file), noErr);
    FS_Read_to_next_LINE_END(file);
    Champion_V1_Records records = CHAMPION_V1__Read_Records(file);
    FS_Close_File(file);
    return records;
}

std::string writeFile(const char* name, const std::string& bytes)
{
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Answers the options dialog: each pass of its loop runs the next step on the front dialog.
class DialogScript : public platform::EventPump {
public:
    using Step = std::function<void(DialogRef)>;
    explicit DialogScript(std::deque<Step> steps) : steps_(std::move(steps)) { platform::setEventPump(this); }
    ~DialogScript() override { platform::setEventPump(nullptr); }
    void processPendingEvents() override {}
    void dispatchNextEvent(double) override
    {
        DialogRef dialog = GetDialogFromWindow(Front_NSWindow_Of_Type(MODAL_DIALOG_WINDOW));
        ASSERT_NE(dialog, nullptr);
        ASSERT_FALSE(steps_.empty()) << "the dialog waited for more than was scripted";
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog);
    }
    bool takeInputEvent(double) override { return false; }
    void runUntilEvent(double) override {}
    UInt32 mouseButtons() override { return 0; }
    void sleep(double) override {}
    bool finished() const { return steps_.empty(); }

private:
    std::deque<Step> steps_;
};

DialogScript::Step click(SInt16 item)
{
    return [item](DialogRef dialog) { static_cast<NSButton*>(dialog->item(item)->control)->performClick(); };
}

DialogScript::Step type(SInt16 item, CFStringRef text)
{
    return [item, text](DialogRef dialog) { Dialog__Put_CFString(dialog, item, text); };
}

class ChampionDataImport : public ImportTimelinesTest {
protected:
    ChampionDataImport()
    {
        g_PREFERENCE_champion_data_import_lead_time = 10;
        g_PREFERENCE_champion_data_import_lag_time = 10;
        g_PREFERENCE_champion_data_quarter_selected = kChampionOptionsQ1;
        g_PREFERENCE_Champion_merge_overlapping_instances = 1;
        g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances = 1;
        g_SUBSTITUTE_PLAYER_IDs_button_state = 0;
        g_SUBSTITUTE_PLAY_CODES_button_state = 0;
        testsupport::scriptedPrompts().reset();
    }
};

}  // namespace

TEST(ChampionPlayers, TheListGrowsShrinksAndRefusesImpossibleSizes)
{
    Champion_players_list list;
    EXPECT_EQ(Set_Class_Size(list, 2), 0);
    list.records[0] = {5, "SMITH J", 3};
    struct Case {
        SInt32 size;
        SInt32 result;
        SInt32 count;
    };
    for (const Case& c : {Case{-1, -1, 2}, Case{1000001, -1, 2}, Case{3, 0, 3}, Case{1, 0, 1}, Case{0, 0, 0}}) {
        EXPECT_EQ(Set_Class_Size(list, c.size), c.result) << c.size;
        EXPECT_EQ(list.count(), c.count) << c.size;
        if (c.count > 0)
            EXPECT_EQ(list.records[0].name, "SMITH J") << c.size;
        if (c.count > 1)
            EXPECT_EQ(list.records[1].name, "") << c.size;
    }
}

TEST(ChampionRecords, PlayersTakeAColourPerGroupAndEventsEndAtAnotherTag)
{
    const Champion_V1_Records records = recordsOf(fixtureBytes());
    ASSERT_TRUE(records.players_read);
    EXPECT_TRUE(records.events_ended);
    ASSERT_EQ(records.players.count(), 3);
    EXPECT_EQ(records.players.records[0].number, 5);
    EXPECT_EQ(records.players.records[0].colour, 3);
    EXPECT_EQ(records.players.records[1].colour, 3) << "same group, same colour";
    EXPECT_EQ(records.players.records[2].colour, 4);
    ASSERT_EQ(records.events.size(), 5u);
    EXPECT_EQ(records.events[0].code, "K");
    EXPECT_DOUBLE_EQ(records.events[0].time, 30.5);
    EXPECT_EQ(records.events[2].player, "0");

    struct Case {
        const char* name;
        std::string bytes;
        bool playersRead;
        bool eventsEnded;
        std::size_t events;
        SInt32 firstColour;
    };
    const Case cases[] = {
        {"empty group keeps colour 2", "M\rP\t\t1\tA\rE\r", true, true, 0, 2},
        {"cut among the players", "M\rP\tHAW\t5", false, false, 0, 0},
        {"end right after the last event", "M\rP\tA\t1\tX\rS\tK\t1\t3\tx\t1\r", true, false, 0, 3},
        {"time that is no number", "M\rS\tK\t1\tnan\tx\t1\rS\tK\t1\tsoon\tx\t1\rE\r", true, true, 1, 0},
        {"no players", "M\rS\tK\t1\t3\tx\t0\rX\r", true, true, 1, 0},
    };
    for (const Case& c : cases) {
        const Champion_V1_Records read = recordsOf(c.bytes);
        EXPECT_EQ(read.players_read, c.playersRead) << c.name;
        EXPECT_EQ(read.events_ended, c.eventsEnded) << c.name;
        EXPECT_EQ(read.events.size(), c.events) << c.name;
        if (c.firstColour)
            EXPECT_EQ(read.players.records.at(0).colour, c.firstColour) << c.name;
    }
}

TEST_F(ChampionDataImport, EventsOfTheQuarterBecomeInstancesOfPlayerAndCodeRows)
{
    const Champion_V1_Records records = recordsOf(fixtureBytes());
    struct Case {
        const char* name;
        UInt8 keepPlayers;
        UInt8 keepCodes;
        const char* kicker;
        const char* codeRow;
        const char* kickLabel;
    };
    const Case cases[] = {
        {"substituted", 0, 0, "SMITH J", "Centre bounce", "Kick"},
        {"kept", 1, 1, "5", "CB", "K"},
    };
    for (const Case& c : cases) {
        g_SUBSTITUTE_PLAYER_IDs_button_state = c.keepPlayers;
        g_SUBSTITUTE_PLAY_CODES_button_state = c.keepCodes;
        Time_Line__* timeline = makeTimeline();
        CHAMPION_V1__Fill_Timeline(*timeline, records);
        EXPECT_EQ(times(*timeline, c.kicker), (Times{{20.5, 40.5}})) << c.name;
        EXPECT_EQ(labels(*timeline, c.kicker), (Texts{c.kickLabel})) << c.name;
        EXPECT_EQ(times(*timeline, c.codeRow), (Times{{0, 14}})) << c.name << ": lead stops at 0";
        EXPECT_TRUE(labels(*timeline, c.codeRow).empty()) << c.name;
        EXPECT_EQ(timeline->Get_Row_Colour_Number(row(*timeline, c.codeRow)), 11) << c.name;
        EXPECT_EQ(timeline->Get_Row_Colour_Number(row(*timeline, c.kicker)), 3) << c.name;
        EXPECT_EQ(timeline->Number_Code_Rows(), 4) << c.name << ": player 99 and quarter 2 add nothing";
        closeAllTimelines();
    }

    g_PREFERENCE_champion_data_quarter_selected = 6;
    g_SUBSTITUTE_PLAYER_IDs_button_state = 0;
    Time_Line__* second = makeTimeline();
    CHAMPION_V1__Fill_Timeline(*second, records);
    EXPECT_EQ(times(*second, "JONES A"), (Times{{90, 110}}));
    EXPECT_TRUE(times(*second, "SMITH J").empty());
}

TEST_F(ChampionDataImport, TheVersionIsToldByTheFirstLineAndAMatchTagWithinAHundredMore)
{
    const auto lines = [](int count) {
        std::string text;
        for (int n = 0; n < count; ++n)
            text += "line\r";
        return text;
    };
    struct Case {
        const char* name;
        std::string bytes;
        SInt32 version;
    };
    const Case cases[] = {
        {"version 1", fixtureBytes(), 1},
        {"match tag on line 101", "X\r" + lines(99) + "<MATCH>\r", 2},
        {"match tag on line 102", "X\r" + lines(100) + "<MATCH>\r", 0},
        {"empty lines read again", "\rM\r\r<MATCH>\r", 2},
        {"lower case header", "m\tRound\r", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get_Champion_Data_Version(writeFile("champion_version.txt", c.bytes)), c.version) << c.name;
    EXPECT_EQ(Get_Champion_Data_Version("/nonexistent/champion.txt"), 0);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
}

TEST_F(ChampionDataImport, TheOptionsDialogChecksTimesAndStoresTheChoices)
{
    {
        DialogScript script({type(kChampionOptionsLag, CFSTR("240.01")), click(kChampionOptionsOK),
                             type(kChampionOptionsLead, CFSTR("-240")), type(kChampionOptionsLag, CFSTR("240")),
                             click(7), click(kChampionOptionsPlayerNames), click(kChampionOptionsMerge),
                             click(kChampionOptionsOK)});
        EXPECT_EQ(CHAMPTION_DATA_Import_Options_Dialog(kChampionOptionsDialog), 1);
        EXPECT_TRUE(script.finished());
    }
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "The lag time should be less than 240 seconds.");
    EXPECT_DOUBLE_EQ(g_PREFERENCE_champion_data_import_lead_time, -240);
    EXPECT_DOUBLE_EQ(g_PREFERENCE_champion_data_import_lag_time, 240);
    EXPECT_EQ(g_PREFERENCE_champion_data_quarter_selected, 7);
    EXPECT_EQ(g_SUBSTITUTE_PLAYER_IDs_button_state, 1);
    EXPECT_EQ(g_SUBSTITUTE_PLAY_CODES_button_state, 0);
    EXPECT_EQ(g_PREFERENCE_Champion_merge_overlapping_instances, 0);

    // The defaults are stored at once; Cancel does not undo them. A quarter of 4 or less shows Q1.
    g_PREFERENCE_champion_data_quarter_selected = 0;
    {
        bool duplicateLabelsDimmed = false;
        bool q1On = false;
        DialogScript script({[&](DialogRef dialog) {
                                 duplicateLabelsDimmed = Is_Dialog_Item_Dimmed(dialog, kChampionOptionsNoDuplicateLabels);
                                 q1On = Is_Button_On(dialog, kChampionOptionsQ1);
                             },
                             click(kChampionOptionsDefaults), click(kChampionOptionsCancel)});
        EXPECT_EQ(CHAMPTION_DATA_Import_Options_Dialog(kNBAStatsOptionsDialog), 2);
        EXPECT_TRUE(duplicateLabelsDimmed) << "enabled only while merging is on";
        EXPECT_TRUE(q1On);
    }
    EXPECT_DOUBLE_EQ(g_PREFERENCE_champion_data_import_lead_time, 10);
    EXPECT_EQ(g_PREFERENCE_Champion_merge_overlapping_instances, 1);
    EXPECT_EQ(g_SUBSTITUTE_PLAYER_IDs_button_state, 1) << "Cancel stores no check box";
}

TEST_F(ChampionDataImport, AFileBecomesATitledTimelineAndAForeignFileChangesNothing)
{
    {
        DialogScript script({click(kChampionOptionsOK)});
        EXPECT_EQ(Open_and_Import_CHAMPION_DATA(kFixture), 0);
    }
    WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    ASSERT_NE(window, nullptr);
    CFStringRef title = nullptr;
    CopyWindowTitleAsCFString_(window, &title);
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(title).get()), "champion_v1.txt Q1");
    Time_Line__& timeline = *Class_TiLi(window);
    EXPECT_EQ(labels(timeline, "BROWN C"), (Texts{"Handball"}));
    EXPECT_DOUBLE_EQ(timeline.Get_Source_Movie_or_Fake_Duration_secs(), 55);

    const std::string foreign = writeFile("foreign.txt", "<xml>nothing</xml>\r");
    Open_and_Import_CHAMPION_DATA(foreign);
    EXPECT_EQ(Get_Nth_Window_of_Type(2, TIMELINE_WINDOW), nullptr);
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Unknown file format.");
    EXPECT_TRUE(std::filesystem::exists(foreign)) << "only an exchanged copy is deleted";
}
