#include "importers/espn/espn_import.h"
#include "importers/shared/lead_lag_colour_window.h"
#include "importers/statcrew/statcrew_import.h"
#include "importers/xos/xos_paste.h"

#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/array.h"
#include "platform/toolbox/windows/window.h"
#include "support/clipboard_text.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kFixtures = std::string(QUILL_FIXTURES_DIR) + "/imports/";

std::string fixture(const std::string& name)
{
    std::ifstream file(kFixtures + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Instance {
    std::string row;
    double start;
    double end;
    std::vector<std::vector<std::string>> labels;
    bool operator==(const Instance&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Instance& instance)
{
    out << instance.row << " " << instance.start << "-" << instance.end;
    for (const auto& label : instance.labels)
        for (const auto& part : label)
            out << " " << part;
    return out;
}

std::string rowName(const Time_Line__& timeline, SInt32 row)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row)).get());
}

std::vector<std::string> rowsOf(const Time_Line__& timeline)
{
    std::vector<std::string> rows;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        rows.push_back(rowName(timeline, row));
    return rows;
}

std::vector<Instance> instancesOf(const Time_Line__& timeline, const std::string& name)
{
    std::vector<Instance> found;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        if (rowName(timeline, row) != name)
            continue;
        for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
            Instance instance{name, 0, 0, {}};
            SInt32 selected = 0;
            timeline.Get_Instance_Info(0, row, slot, instance.start, instance.end, selected);
            for (SInt32 n = 1; const xLabels_class__* label = timeline.Get_XLabel_class_Ptr_AbsPos(row, slot, n); ++n) {
                std::vector<std::string> path;
                for (CFIndex i = 0; label->c_LABELS_mut_array && i < CFArrayGetCount(label->c_LABELS_mut_array.get()); ++i)
                    path.push_back(CFStringToUTF8(
                        static_cast<CFStringRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), i))));
                instance.labels.push_back(path);
            }
            found.push_back(instance);
        }
    }
    return found;
}

std::vector<Time_Line__*> openTimelines()
{
    std::vector<Time_Line__*> timelines;
    For_Each_Timeline([&](Time_Line__& timeline) { timelines.push_back(&timeline); });
    return timelines;
}

// The options window's answer: OK (or Cancel) with the lead and lag texts and the colour choices.
void answerOptions(const std::string& lead, const std::string& lag, int button = 0)
{
    platform::AccessoryView values(4);
    values[0].text = lead;
    values[1].text = lag;
    values[2].choice = 0;   // home: dark blue
    values[3].choice = 1;   // visiting: dark red
    testsupport::scriptedPrompts().queueAnswer(button);
    testsupport::scriptedPrompts().queueAccessoryValues(values);
}

class PasteImport : public testing::Test {
protected:
    PasteImport() { platform::setScreenService(&screens_); }
    ~PasteImport() override
    {
        for (Time_Line__* timeline : openTimelines()) {
            timeline->set_changed_since_save(0);
            delete timeline;
        }
        platform::setScreenService(nullptr);
    }
    static std::vector<std::string> alertTitles()
    {
        std::vector<std::string> titles;
        for (const auto& shown : testsupport::scriptedPrompts().shown())
            titles.push_back(shown.alert.messageText);
        return titles;
    }
    // The only open timeline, which must be titled so.
    static Time_Line__& importedTimeline(const char* title)
    {
        const auto timelines = openTimelines();
        EXPECT_EQ(timelines.size(), 1u);
        Time_Line__& timeline = *timelines.front();
        EXPECT_TRUE(IsWindowVisible(timeline.window_ref()));
        CFStringRef shown = nullptr;
        EXPECT_EQ(CopyWindowTitleAsCFString(timeline.window_ref(), &shown), noErr);
        EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(shown).get()), title);
        return timeline;
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 40, 1440, 838)}}};
};

using Labels = std::vector<std::vector<std::string>>;

}  // namespace

