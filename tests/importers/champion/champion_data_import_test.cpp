// Champion Data files: the version 1 records reader, the version 2 line reader and passes, the rows
// and instances they make, the substitutions, the version test, the options dialog and the whole
// import from a file; NBA stats and Prowess files, which share the options dialog, and Prozone files.
#include "importers/import_timelines_fixture.h"

#include "importers/champion/champion_data_import.h"
#include "importers/champion/champion_data_v2.h"
#include "importers/champion/champion_options_dialog.h"
#include "importers/nba/nba_stats_import.h"
#include "importers/prowess/prowess_import.h"
#include "importers/shared/provider_files.h"
#include "importers/prozone/prozone_import.h"

#include "core/text/text_file_primitives.h"
#include "core/window_calls.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/modal_dialogs.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace {

using Times = std::vector<std::pair<double, double>>;
using Texts = std::vector<std::string>;

const std::string kFixture = std::string(QUILL_FIXTURES_DIR) + "/imports/champion_v1.txt";
const std::string kFixtureV2 = std::string(QUILL_FIXTURES_DIR) + "/imports/champion_v2.xml";

std::string fixtureBytes(const std::string& path = kFixture)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The records of the bytes, read from after their header line.
struct V1Read {
    Champion_V1_Records records;
    std::vector<Champion_V1_Event> events;
};

V1Read recordsOf(const std::string& bytes)
{
    FSIORefNum file = 0;
    EXPECT_EQ(FS_Open_Memory_File(bytes, file), noErr);
    std::ignore = FS_Read_to_next_LINE_END(file);
    V1Read read{CHAMPION_V1__Read_Players(file), {}};
    for (Champion_V1_Event event; CHAMPION_V1__Read_Event(file, read.records, event);)
        read.events.push_back(event);
    EXPECT_EQ(FS_Close_File(file), noErr);
    return read;
}

// The timeline filled from the bytes' records after their header line: whether their events ended well.
bool fillFrom(Time_Line__& timeline, const std::string& bytes)
{
    FSIORefNum file = 0;
    EXPECT_EQ(FS_Open_Memory_File(bytes, file), noErr);
    std::ignore = FS_Read_to_next_LINE_END(file);
    Champion_V1_Records records = CHAMPION_V1__Read_Players(file);
    EXPECT_TRUE(records.players_read);
    CHAMPION_V1__Fill_Timeline(timeline, records, file);
    EXPECT_EQ(FS_Close_File(file), noErr);
    return records.events_ended;
}

Champion_V2_Match matchOf(const std::string& bytes, SInt32 quarter = kChampionOptionsQ1)
{
    FSIORefNum file = 0;
    EXPECT_EQ(FS_Open_Memory_File(bytes, file), noErr);
    Champion_V2_Match match = CHAMPION_V2__Read_Match(file, quarter);
    std::ignore = FS_Close_File(file);
    return match;
}

std::string titleOf(WindowRef window)
{
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString_(window, &title), noErr);
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(title).get());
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
    const V1Read fixture = recordsOf(fixtureBytes());
    const Champion_V1_Records& records = fixture.records;
    ASSERT_TRUE(records.players_read);
    EXPECT_TRUE(records.events_ended);
    ASSERT_EQ(records.players.count(), 3);
    EXPECT_EQ(records.players.records[0].number, 5);
    EXPECT_EQ(records.players.records[0].colour, 3);
    EXPECT_EQ(records.players.records[1].colour, 3) << "same group, same colour";
    EXPECT_EQ(records.players.records[2].colour, 4);
    ASSERT_EQ(fixture.events.size(), 5u);
    EXPECT_EQ(fixture.events[0].code, "K");
    EXPECT_DOUBLE_EQ(fixture.events[0].time, 30.5);
    EXPECT_EQ(fixture.events[2].player, "0");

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
        const V1Read read = recordsOf(c.bytes);
        EXPECT_EQ(read.records.players_read, c.playersRead) << c.name;
        EXPECT_EQ(read.records.events_ended, c.eventsEnded) << c.name;
        EXPECT_EQ(read.events.size(), c.events) << c.name;
        if (c.firstColour)
            EXPECT_EQ(read.records.players.records.at(0).colour, c.firstColour) << c.name;
    }
}

