#include "importers/dfl/import.h"

#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/toolbox/windows/window.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kMatch = std::string(QUILL_FIXTURES_DIR) + "/imports/dfl/";

// "row: start-end label/group ..." of every instance, rows in order.
std::vector<std::string> describeRows(const DFLRows& rows)
{
    std::vector<std::string> lines;
    for (const auto& row : rows)
        for (const auto& instance : row->instances()) {
            char times[64];
            std::snprintf(times, sizeof times, ": %g-%g", instance->startTime(), instance->endTime());
            std::string line = row->name().value_or("") + times;
            for (const auto& label : instance->labels())
                line += " " + label.name + "/" + label.group.value_or("");
            lines.push_back(line);
        }
    return lines;
}

std::vector<std::string> describeTimeline(const Time_Line__& timeline)
{
    std::vector<std::string> lines;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
            auto name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
            double start = 0;
            double end = 0;
            SInt32 selected = 0;
            timeline.Get_Instance_Info(0, row, slot, start, end, selected);
            char times[64];
            std::snprintf(times, sizeof times, ": %g-%g", start, end);
            std::string line = CFStringToUTF8(name.get()) + times;
            for (SInt32 n = 1; const xLabels_class__* label = timeline.Get_XLabel_class_Ptr_AbsPos(row, slot, n); ++n)
                line += " " + CFStringToUTF8(static_cast<CFStringRef>(
                                  CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), 0)));
            lines.push_back(line);
        }
    return lines;
}

std::vector<Time_Line__*> openTimelines()
{
    std::vector<Time_Line__*> timelines;
    For_Each_Timeline([&](Time_Line__& timeline) { timelines.push_back(&timeline); });
    return timelines;
}

class DFLImport : public testing::Test {
protected:
    DFLImport() { platform::setScreenService(&screens_); }
    ~DFLImport() override
    {
        for (Time_Line__* timeline : openTimelines()) {
            timeline->set_changed_since_save(0);
            delete timeline;
        }
        platform::setScreenService(nullptr);
    }
    static void choose(const std::string& path)
    {
        platform::OpenPanelAnswer answer;
        answer.confirmed = true;
        answer.path = path;
        testsupport::scriptedPrompts().queueOpenPanelAnswer(answer);
    }
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 40, 1440, 838)}}};
};

}  // namespace

TEST(DFLReading, DatesColoursNamesAndLeadLag)
{
    EXPECT_EQ(DFLEventDate("1970-01-01T00:00:10.250Z"), 10.25);
    EXPECT_EQ(DFLEventDate("1970-01-01T02:00:00.000+02:00"), 0.0);
    EXPECT_EQ(DFLEventDate("1970-01-01T00:00:00.000-01:30"), 5400.0);
    for (const char* bad : {"", "2026-13-01T00:00:00.000Z", "2026-05-03 15:30:00", "2026-05-03T15:30:00.000+02"})
        EXPECT_FALSE(DFLEventDate(bad)) << bad;

    const RGBColor player = DFLColorFromRGBHex("#000000", 0.5);
    EXPECT_EQ(player.red, static_cast<unsigned short>(0.2 * 65535 + 0.5));   // black players' rows are grey
    EXPECT_EQ(DFLColorFromRGBHex("#000000", 1.0).red, 0);
    EXPECT_EQ(DFLColorFromRGBHex("#FF0000", 0.5).red, static_cast<unsigned short>(0.5 * 65535 + 0.5));

    EXPECT_EQ(DFLSplitEventName("ShotAtGoal"), "Shot At Goal");
    EXPECT_EQ(DFLLeadLag("KickOff"), (std::pair<double, double>{1, 1}));
    EXPECT_EQ(DFLLeadLag("Save"), (std::pair<double, double>{30, 5}));
    EXPECT_EQ(DFLLeadLag("Offside"), (std::pair<double, double>{15, 5}));
    EXPECT_EQ(DFLLeadLag("Pass"), (std::pair<double, double>{5, 5}));
}