TEST(LeadLagColourWindow, ReadsTimesAndFadesColours)
{
    const struct {
        const char* text;
        std::optional<double> seconds;
    } times[] = {{"10", 10.0}, {" 7.5", 7.5}, {"\t3abc", 3.0}, {"4.5 s", 4.5}, {"-1", -1.0},
                 {"abc", std::nullopt}, {"", std::nullopt}, {"s4", std::nullopt}};
    for (const auto& time : times)
        EXPECT_EQ(NSNumberFromDoubleString_XB(time.text), time.seconds) << time.text;

    const struct {
        TeamColour_XB colour;
        TeamColour_XB fade;
    } fades[] = {{{0, 0, 0.8}, {0, 0, 0.16}},
                 {{1, 1, 0}, {1, 1, 0.8}},
                 {{0.5, 0.5, 0.5}, {0.1, 0.1, 0.1}},   // exactly 1.5: towards black
                 {{0.6, 0.5, 0.5}, {0.92, 0.9, 0.9}}};
    for (const auto& [colour, fade] : fades) {
        const TeamColour_XB made = BestFadeForColour_XB(colour);
        EXPECT_NEAR(made.red, fade.red, 1e-9);
        EXPECT_NEAR(made.green, fade.green, 1e-9);
        EXPECT_NEAR(made.blue, fade.blue, 1e-9);
    }

    LeadLagColourWindow_XB window;
    EXPECT_EQ(window.p_customLeadTime(), 10.0);
    EXPECT_EQ(window.p_lagTime(), 4.0);
    window.setP_homeTeamFadeColour({0.3, 0.3, 0.3});
    window.setP_homeTeamColour(window.p_homeTeamColour());   // the same colour keeps its fade
    EXPECT_EQ(window.p_homeTeamFadeColour(), (TeamColour_XB{0.3, 0.3, 0.3}));
}