TEST_F(ChampionDataImport, EventsOfTheQuarterBecomeInstancesOfPlayerAndCodeRows)
{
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
        EXPECT_TRUE(fillFrom(*timeline, fixtureBytes()));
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
    fillFrom(*second, fixtureBytes());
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
    EXPECT_EQ(titleOf(window), "champion_v1.txt Q1");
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

TEST(ChampionV2Lines, ALineSplitsIntoTagContentAndClosing)
{
    struct Case {
        const char* line;
        const char* tag;
        const char* content;
        const char* closing;
    };
    const Case cases[] = {
        {"  <NAME>Hawks</NAME>", "NAME", "Hawks", "/NAME"},
        {"</TEAM>", "/TEAM", "", ""},
        {"no element", "", "", ""},
        {"<PERIOD>2", "PERIOD", "2", ""},
        {"<OPEN", "OPEN", "", ""},
        {"<A>x<B", "A", "x", "B"},
    };
    for (const Case& c : cases) {
        const Champion_V2_Line parts = CHAMPION_V2__Split_Line(c.line);
        EXPECT_EQ(parts.tag, c.tag) << c.line;
        EXPECT_EQ(parts.content, c.content) << c.line;
        EXPECT_EQ(parts.closing, c.closing) << c.line;
    }
    EXPECT_EQ(CHAMPION_V2__Split_Line("<N>" + std::string(300, 'x') + "</N>").content.size(), 255u);

    struct Zone {
        const char* zone;
        const char* label;
    };
    for (const Zone& z : {Zone{"D50", "Defensive 50"}, Zone{"F", "Forward 50"}, Zone{"Mid", "Midfield"}, Zone{"U", "Umpire"},
                          Zone{"d1", "Logical zone d1"}, Zone{"", "Logical zone "}})
        EXPECT_EQ(CHAMPION_V2__Zone_Label(z.zone), z.label) << z.zone;
}

TEST(ChampionV2Read, ThreePassesGiveTeamsStatsAndTheTransactionsOfTheQuarter)
{
    const Champion_V2_Match match = matchOf(fixtureBytes(kFixtureV2));
    ASSERT_TRUE(match.teams_read);
    ASSERT_TRUE(match.stats_read);
    EXPECT_TRUE(match.transactions_ended);
    EXPECT_EQ(match.home.identifier, "10");
    EXPECT_EQ(match.away.name, "Lions");
    ASSERT_EQ(match.players.count(), 3);
    EXPECT_EQ(match.players.records[1].name, "BROWN C");
    EXPECT_EQ(match.players.records[1].colour, 1);
    EXPECT_EQ(match.players.records[2].colour, 4);
    ASSERT_EQ(match.stats.size(), 3u);
    EXPECT_EQ(match.stats[0].description, "Kick long");
    ASSERT_EQ(match.transactions.size(), 7u) << "the period 2 goal is passed over";
    EXPECT_EQ(match.transactions[1].zone, "D50");
    EXPECT_DOUBLE_EQ(match.transactions[1].time, 35);
    EXPECT_EQ(match.transactions[3].player, "5");
    EXPECT_FALSE(match.transactions[3].zone_read);

    EXPECT_EQ(matchOf(fixtureBytes(kFixtureV2), 6).transactions.size(), 1u);
    EXPECT_EQ(matchOf(fixtureBytes(kFixtureV2), kChampionOptionsALL).transactions.size(), 8u);

    const std::string whole = fixtureBytes(kFixtureV2);
    struct Case {
        const char* name;
        std::string bytes;
        bool teams;
        bool stats;
        bool ended;
    };
    const Case cases[] = {
        {"no away team", whole.substr(0, whole.find("<NAME>Lions")), false, false, false},
        {"no end of the stat types", whole.substr(0, whole.find("</STAT_TYPES>")), true, false, false},
        {"end inside a kept transaction", whole.substr(0, whole.find("<PERIODSECONDS>145")), true, true, false},
        {"end while seeking a time stamp", whole.substr(0, whole.find("</TRANSACTIONS>")), true, true, true},
        {"empty", "", false, false, false},
    };
    for (const Case& c : cases) {
        const Champion_V2_Match read = matchOf(c.bytes);
        EXPECT_EQ(read.teams_read, c.teams) << c.name;
        EXPECT_EQ(read.stats_read, c.stats) << c.name;
        EXPECT_EQ(read.transactions_ended, c.ended) << c.name;
    }
}

namespace {

std::set<std::string> labelSet(Time_Line__& timeline, const char* row, SInt32 instance = 1)
{
    const Texts texts = ImportTimelinesTest::labels(timeline, row, instance);
    return {texts.begin(), texts.end()};
}

}  // namespace

TEST_F(ChampionDataImport, VersionTwoMakesPlayerPossessionPassageAndTeamRows)
{
    const Champion_V2_Match match = matchOf(fixtureBytes(kFixtureV2));
    Time_Line__& timeline = *makeTimeline();
    CHAMPION_V2__Fill_Timeline(timeline, match);

    EXPECT_EQ(timeline.Number_Code_Rows(), 16);
    EXPECT_EQ(times(timeline, "SMITH J"), (Times{{25, 45}}));
    EXPECT_EQ(labelSet(timeline, "SMITH J"), (std::set<std::string>{"Kick long", "Defensive 50", "Period 1"}));
    EXPECT_EQ(times(timeline, "JONES A"), (Times{{40, 60}, {50, 70}})) << "the away 5 is not the home 5";
    EXPECT_EQ(labelSet(timeline, "BROWN C"), (std::set<std::string>{"BEHI", "Logical zone d1", "Period 1"}));
    EXPECT_EQ(times(timeline, "Hawks possession"), (Times{{35, 50}, {120, 145}})) << "held until the last player event";
    EXPECT_EQ(times(timeline, "Lions possession"), (Times{{50, 120}}));
    EXPECT_EQ(times(timeline, "Centre Bounce Passages"), (Times{{30, 60}})) << "closed by the goal";
    EXPECT_TRUE(times(timeline, "Throw In Passages").empty());
    EXPECT_EQ(times(timeline, "Centre bounce"), (Times{{20, 40}})) << "an event without a player, code replaced";
    EXPECT_EQ(labels(timeline, "RUSH"), (Texts{"Hawks"}));
    EXPECT_TRUE(times(timeline, "Hawks goal").empty());
    EXPECT_EQ(times(timeline, "Lions goal"), (Times{{50, 70}}));
    EXPECT_EQ(labels(timeline, "Lions goal"), (Texts{"JONES A"}));
    EXPECT_EQ(times(timeline, "Hawks behind"), (Times{{110, 130}, {90, 110}}));
    EXPECT_EQ(labels(timeline, "Hawks behind", 1), (Texts{"BROWN C"}));
    EXPECT_EQ(labels(timeline, "Hawks behind", 2), (Texts{"rushed"}));
    EXPECT_EQ(times(timeline, "Hawks kicks"), (Times{{25, 45}, {135, 155}}));
    EXPECT_EQ(labels(timeline, "Hawks kicks", 2), (Texts{"KILO"}));
    struct Colour {
        const char* row;
        UInt16 red;
        UInt16 green;
        UInt16 blue;
    };
    for (const Colour& c : {Colour{"SMITH J", 0xDADA, 0xDADA, 0xDEDE}, Colour{"Lions possession", 0x9B9B, 0x9797, 0xFFFF},
                            Colour{"Lions kicks", 0xC6C6, 0x8181, 0xFFFF}, Colour{"Throw In Passages", 0xFFFF, 0xF5F5, 0x2626},
                            Colour{"Centre bounce", 0xFFFF, 0x9A9A, 0x7F7F}}) {
        RGBColor colour{};
        timeline.Get_Row_Colour_v2(row(timeline, c.row), colour);
        EXPECT_EQ(colour.red, c.red) << c.row;
        EXPECT_EQ(colour.green, c.green) << c.row;
        EXPECT_EQ(colour.blue, c.blue) << c.row;
    }
}

TEST_F(ChampionDataImport, VersionTwoKeepsNumbersAndCodesOrStopsEarlyAsTheFileSays)
{
    const std::string whole = fixtureBytes(kFixtureV2);
    g_SUBSTITUTE_PLAYER_IDs_button_state = 1;
    g_SUBSTITUTE_PLAY_CODES_button_state = 1;
    {
        Time_Line__& timeline = *makeTimeline();
        CHAMPION_V2__Fill_Timeline(timeline, matchOf(whole));
        EXPECT_EQ(labels(timeline, "Lions goal"), (Texts{"5"}));
        EXPECT_EQ(times(timeline, "CEBO"), (Times{{20, 40}}));
        EXPECT_EQ(labelSet(timeline, "9", 2), (std::set<std::string>{"KILO", "Period 1"}));
        closeAllTimelines();
    }
    g_SUBSTITUTE_PLAYER_IDs_button_state = 0;
    g_SUBSTITUTE_PLAY_CODES_button_state = 0;
    {
        Time_Line__& timeline = *makeTimeline();
        CHAMPION_V2__Fill_Timeline(timeline, matchOf(whole.substr(0, whole.find("<PERIODSECONDS>145"))));
        EXPECT_EQ(times(timeline, "9"), (Times{{110, 130}})) << "rows keep their numbers";
        EXPECT_EQ(row(timeline, "Hawks goal"), 0);
        EXPECT_EQ(times(timeline, "Hawks possession"), (Times{{35, 50}}));
        closeAllTimelines();
    }
    {
        std::string sameTeams = whole;
        sameTeams.replace(sameTeams.find("<TEAM_ID>20"), 11, "<TEAM_ID>10");
        Time_Line__& timeline = *makeTimeline();
        CHAMPION_V2__Fill_Timeline(timeline, matchOf(sameTeams));
        EXPECT_EQ(labels(timeline, "RUSH"), (Texts{"Hawks"}));
        EXPECT_EQ(times(timeline, "JONES A"), Times{}) << "without a telling side the first player of the number";
    }
}

TEST_F(ChampionDataImport, AVersionTwoFileBecomesAMergedTitledTimeline)
{
    {
        DialogScript script({click(kChampionOptionsOK)});
        EXPECT_EQ(Open_and_Import_CHAMPION_DATA(kFixtureV2), 0);
        EXPECT_TRUE(script.finished());
    }
    WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(titleOf(window), "champion_v2.xml Q1");
    Time_Line__& timeline = *Class_TiLi(window);
    EXPECT_EQ(times(timeline, "JONES A"), (Times{{40, 70}}));
    EXPECT_EQ(labelSet(timeline, "JONES A"), (std::set<std::string>{"Kick long", "Forward 50", "Period 1", "Goal"}));
    EXPECT_DOUBLE_EQ(timeline.Get_Source_Movie_or_Fake_Duration_secs(), 155);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

// The test command imports the chosen file by its version, as the menu's import does, or refuses it.
TEST_F(ChampionDataImport, TheTestCommandImportsTheChosenFileByItsVersion)
{
    struct Case {
        std::string path;
        const char* title;   // null: refused
    };
    const Case cases[] = {
        {kFixture, "champion_v1.txt Q1"},
        {kFixtureV2, "champion_v2.xml Q1"},
        {writeFile("foreign.txt", "<xml>nothing</xml>\r"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testsupport::scriptedPrompts().reset();
        testsupport::scriptedPrompts().queueOpenPanelAnswer({true, c.path});
        {
            DialogScript script(c.title ? std::deque<DialogScript::Step>{click(kChampionOptionsOK)} : std::deque<DialogScript::Step>{});
            Test_Chamption_Data_Import_V2();
            EXPECT_TRUE(script.finished());
        }
        WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
        if (c.title) {
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(titleOf(window), c.title);
        } else {
            EXPECT_EQ(window, nullptr);
            ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
            EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Unknown file format.");
        }
        closeAllTimelines();
    }
}

TEST(NBAStatsLines, ALineCutsIntoClockTeamPlayersActionAndDetail)
{
    struct Case {
        const char* line;
        SInt32 result;
        NBA_Stats_Entry entry;
    };
    const Case cases[] = {
        {"(11:36) [AAA] Surname Jump Shot: Made (2 PTS) Assist: Other (1 AST)", 0,
         {"11:36", "AAA", "Surname", "Jump Shot", "Made", "", "Other", "Assist"}},
        {"  (1:05) [BBB] Name Free Throw 1 of 2 (3 PTS)", 0, {"1:05", "BBB", "Name", "Free Throw", "", "", "", ""}},
        {"(10:00) [BBB] Guard Foul: Personal (1 PF)", 0, {"10:00", "BBB", "Guard", "Foul", "Personal", "", "", ""}},
        {"(9:00) [BBB] Guard Substitution replaced by Other Steal: Nobody", 0,
         {"9:00", "BBB", "Guard", "Substitution", "", "", "", ""}},
        {"(8:00) [BBB] Center Turnover: Bad Pass (1 TO) Steal: Other Block: Last", 0,
         {"8:00", "BBB", "Center", "Turnover", "Bad Pass", "", "Last", "Block"}},
        {"(7:00) [CCC] Stranger Layup Shot: Missed", 0, {"7:00", "CCC", "Stranger", "Layup Shot", "Missed", "", "", ""}},
        {"(6:00", 0, {"6:00", "", "", "", "", "", "", ""}},
        {"1st Period", kNBAStatsHeaderLine, {}},
        {"", kNBAStatsHeaderLine, {}},
    };
    for (const Case& c : cases) {
        NBA_Stats_Entry entry{"x", "x", "x", "x", "x", "x", "x", "x"};
        EXPECT_EQ(NBA_STATS__Parse_entry(c.line, entry), c.result) << c.line;
        const auto parts = [](const NBA_Stats_Entry& e) {
            return Texts{e.clock, e.team, e.player, e.action, e.detail, e.unused, e.second_player, e.second_role};
        };
        EXPECT_EQ(parts(entry), parts(c.entry)) << c.line;
    }
    NBA_Stats_Entry longest;
    NBA_STATS__Parse_entry("(" + std::string(400, '1') + ") [" + std::string(400, 'A') + "]", longest);
    EXPECT_EQ(longest.clock.size(), 255u);
    EXPECT_EQ(longest.team.size(), 255u);

    NBA_STATS__Clear_Teams();
    const std::pair<const char*, SInt32> teams[] = {{"AA", 0}, {"BBBX", 1}, {"CCC", 2}, {"BBB", 1}, {"DDD", 0}, {"CCC", 2}};
    for (const auto& [team, number] : teams)
        EXPECT_EQ(NBA_get_team_Number(team), number) << team;
}

TEST_F(ChampionDataImport, NBAStatsHeadersSetThePeriodAndEventsFillPlayerRows)
{
    g_PREFERENCE_champion_data_import_lead_time = 2;
    g_PREFERENCE_champion_data_import_lag_time = 5;
    const struct {
        std::vector<std::string> lines;
        double start;
    } games[] = {
        {{"(2:00) [AAA] P Dunk Shot: Made"}, -120 + 5},   // before any header: from 0 back to t + lag
        {{"1st Period 2nd Period", "(2:00) [AAA] P Dunk Shot: Made"}, 1440 - 122},
        {{"4th Period", "Overtime", "Overtime", "(2:00) [AAA] P Dunk Shot: Made"}, 720 * 4 + 600 - 122},
    };
    for (const auto& game : games) {
        Time_Line__* timeline = makeTimeline();
        NBA_Stats_Game state;
        NBA_STATS__Clear_Teams();
        for (const std::string& line : game.lines)
            NBA_STATS__Import_Line(*timeline, line, state);
        ASSERT_FALSE(times(*timeline, "P").empty());
        EXPECT_DOUBLE_EQ(times(*timeline, "P").front().first, game.start);
        closeAllTimelines();
    }

    {
        DialogScript script({click(kChampionOptionsOK)});
        EXPECT_EQ(Open_and_Import_NBA_STATS(std::string(QUILL_FIXTURES_DIR) + "/imports/nba_stats.txt"), 0);
    }
    WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(titleOf(window), "nba_stats.txt");
    Time_Line__& timeline = *Class_TiLi(window);
    EXPECT_EQ(times(timeline, "Surname"), (Times{{22, 29}, {148, 155}}));
    EXPECT_EQ(labels(timeline, "Surname"), (Texts{"Jump Shot", "Made"}));
    EXPECT_EQ(labels(timeline, "Surname", 2), (Texts{"Free Throw"}));
    EXPECT_EQ(times(timeline, "Other"), (Times{{22, 29}, {238, 245}}));
    EXPECT_EQ(labels(timeline, "Other", 2), (Texts{"Steal"}));
    EXPECT_EQ(times(timeline, "Guard"), (Times{{118, 125}, {178, 185}}));
    EXPECT_EQ(labels(timeline, "Guard"), (Texts{"Foul", "Personal"}));
    EXPECT_EQ(labels(timeline, "Guard", 2), (Texts{"Substitution"}));
    EXPECT_EQ(times(timeline, "Stranger"), (Times{{718, 725}}));
    EXPECT_EQ(labels(timeline, "Center", 2), (Texts{"Block"}));

    RGBColor second{};
    RGBColor first{};
    RGBColor third{};
    timeline.Get_Row_Colour_v2(row(timeline, "Center"), second);
    timeline.Get_Row_Colour_v2(row(timeline, "Surname"), first);
    timeline.Get_Row_Colour_v2(row(timeline, "Stranger"), third);
    EXPECT_EQ(second.blue, 0xFDE8);
    EXPECT_NE(first.blue, 0xFDE8);
    EXPECT_EQ(first.blue, third.blue) << "a third team leaves the colour alone";
}

TEST_F(ChampionDataImport, NBAStatsFileThatCannotBeOpenedIsToldAndMakesNoTimeline)
{
    {
        DialogScript script({click(kChampionOptionsOK)});
        Open_and_Import_NBA_STATS("/nonexistent/nba.txt");
    }
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText.rfind("Cannot open file 'nba.txt'.", 0), 0u);
    EXPECT_EQ(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW), nullptr);
}

TEST_F(ChampionDataImport, ProwessLinesOfTheQuarterBecomeClubColouredRows)
{
    const std::pair<const char*, double> texts[] = {{"1:02:03:45", 3723.45}, {"02:03:45", 0}, {"", 0}, {"a:b:c:d", 0}};
    for (const auto& [text, seconds] : texts)
        EXPECT_DOUBLE_EQ(PROWESS__Time_of_Text(text), seconds) << text;

    g_PREFERENCE_champion_data_import_lead_time = 2;
    g_PREFERENCE_champion_data_import_lag_time = 5;
    const std::string fixture = std::string(QUILL_FIXTURES_DIR) + "/imports/prowess.csv";
    for (const SInt32 quarter : {kChampionOptionsQ1, kChampionOptionsALL}) {
        g_PREFERENCE_champion_data_quarter_selected = quarter;
        {
            DialogScript script({click(kChampionOptionsOK)});
            EXPECT_EQ(Open_and_Import_PROWESS_DATA(fixture), 0);
        }
        WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(titleOf(window), quarter == kChampionOptionsALL ? "prowess.csv ALL" : "prowess.csv Q1");
        Time_Line__& timeline = *Class_TiLi(window);
        EXPECT_EQ(times(timeline, "John Smith"), (Times{{0, 5}}));
        EXPECT_EQ(labels(timeline, "John Smith"), (Texts{"Kick"}));
        EXPECT_EQ(times(timeline, "Ann Lee"), (Times{{28.5, 35.5}}));
        EXPECT_EQ(times(timeline, "Tom Third"), (Times{{118, 125}}));
        EXPECT_EQ(row(timeline, "A B"), 0) << "a name of three characters adds nothing";
        EXPECT_EQ(times(timeline, "Umpire"), quarter == kChampionOptionsALL ? (Times{{58, 65}}) : Times{});

        RGBColor first{}, second{}, third{};
        timeline.Get_Row_Colour_v2(row(timeline, "John Smith"), first);
        timeline.Get_Row_Colour_v2(row(timeline, "Ann Lee"), second);
        timeline.Get_Row_Colour_v2(row(timeline, "Tom Third"), third);
        EXPECT_EQ((std::array{first.red, first.blue}), (std::array<unsigned short, 2>{0x7530, 0xEA60}));
        EXPECT_EQ((std::array{second.red, second.blue}), (std::array<unsigned short, 2>{0xEA60, 0x7530}));
        EXPECT_NE(third.blue, 0xEA60);
        EXPECT_NE(third.red, 0xEA60);
        closeAllTimelines();
    }
}

TEST_F(ChampionDataImport, ProzoneEventsGiveNamedRowsLabelledByTheirDefinitions)
{
    const std::vector<std::string> names = PROZONE__Read_Definitions("1,Pass\r3,Shot\r\n4,Tackle\r10,Goal\r0,Nil\r-2,Bad\r");
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[3], "Shot");
    EXPECT_EQ(names[4], "Tackle") << "a line feed opening a line is dropped";
    EXPECT_EQ(names[2], "");
    EXPECT_TRUE(PROZONE__Read_Definitions("").empty());

    Time_Line__* timeline = makeTimeline();
    std::ifstream file(std::string(QUILL_FIXTURES_DIR) + "/imports/prozone.csv", std::ios::binary);
    PROZONE__Import_Events(*timeline, std::string(std::istreambuf_iterator<char>(file), {}), names);
    EXPECT_EQ(times(*timeline, "Smith"), (Times{{7.5, 17.5}}));
    EXPECT_EQ(labels(*timeline, "Jones"), (Texts{"Shot"}));
    EXPECT_EQ(row(*timeline, "12"), 0) << "numbers are no names";
    EXPECT_EQ(times(*timeline, "Goal"), (Times{{0, 7}})) << "NULL takes the event's name";
    EXPECT_EQ(times(*timeline, "Brown"), (Times{{0, 7}})) << "an empty time is 0";
    EXPECT_EQ(row(*timeline, "Gone"), 0) << "a negative time adds nothing";
    EXPECT_EQ(times(*timeline, "Zero"), (Times{{17, 27}}));
    EXPECT_TRUE(labels(*timeline, "Zero").empty()) << "definition 0 names nothing";

    Time_Line__* lineFeeds = makeTimeline();
    PROZONE__Import_Events(*lineFeeds, "5,3,Smith\n6,3,Jones\n", names);
    // Without carriage returns the file is one line: every name takes the first line's time.
    ASSERT_EQ(lineFeeds->Number_Code_Rows(), 2);
    for (SInt32 n = 1; n <= 2; ++n)
        EXPECT_DOUBLE_EQ(lineFeeds->Get_instance_struct_Handle(n, 1)->start_time, 2);
    EXPECT_EQ(Open_and_Import_Prozone(""), -998);
}

TEST_F(ChampionDataImport, ImportProgressWindowsShowWhileTheyLiveAndCloseAfterTheImport)
{
    const auto progressWindows = [] {
        const std::vector<NSWindow*> windows = NSWindow::windows();
        return std::count_if(windows.begin(), windows.end(), [](NSWindow* window) {
            return window->isVisible() && window->frame().size.width == 300;
        });
    };
    const auto before = progressWindows();
    {
        IMPORT__Progress progress(2);
        EXPECT_EQ(progressWindows(), before + 1);
        progress.step();
        progress.finish();
    }
    EXPECT_EQ(progressWindows(), before);

    g_PREFERENCE_champion_data_quarter_selected = kChampionOptionsQ1;
    const struct {
        std::function<SInt32()> import;
        bool timeline;
    } imports[] = {
        {[] { return Open_and_Import_PROWESS_DATA(std::string(QUILL_FIXTURES_DIR) + "/imports/prowess.csv"); }, true},
        {[] { return Open_and_Import_CHAMPION_DATA(kFixtureV2); }, true},
        {[] { return Open_and_Import_PROWESS_DATA("/nonexistent/prowess.csv"); }, false},
    };
    for (const auto& each : imports) {
        {
            DialogScript script({click(kChampionOptionsOK)});
            each.import();
        }
        EXPECT_EQ(progressWindows(), before);
        EXPECT_EQ(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW) != nullptr, each.timeline);
        closeAllTimelines();
    }
}