TEST(DFLReading, AttributeLabels)
{
    const KQDFLRowsGenerator generator("T1", "T2", {{"T1", "Lakeside"}}, {}, {{"P1", "Ann Lee"}});
    const struct {
        const char* key;
        const char* value;
        const char* name;    // null: no label
        const char* group;
    } cases[] = {
        {"Evaluation", "successfullyCompleted", "SuccessfullyCompleted", "Pass"},
        {"Player", "P1", "Ann Lee", "Player"},
        {"Player", "p9", "P9", "Player"},
        {"TeamFouler", "T1", "Lakeside", "TeamFouler"},
        {"CardColor", "yellow", "YellowCard", "Foul"},
        {"GameSection", "firstHalf", "FirstHalf", "GameSection"},
        {"Solo", "TRUE", "Solo", "Shot"},
        {"Solo", "false", nullptr, nullptr},
        {"CounterAttack", "BeforePenalty", "CounterAttackBeforePenalty", "Shot"},
        {"CounterAttack", "beforePenalty", nullptr, nullptr},
        {"ChanceEvaluation", "none", "NoChance", "Shot"},
        {"GoalkeeperMovement", "left", "GoalKeeperLeft", "PenaltyKick"},
        {"GoalkeeperMovement", "Left", "Left", "PenaltyKick"},
        {"GoalkeeperMovement", "NONE", "GoalKeeperStationary ", "PenaltyKick"},
        {"RetakeReason", "encroachment", "Retake,Encroachment", "PenaltyKick"},
        {"ShotPlacing", "", "Miss", "Shot"},
        {"ThrowIn", "whatever", "ThrowIn", "Pass"},
        {"DecisionTimestamp", "2026-05-03T15:30:00.000Z", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const auto label = generator.labelWithName(c.value, c.key);
        ASSERT_EQ(label.has_value(), c.name != nullptr);
        if (label) {
            EXPECT_EQ(label->name, c.name);
            EXPECT_EQ(label->group, c.group);
        }
    }
}

TEST(DFLReading, MatchFilesBecomeRowsOfPlayersAndEvents)
{
    KQDFLEventImporter importer;
    const auto [rows, error] = importer.importDFLXML(kMatch + "events_raw_M1.xml");
    ASSERT_FALSE(error) << error->message;
    EXPECT_EQ(importer.team1(), "T1");   // Lakeside sorts before Riverton, so the teams were swapped
    EXPECT_EQ(describeRows(rows),
              (std::vector<std::string>{
                  "Sync: -1-1",
                  "Bo Kim: 55-65 FoulAgainst/Event Tactical/Foul",
                  "Bo Kim: 55-75 Offside/Event",
                  "Bo Kim: 75-85 Pass/Event SuccessfullyCompleted/Pass",
                  "Ann Lee: 10-45 Save/Event LeftLeg/ShotType",
                  "Lakeside Save: 10-45 Ann Lee/Player LeftLeg/ShotType",
                  "Lakeside Offside: 55-75 Bo Kim/Player",
                  "Lakeside Foul Against: 55-65 Tactical/Foul Bo Kim/Player",
                  "Lakeside Pass: 75-85 Bo Kim/Player SuccessfullyCompleted/Pass",
                  "Cai Berg: -1-1 KickOff/Event FirstHalf/GameSection",
                  "Cai Berg: 10-45 ShotAtGoal/Event LeftLeg/ShotType SavedShot/ShotOutcome",
                  "Cai Berg: 55-65 FoulDrawn/Event Tactical/Foul",
                  "Riverton Shot At Goal: 10-45 Cai Berg/Player LeftLeg/ShotType SavedShot/ShotOutcome",
                  "Riverton Foul Drawn: 55-65 Tactical/Foul Cai Berg/Player",
                  "Riverton Kick Off: -1-1 Cai Berg/Player FirstHalf/GameSection",
              }));
}

namespace {

// A match folder written for a test: the event file (events_raw_M7.xml), clubs whose names sort
// the second team first, and the players.
std::string writeMatch(const std::filesystem::path& folder, const std::string& events)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "events_raw_M7.xml") << "<?xml version=\"1.0\"?><PutDataRequest>" << events << "</PutDataRequest>";
    std::ofstream(folder / "clubs.xml") << "<R><Club ClubId=\"T1\" ShortNameEnglish=\"Zeta\" ClubColorOneRGB=\"#00FF00\"/>"
                                           "<Club ClubId=\"T2\" ShortNameEnglish=\"Alpha\" ClubColorOneRGB=\"#FF0000\"/></R>";
    std::ofstream(folder / "matchinformation_M7.xml")
        << "<R><Player PersonId=\"P1\" FirstName=\"Ann\" LastName=\"Lee\"/><Player PersonId=\"P2\" FirstName=\"Bo\" LastName=\"Kim\"/>"
           "<Player PersonId=\"P3\" FirstName=\"Cai\" LastName=\"Berg\"/><Player PersonId=\"P5\" FirstName=\"Dan\" LastName=\"Fox\"/></R>";
    return (folder / "events_raw_M7.xml").string();
}