TEST_F(PasteImport, BadTimeIsReportedAndTheWindowStays)
{
    auto& prompts = testsupport::scriptedPrompts();
    answerOptions("abc", "x");
    prompts.queueAnswer(0);   // "Invalid lead time"
    answerOptions("2", "x");
    prompts.queueAnswer(0);   // "Invalid lag time"
    answerOptions("2", "3", 1);   // Cancel
    testsupport::putTextOnClipboard(fixture("espn_play_by_play.txt"));
    IMPORT__Paste_ESPN_Web_Stats();

    EXPECT_TRUE(openTimelines().empty());
    const auto titles = alertTitles();
    ASSERT_EQ(titles.size(), 5u);
    EXPECT_EQ(titles[1], "Invalid lead time");
    EXPECT_EQ(prompts.shown()[1].alert.informativeText, "\"abc\" is not a valid number of seconds.");
    EXPECT_EQ(titles[3], "Invalid lag time");
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST(EspnLines, ReadsPlaysPeriodsAndHeadings)
{
    const struct {
        const char* line;
        int rowType;   // -1: no row
        double clock;
        const char* player;
        const char* assistant;
        int labelType;
        bool home;
    } cases[] = {
        {"19:38 John Smith made Two Point Layup. Assisted by Bob Jones. 2-0 ", kEspnPlay, 1178, "John Smith", "Bob Jones.",
         kEspnMadeTwo, false},
        {"  4:05\t \t10-8\tAl Roe missed Three Point Jumper.", kEspnPlay, 245, "Al Roe", "", kEspnMissedThree, true},
        {"4:05 \t10-8\tAl Roe Offensive R.", kEspnPlay, 245, "Al Roe", "", kEspnOffensiveRebound, true},
        {"4:05 \t10-8\tFoul on Al Roe", kEspnPlay, 245, "Al Roe", "", kEspnFoul, true},
        {"4:05 \t10-8\t Team Technical Foul", kEspnPlay, 245, "TEAM", "", kEspnFoul, true},
        {"4:05 Al Roe Block 10-8 ", kEspnPlay, 245, "Al Roe", "", kEspnBlock, false},
        {"4:05 \t10-8\tAl Roe Bad Pass Turnover", kEspnPlay, 245, "Al Roe Bad Pass", "", kEspnTurnover, true},
        {"4:05\t\t\t10-8\tAl Roe Steal", -1, 0, "", "", 0, false},          // only tabs before the score
        {"4:05 Al Roe Steal 10-8\t\t", -1, 0, "", "", 0, false},            // only tabs after it
        {"4:05 \t10-8\tFoul by Al Roe", -1, 0, "", "", 0, false},          // no "Foul on"
        {"4:05 \t10-8\tAl Roe made Layup. Assisted by", -1, 0, "", "", 0, false},
        {"4:05 \t10-8\tDuke Timeout", -1, 0, "", "", 0, false},
        {"4:05 \t10-8\tAl Roe Jump Ball", -1, 0, "", "", 0, false},
        {" 2nd Half Summary", kEspnStartOfHalf, -1, "", "", kEspnNoLabel, true},
        {"Second Overtime Summary", kEspnStartOfOvertime, -1, "", "", kEspnNoLabel, true},
        {"Box score", -1, 0, "", "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto row = EspnParseLine_XB(c.line);
        ASSERT_EQ(row.has_value(), c.rowType >= 0);
        if (!row)
            continue;
        EXPECT_EQ(row->p_rowType, c.rowType);
        EXPECT_EQ(row->p_time, c.clock);
        EXPECT_EQ(row->p_playerName, c.player);
        EXPECT_EQ(row->p_assistedByPlayerWithName, c.assistant);
        EXPECT_EQ(row->p_labelType, c.labelType);
        EXPECT_EQ(row->p_actionIsHomeTeam, c.home);
    }
    const auto heading = EspnParseLine_XB("TIME \tDuke\t SCORE  UNC ");
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->p_rowType, kEspnHeading);
    EXPECT_EQ(heading->p_visitingTeamHeading, "Duke");
    EXPECT_EQ(heading->p_homeTeamHeading, "UNC");
}

TEST(EspnLines, GameTimeAndNames)
{
    const struct {
        const char* text;
        std::vector<double> times;
    } cases[] = {
        {"19:38 A B Steal 0-0 \n", {22}},   // no half heading: the first half
        {"1st Half Summary\n19:38 A B Steal 0-0 \n2nd Half Summary\n19:38 A B Steal 0-0 \n", {22, 1222}},
        {"2nd Half Summary\n2nd Half Summary\nFirst Overtime Summary\n4:00 A B Steal 0-0 \n"
         "Second Overtime Summary\n4:00 A B Steal 0-0 \n",
         {2460, 2760}},
    };
    for (const auto& c : cases) {
        auto rows = EspnParseText_XB(c.text);
        EspnAdjustRowTimes_XB(rows);
        std::vector<double> times;
        for (const auto& row : rows)
            if (row.p_rowType == kEspnPlay)
                times.push_back(row.p_time);
        EXPECT_EQ(times, c.times) << c.text;
    }
    for (const auto& [name, formatted] : std::vector<std::pair<std::string, std::string>>{
             {"John Smith.", "Smith, J."}, {" .Bob Jones", "Jones, B."}, {"Madonna", "Madonna"},
             {"Mary Ann Lee", "Mary Ann Lee"}, {"John  Smith", "John  Smith"}, {"Émile Roux", "Roux, É."}})
        EXPECT_EQ(EspnFormatName_XB(name), formatted) << name;
}

TEST_F(PasteImport, EspnPageBecomesPlayerRowsAndPossession)
{
    answerOptions("2", "3");
    testsupport::putTextOnClipboard(fixture("espn_play_by_play.txt"));
    IMPORT__Paste_ESPN_Web_Stats();
    EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0);
    Time_Line__& timeline = importedTimeline("Imported ESPN Stats");

    EXPECT_EQ(rowsOf(timeline),
              (std::vector<std::string>{"Duke Blue Devils", "Duke Blue Devils Possession (approx)", "Jones, B.", "Smith, J.",
                                        "North Carolina Tar Heels", "North Carolina Tar Heels Possession (approx)",
                                        "Lee, D.", "Ray, C."}));
    EXPECT_EQ(instancesOf(timeline, "Smith, J."),
              (std::vector<Instance>{{"Smith, J.", 20, 25, Labels{{"FGA", "STAT"}, {"+2FG", "TYPE"}}}}));
    EXPECT_EQ(instancesOf(timeline, "Jones, B."),
              (std::vector<Instance>{{"Jones, B.", 20, 25, Labels{{"AST", "STAT"}}},
                                     {"Jones, B.", 63, 68, Labels{{"STL", "STAT"}}}}));
    EXPECT_EQ(instancesOf(timeline, "Ray, C."),
              (std::vector<Instance>{{"Ray, C.", 48, 53, Labels{{"REB", "STAT"}, {"DR", "TYPE"}}}}));
    EXPECT_EQ(instancesOf(timeline, "Lee, D."),
              (std::vector<Instance>{{"Lee, D.", 1498, 1503, Labels{{"FGA", "STAT"}, {"+3FG", "TYPE"}}}}));
    // "Team Technical Foul" of the visitors lands on their team row.
    EXPECT_EQ(instancesOf(timeline, "Duke Blue Devils"),
              (std::vector<Instance>{{"Duke Blue Devils", 1528, 1533, Labels{{"Foul", "STAT"}}}}));
    // A made shot hands the ball to the shooters 10 s before it and to the others at it.
    const std::string visiting = "Duke Blue Devils Possession (approx)";
    EXPECT_EQ(instancesOf(timeline, visiting),
              (std::vector<Instance>{{visiting, 0, 22, {}}, {visiting, 65, 1490, {}}, {visiting, 1500, 1530, {}}}));
    const std::string home = "North Carolina Tar Heels Possession (approx)";
    EXPECT_EQ(instancesOf(timeline, home),
              (std::vector<Instance>{{home, 22, 65, {}}, {home, 1490, 1500, {}}, {home, 1530, 1530.5, {}}}));

    RGBColor colour{};
    timeline.Get_Row_Colour_v2(4, colour);   // Smith, J.: the second of three visiting names
    EXPECT_NEAR(colour.red / 65535.0, 0.8 - 2.0 / 3 * 0.64, 0.002);
    timeline.Get_Row_Colour_v2(1, colour);
    EXPECT_EQ(colour.red, 0);
}

