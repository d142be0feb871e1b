#include "importers/dfl/import.h"

#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "model/timeline/window_timeline.h"
#include "platform/appkit/screen_service.h"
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
            timeline->changed_since_save = 0;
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
    const KQDFLRowsGenerator generator({}, 0, "T1", "T2", {{"T1", "Lakeside"}}, {}, {{"P1", "Ann Lee"}});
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

TEST_F(DFLImport, OverlappingInstancesOfARowMergeIntoTheNewTimeline)
{
    choose(kMatch + "events_raw_M1.xml");
    KQDFLImportManager::presentOpenPanel();
    const auto timelines = openTimelines();
    ASSERT_EQ(timelines.size(), 1u);
    CFStringRef title = nullptr;
    CopyWindowTitleAsCFString(timelines.front()->window_ref, &title);
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(title).get()), "events_raw_M1");
    EXPECT_TRUE(IsWindowVisible(timelines.front()->window_ref));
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