std::string event(int seconds, const std::string& elements)
{
    char time[64];
    std::snprintf(time, sizeof time, "2026-05-03T15:%02d:%02d.000Z", seconds / 60 % 60, seconds % 60);
    return std::string("<Event EventTime=\"") + time + "\">" + elements + "</Event>";
}

}  // namespace

TEST(DFLReading, TeamsSeenLateUnknownTeamsAndAnEarlierLaterEventKeepTheirRows)
{
    // The tackle and the corner come before the second team is seen, the foul names a team of
    // neither side, and the game starts at the second event's time.
    const std::string events =
        event(20, "<TacklingGame WinnerTeam=\"T1\" LoserTeam=\"T2\" Winner=\"P1\" Loser=\"P3\" WinnerRole=\"withBallControl\"/>") +
        event(0, "<CornerKick Team=\"T1\" Player=\"P1\" Side=\"left\" DecisionTimestamp=\"2026-05-03T15:00:05.000Z\"/>") +
        event(30, "<Play Team=\"T1\" Player=\"P1\" Evaluation=\"successfullyCompleted\"><Pass/></Play>") +
        event(40, "<Foul TeamFouler=\"T9\" TeamFouled=\"T1\" Fouler=\"P9\" Fouled=\"P1\" FoulType=\"tactical\"/>") +
        event(50, "<SavedShot Team=\"T1\" GoalKeeper=\"P5\"/>") + event(60, "<ThrowIn Team=\"T1\" Player=\"P1\" Side=\"right\"/>") +
        event(61, "<Pass Team=\"T1\" Player=\"P2\" Height=\"high\"/>") + event(70, "<Offside Team=\"T2\" Player=\"P3\"/>") +
        event(80, "<KickOff Team=\"T2\" Player=\"P3\" GameSection=\"secondHalf\"/>") +
        event(90, "<ShotAtGoal Team=\"T2\" Player=\"P3\" TypeOfShot=\"head\"><SuccessfulShot Team=\"T2\" Player=\"P3\"/></ShotAtGoal>") +
        event(95, "<Penalty Team=\"T2\" CausingPlayer=\"P1\" FouledPlayer=\"P3\" DecisionTimestamp=\"2026-05-03T15:01:36.000Z\"/>");
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dfl-late-teams";
    KQDFLEventImporter importer;
    const auto [rows, error] = importer.importDFLXML(writeMatch(folder, events));
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(error) << error->message;
    EXPECT_EQ(importer.team1(), "T2");   // Alpha sorts before Zeta
    EXPECT_EQ(describeRows(rows),
              (std::vector<std::string>{
                  "Sync: 79-81",
                  "Cai Berg: 15-25 TackleDefending/Event",
                  "Cai Berg: 55-75 Offside/Event",
                  "Cai Berg: 60-95 ShotAtGoal/Event Head/ShotType SuccessfulShot/ShotOutcome",
                  "Cai Berg: 79-81 KickOff/Event SecondHalf/GameSection",
                  "Cai Berg: 81-101 PenaltyDrawn/Event",
                  "Dan Fox: 20-55 Save/Event 2026-05-03T15:00:50.000Z/EventTime",
                  "Alpha Shot At Goal: 60-95 Cai Berg/Player Head/ShotType SuccessfulShot/ShotOutcome",
                  "Alpha Goal: 60-95 Cai Berg/Player Head/ShotType",
                  "Alpha Save: 20-55 2026-05-03T15:00:50.000Z/EventTime Dan Fox/Player",
                  "Alpha Offside: 55-75 Cai Berg/Player",
                  "Alpha Penalty Drawn: 81-101 Cai Berg/Player",
                  "Alpha Corner Against: -10-10",
                  "Alpha Tackle Defending: 15-25 Cai Berg/Player",
                  "Alpha Kick Off: 79-81 Cai Berg/Player SecondHalf/GameSection",
                  "Bo Kim: 56-66 Pass/Event High/PassHeight 2026-05-03T15:01:01.000Z/EventTime ThrowIn/Pass Right/ThrowIn",
                  "Ann Lee: 15-25 TackleAttacking/Event",
                  "Ann Lee: 25-35 Pass/Event SuccessfullyCompleted/Pass",
                  "Ann Lee: 35-45 FoulDrawn/Event Tactical/Foul",
                  "Ann Lee: 81-101 PenaltyAgainst/Event",
                  "P9: 35-45 FoulAgainst/Event Tactical/Foul",
                  "Zeta Foul Against: 35-45 Tactical/Foul P9/Player",
                  "Zeta Foul Drawn: 35-45 Tactical/Foul Ann Lee/Player",
                  "Zeta Penalty Against: 81-101 Ann Lee/Player",
                  "Zeta Corner Kick: -5-5 Ann Lee/Player 2026-05-03T15:00:30.000Z/EventTime Left/CornerKick",
                  "Zeta Corner Drawn: -10-10",
                  "Zeta Throw In: 55-65 Ann Lee/Player 2026-05-03T15:01:01.000Z/EventTime Right/ThrowIn",
                  "Zeta Tackle Attacking: 15-25 Ann Lee/Player",
                  "Zeta Pass: 25-35 Ann Lee/Player SuccessfullyCompleted/Pass",
                  "Zeta Pass: 56-66 Bo Kim/Player High/PassHeight 2026-05-03T15:01:01.000Z/EventTime ThrowIn/Pass Right/ThrowIn",
              }));
}