TEST_F(PasteImport, TextWithoutStatsLeavesNoTimeline)
{
    const struct {
        const char* text;
        void (*import)();
        const char* message;
    } cases[] = {
        {"Box score\nPTS REB AST\n", IMPORT__Paste_ESPN_Web_Stats, "Could not find any ESPN stats in the pasteboard"},
        {"", IMPORT__Paste_ESPN_Web_Stats, "Could not get data from the pasteboard"},
        {"HOME TEAM: A TIME SCORE MAR VISITORS: B\n", IMPORT__Paste_StatCrew_Stats,
         "Could not find any StatCrew stats in the pasteboard"},
        {"", IMPORT__Paste_StatCrew_Stats, "Could not get data from the pasteboard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        testsupport::scriptedPrompts().reset();
        answerOptions("2", "3");
        testsupport::scriptedPrompts().queueAnswer(0);
        testsupport::putTextOnClipboard(c.text);
        c.import();
        EXPECT_TRUE(openTimelines().empty());
        const auto titles = alertTitles();
        ASSERT_EQ(titles.size(), 2u);
        EXPECT_EQ(titles[1], c.message);
        EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0);
    }
}

TEST(StatCrewLines, ActionsAndNames)
{
    const struct {
        const char* text;
        const char* player;   // null: no action
        StatCrewAction_XB action;
    } cases[] = {
        {"GOOD! LAYUP by SMITH, JOHN(fastbreak)", "SMITH, JOHN", StatCrewAction_XB::madeTwoPoints},
        {"good! 3 ptr by Lee,Ann [paint]", "Lee,Ann", StatCrewAction_XB::madeThreePoints},
        {"MISSED JUMPER by ROE, AL", "ROE, AL", StatCrewAction_XB::missedTwoPoints},
        {"FOUL by JONES, BOB (P1T1)", "JONES, BOB", StatCrewAction_XB::foul},
        {"REBOUND (OFF) by (TEAM)", "(TEAM)", StatCrewAction_XB::offensiveRebound},
        {"  SUB OUT: KING, ED\x01", "KING, ED", StatCrewAction_XB::subOut},
        {"SUB IN : KING, ED", "KING, ED", StatCrewAction_XB::subIn},
        {"FT SHOT by KING, ED", nullptr, {}},
        {"TIMEOUT 30SEC", nullptr, {}},
        {"", nullptr, {}},
        {"JUMP BALL", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = StatCrewImporter_XB::f_parseActionString(c.text);
        ASSERT_EQ(parsed.has_value(), c.player != nullptr);
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->first, c.player);
        EXPECT_EQ(parsed->second, c.action);
    }
    for (const auto& [name, formatted] : std::vector<std::pair<std::string, std::string>>{
             {"SMITH, JOHN", "SMITH, J."}, {"John Smith.", "Smith, J."}, {"SMITH,JOHN", "SMITH,JOHN"},
             {"A B C", "A B C"}})
        EXPECT_EQ(StatCrewImporter_XB::f_formatPlayerName(name), formatted) << name;
}