TEST(DFLReading, ASecondTeamSeenAfterThousandsOfElementsStillNamesTheFirstRows)
{
    std::string events = event(0, "<TacklingGame WinnerTeam=\"T2\" LoserTeam=\"T1\" Winner=\"P3\" Loser=\"P1\"/>");
    for (int i = 0; i < 6'000; ++i)
        events += event(i % 3000, "<Offside Team=\"T1\" Player=\"P" + std::to_string(1 + i % 2) + "\"/>");
    events += event(3001, "<CornerKick Team=\"T1\" Player=\"P1\" DecisionTimestamp=\"2026-05-03T15:50:00.000Z\"/>");
    events += event(3002, "<Offside Team=\"T2\" Player=\"P3\"/>");
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dfl-second-team-late";
    KQDFLEventImporter importer;
    const auto [rows, error] = importer.importDFLXML(writeMatch(folder, events));
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(error) << error->message;
    std::vector<std::string> summary;
    for (const auto& row : rows) {
        const auto lines = describeRows({row});
        summary.push_back(row->name().value_or("") + " x" + std::to_string(lines.size()) + " " + lines.front() + " | " + lines.back());
    }
    EXPECT_EQ(summary,
              (std::vector<std::string>{
                  "Cai Berg x2 Cai Berg: -5-5 TackleDefending/Event | Cai Berg: 2987-3007 Offside/Event",
                  "Alpha Offside x1 Alpha Offside: 2987-3007 Cai Berg/Player | Alpha Offside: 2987-3007 Cai Berg/Player",
                  "Alpha Corner Against x1 Alpha Corner Against: 2985-3005 | Alpha Corner Against: 2985-3005",
                  "Alpha Tackle Defending x1 Alpha Tackle Defending: -5-5 Cai Berg/Player | Alpha Tackle Defending: -5-5 Cai Berg/Player",
                  "Bo Kim x3000 Bo Kim: -14-6 Offside/Event | Bo Kim: 2984-3004 Offside/Event",
                  "Ann Lee x3001 Ann Lee: -15-5 Offside/Event | Ann Lee: 2983-3003 Offside/Event",
                  "Zeta Offside x6000 Zeta Offside: -15-5 Ann Lee/Player | Zeta Offside: 2984-3004 Bo Kim/Player",
                  "Zeta Corner Kick x1 Zeta Corner Kick: 2996-3006 Ann Lee/Player 2026-05-03T15:50:02.000Z/EventTime | Zeta Corner Kick: 2996-3006 Ann Lee/Player 2026-05-03T15:50:02.000Z/EventTime",
                  "Zeta Corner Drawn x1 Zeta Corner Drawn: 2985-3005 | Zeta Corner Drawn: 2985-3005",
                  "Zeta Tackle Attacking x1 Zeta Tackle Attacking: -5-5 Ann Lee/Player | Zeta Tackle Attacking: -5-5 Ann Lee/Player",
              }));
}

TEST_F(DFLImport, OverlappingInstancesOfARowMergeIntoTheNewTimeline)
{
    choose(kMatch + "events_raw_M1.xml");
    KQDFLImportManager::presentOpenPanel();
    const auto timelines = openTimelines();
    ASSERT_EQ(timelines.size(), 1u);
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString(timelines.front()->window_ref(), &title), noErr);
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(title).get()), "events_raw_M1");
    EXPECT_TRUE(IsWindowVisible(timelines.front()->window_ref()));
    const auto lines = describeTimeline(*timelines.front());
    const auto kim = std::ranges::find_if(lines, [](const std::string& line) { return line.starts_with("Bo Kim"); });
    ASSERT_NE(kim, lines.end());
    // 55-65 and 55-75 become one instance with both instances' labels; 75-85 only touches it.
    EXPECT_EQ(*kim, "Bo Kim: 55-75 FoulAgainst Tactical Offside");
    EXPECT_EQ(*(kim + 1), "Bo Kim: 75-85 Pass SuccessfullyCompleted");
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(DFLImport, BrokenMatchShowsItsMessageAndMakesNoWindow)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dfl-broken";
    const auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories((folder / name).parent_path());
        std::ofstream(folder / name) << text;
    };
    const std::string events = "<R><Event EventTime=\"2026-05-03T15:30:00.000Z\"/><Pass Team=\"A\"/><Pass Team=\"B\"/></R>";
    const std::string clubs = "<R><Club ClubId=\"A\" ShortNameEnglish=\"A\"/></R>";
    const std::string players = "<R><Player PersonId=\"P\"/></R>";
    const struct {
        std::vector<std::pair<std::string, std::string>> files;
        const char* chosen;
        const char* message;
    } cases[] = {
        {{{"events_M1.xml", events}}, "events_M1.xml", "Match file events_M1.xml is invalid"},
        {{{"events_raw_M1.xml", "<R><Pass Team=\"A\"/></R>"}}, "events_raw_M1.xml", "Match file events_raw_M1.xml is invalid"},
        {{{"events_raw_M1.xml", "<R><Pass"}}, "events_raw_M1.xml", "Match file events_raw_M1.xml is invalid"},
        {{{"events_raw_M1.xml", events}}, "events_raw_M1.xml", "Unable to locate clubs file"},
        {{{"events_raw_M1.xml", events}, {"clubs.xml", "<R/>"}}, "events_raw_M1.xml", "Clubs file clubs.xml is invalid"},
        {{{"events_raw_M1.xml", events}, {"clubs.xml", clubs}, {"matchinformation_M2.xml", players}},
         "events_raw_M1.xml", "Unable to locate Match Information file for this match"},
        {{{"events_raw_M1.xml", events}, {"clubs.xml", clubs}, {"matchinformation_M1.xml", "<R/>"}},
         "events_raw_M1.xml", "Match Information file is invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::filesystem::remove_all(folder);
        for (const auto& [name, text] : c.files)
            write(name, text);
        testsupport::scriptedPrompts().reset();
        testsupport::scriptedPrompts().queueAnswer(0);
        choose((folder / c.chosen).string());
        KQDFLImportManager::presentOpenPanel();
        ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
        EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, c.message);
        EXPECT_TRUE(openTimelines().empty());
    }
    std::filesystem::remove_all(folder);
}