TEST_F(PasteImport, StatCrewReportGivesStatsAndMinutes)
{
    answerOptions("2", "3");
    testsupport::putTextOnClipboard(fixture("statcrew_play_by_play.txt"));
    IMPORT__Paste_StatCrew_Stats();
    EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0);
    Time_Line__& timeline = importedTimeline("Imported StatCrew Stats");

    EXPECT_EQ(rowsOf(timeline), (std::vector<std::string>{"Bulldogs", "BROWN, A. Stats", "BROWN, A. Minutes",
                                                          "JONES, B. Stats", "JONES, B. Minutes", "KING, E. Stats",
                                                          "KING, E. Minutes", "Wildcats", "SMITH, J. Stats",
                                                          "SMITH, J. Minutes"}));
    const auto minutes = [&](const std::string& player) {
        std::vector<std::pair<double, double>> spans;
        for (const Instance& instance : instancesOf(timeline, player + " Minutes"))
            spans.emplace_back(instance.start, instance.end);
        return spans;
    };
    using Spans = std::vector<std::pair<double, double>>;
    EXPECT_EQ(minutes("SMITH, J."), (Spans{{0, 300}, {1200, 2400}}));   // back on court from the second half
    EXPECT_EQ(minutes("JONES, B."), (Spans{{0, 1200}}));
    EXPECT_EQ(minutes("BROWN, A."), (Spans{{0, 1200}}));
    EXPECT_EQ(minutes("KING, E."), (Spans{{480, 1200}, {2400, 2700}}));

    EXPECT_EQ(instancesOf(timeline, "SMITH, J. Stats"),
              (std::vector<Instance>{{"SMITH, J. Stats", 18, 23, Labels{{"FGA", "STAT"}, {"+2FG", "TYPE"}}},
                                     {"SMITH, J. Stats", 1798, 1803, Labels{{"TO", "STAT"}}}}));
    EXPECT_EQ(instancesOf(timeline, "JONES, B. Stats"),
              (std::vector<Instance>{{"JONES, B. Stats", 38, 43, Labels{{"FOUL", "STAT"}}}}));
    EXPECT_EQ(instancesOf(timeline, "Wildcats"),
              (std::vector<Instance>{{"Wildcats", 358, 363, Labels{{"REB", "STAT"}, {"DR", "TYPE"}}}}));
    EXPECT_EQ(instancesOf(timeline, "KING, E. Stats"),
              (std::vector<Instance>{{"KING, E. Stats", 2458, 2463, Labels{{"STL", "STAT"}}}}));
}

TEST(XosPlaylist, LengthsClipLinesAndNumberTexts)
{
    const struct {
        const char* text;
        double seconds;
    } lengths[] = {{"00:00:01:15x", 1.5}, {"01:02:03:06x", 3723.2}, {"0a:00:0b:00x", 0}, {"", 0}};
    for (const auto& length : lengths) {
        double seconds = -1;
        XOS__Convert_time_string_to_long(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(length.text)).get(), seconds);
        EXPECT_NEAR(seconds, length.seconds, 1e-9) << length.text;
    }
    double missing = 0;
    XOS__Convert_time_string_to_long(nullptr, missing);
    EXPECT_EQ(missing, -999);

    for (const auto& [text, number] : std::vector<std::pair<const char*, SInt32>>{{"12.5", 1}, {"-3", 1}, {"", 0}, {"1a", 0}, {"1:2", 0}})
        EXPECT_EQ(isStringNumber(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get()), number) << text;

    // Carriage returns, line feeds or both end lines; an 11-character length or fewer than five
    // fields is no clip; the last title line places the comment column.
    g_XOS__Coach_Comments_Position = -1;
    const std::u16string_view text = u"a\tb\t00:00:01:00x\tCAT\tL1\r\n"
                                     u"a\tb\t00:00:01:00\tCAT\tL1\r"
                                     u"a\tb\t00:00:01:00x\tCAT\n"
                                     u"a\tb\tc\td\t06 COACHES COMMENTS\n"
                                     u"a\tb\t00:00:02:00x\tCAT\tL2";
    const std::vector<std::u16string_view> clips = XOS_Tab_Del__Clip_Lines(text);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(XOS_Tab_Del__Clip_Fields(clips[0]),
              (std::vector<std::u16string_view>{u"00:00:01:00x", u"CAT", u"L1"}));
    EXPECT_EQ(clips[1], u"a\tb\t00:00:02:00x\tCAT\tL2");
    EXPECT_EQ(g_XOS__Coach_Comments_Position, 4);
}

TEST_F(PasteImport, PlaylistClipsLieEndToEndWithGroupedLabelsAndComments)
{
    testsupport::putTextOnClipboard(fixture("xos_playlist.txt"));
    EXPECT_EQ(XOS_Tab_Del__Import(), 0);
    EXPECT_TRUE(alertTitles().empty());
    Time_Line__& timeline = importedTimeline("XOS Import");

    EXPECT_EQ(instancesOf(timeline, "OFF"),
              (std::vector<Instance>{{"OFF", 0, 5, Labels{{"Pick", "Group1"}, {"Made", "Group2"}, {"Left", "Group3"}}},
                                     {"OFF", 15, 17.5, Labels{{"Fast", "Group1"}, {"Made", "Group2"}, {"Centre", "Group3"}}}}));
    EXPECT_EQ(instancesOf(timeline, "DEF"),
              (std::vector<Instance>{{"DEF", 5, 15, Labels{{"Zone", "Group1"}, {"Miss", "Group2"}, {"Right", "Group3"}}}}));
    EXPECT_TRUE(instancesOf(timeline, "SHO").empty());

    std::vector<std::string> comments;
    const SInt32 offence = timeline.Get_Row_with_category_Name_cf(CFSTR("OFF"));
    for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(offence); ++slot)
        comments.push_back(CFStringToUTF8(timeline.Get_instance_struct_Handle(offence, slot)->free_text.get()));
    EXPECT_EQ(comments, (std::vector<std::string>{"Good spacing", "Late"}));
    const SInt32 defence = timeline.Get_Row_with_category_Name_cf(CFSTR("DEF"));
    EXPECT_FALSE(timeline.Get_instance_struct_Handle(defence, 1)->free_text);
}

TEST_F(PasteImport, PlaylistLinesEndedEveryWayWithTheCommentTitleLastKeepTheirClipsAndLabels)
{
    testsupport::putTextOnClipboard("1\tA\t00:00:02:00x\tOFFENCE\tPick\tNote one\r\r\n"
                                    "2\tB\t00:00:03:15x\tDEFENCE\tZone\t\tDeep\n\r"
                                    "3\tC\t00:00:01:00x\tOFFENCE\tFast\tNote two\tWide\t\r"
                                    "Clip\tName\tLength\tCategory\tPlay\t06 COACHES COMMENT\n");
    EXPECT_EQ(XOS_Tab_Del__Import(), 0);
    Time_Line__& timeline = importedTimeline("XOS Import");
    EXPECT_EQ(instancesOf(timeline, "OFF"),
              (std::vector<Instance>{{"OFF", 0, 2, Labels{{"Pick", "Group1"}}},
                                     {"OFF", 5.5, 6.5, Labels{{"Fast", "Group1"}, {"Wide", "Group2"}}}}));
    EXPECT_EQ(instancesOf(timeline, "DEF"),
              (std::vector<Instance>{{"DEF", 2, 5.5, Labels{{"Zone", "Group1"}, {"Deep", "Group2"}}}}));
    std::vector<std::string> comments;
    for (const char* row : {"OFF", "DEF"}) {
        const SInt32 at = timeline.Get_Row_with_category_Name_cf(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(row)).get());
        for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(at); ++slot) {
            const auto& text = timeline.Get_instance_struct_Handle(at, slot)->free_text;
            comments.push_back(text ? CFStringToUTF8(text.get()) : "-");
        }
    }
    EXPECT_EQ(comments, (std::vector<std::string>{"Note one", "Note two", "-"}));
}

TEST_F(PasteImport, PlaylistWithoutCommentColumnStartsAtGroupZeroAndAClipboardWithoutClipsLeavesNoTimeline)
{
    testsupport::putTextOnClipboard("1\tA\t00:00:04:00x\tPLAY\tFirst\tSecond\n");
    XOS_Tab_Del__Import();
    EXPECT_EQ(instancesOf(importedTimeline("XOS Import"), "PLA"),
              (std::vector<Instance>{{"PLA", 0, 4, Labels{{"First", "Group0"}, {"Second", "Group1"}}}}));
    for (Time_Line__* timeline : openTimelines())
        delete timeline;

    for (const auto& [pasted, told] :
         {std::pair<std::string, std::string>{"", "Could not find any suitable XOS data in the clipboard to import."},
          {"Clip\tCategory\tLength\n",
           "Nothing was imported: the clipboard holds no XOS playlist data that this import reads."}}) {
        testsupport::scriptedPrompts().reset();
        testsupport::scriptedPrompts().queueAnswer(0);
        testsupport::putTextOnClipboard(pasted);
        EXPECT_EQ(XOS_Tab_Del__Import(), 0);
        EXPECT_EQ(alertTitles(), (std::vector<std::string>{told}));
        EXPECT_TRUE(openTimelines().empty());
    }
}
