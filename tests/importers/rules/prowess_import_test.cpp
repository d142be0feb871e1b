// The Prowess paste: rows cleaned, cut and taken apart, game times, the options and their checks,
// and the import into the front timeline with its labels and team colours.
#include "importers/rules/prowess_import.h"

#include "importers/import_timelines_fixture.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "support/environment.h"

#include <fstream>
#include <sstream>

namespace {

const std::string kProwessFixtures = std::string(QUILL_FIXTURES_DIR) + "/imports/";

std::string prowessPaste()
{
    std::ifstream file(kProwessFixtures + "prowess_paste.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> prowessMessages()
{
    std::vector<std::string> texts;
    for (const auto& shown : testsupport::scriptedPrompts().shown())
        texts.push_back(shown.alert.messageText);
    return texts;
}

class ProwessImport : public ImportTimelinesTest {
protected:
    ProwessImport()
    {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(Prowess_Import::optionsKey());
        testsupport::scriptedPrompts().reset();
    }
    ~ProwessImport() override { NSUserDefaults::standardUserDefaults()->removeObjectForKey(Prowess_Import::optionsKey()); }

    static std::array<double, 3> colourOf(Time_Line__& timeline, const char* name)
    {
        RGBColor colour{};
        timeline.Get_Row_Colour_v2(row(timeline, name), colour);
        return {colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0};
    }
};

}  // namespace

TEST(ProwessPaste, RowsAreCleanedCutAndTakenApart)
{
    Prowess_Import importer;
    ASSERT_TRUE(importer.initWithText(prowessPaste()));
    // The 16-field row is dropped; the 17-field one is padded; every row gains four fields.
    const auto& rows = importer.pastedRows();
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), 29u);
    struct Case {
        std::size_t row;
        std::vector<std::string> split;   // team, number, player, event, the fifth field's place
    };
    const Case cases[] = {
        {0, {"Eagles", "12", "J Smith", "Kick", "Kick"}},
        {1, {"Lions", "7", "A Brown", "Mark", "Mark"}},
        {2, {"Eagles", "3", "C Dee", "Tackle", "Tackle"}},   // the double blank cut to one
        {3, {"Lions", "3", "C Dee", "Kick", "Kick"}},        // up to the second " : "
        {5, {"", "", "", "Umpire bounce", "Umpire bounce"}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(std::vector<std::string>(rows[each.row].begin() + 4, rows[each.row].begin() + 9), each.split) << each.row;
    EXPECT_EQ(rows[0][0], "1001");   // leading blanks and quotes gone
    EXPECT_EQ(importer.team1Name(), "WCE");
    EXPECT_EQ(importer.team2Name(), "BL");
}

TEST(ProwessPaste, GameTimes)
{
    const std::pair<const char*, double> cases[] = {
        {"12:30", 750}, {"2:05", 125}, {"12:30:00", 750}, {"12:30.50", 750}, {"1a:3b", 630},
        {"1230", -1},   {"", -1},      {"123:45", -1},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(Import_Subclass::get_instance_time(text), seconds) << text;
}

TEST_F(ProwessImport, StatisticsBecomePlayerRowsColouredByTeam)
{
    Time_Line__* timeline = makeTimeline();
    const SInt32 coach = timeline->Add_Row();
    timeline->Set_Row_Name_cf(coach, CFSTR("Coach"), 1);
    timeline->Set_Row_Colour_v2(coach, 0, 1, 0);
    Prowess_Import importer;
    ASSERT_TRUE(importer.initWithText(prowessPaste()));
    ASSERT_TRUE(importer.Import());

    EXPECT_EQ(times(*timeline, "J Smith"), (std::vector<std::pair<double, double>>{{748, 755}}));
    EXPECT_EQ(labels(*timeline, "J Smith"),
              (std::vector<std::string>{"12:30", "14:05:10", "Period 1", "Eagles", "WCE", "Team 1: 6 points",
                                        "Team 2: 0 points", "6 points scored", "J Smith", "Player # 12",
                                        "Player ID: P12", "Kick", "Event code: K1", "Drop punt kick type", "Contested",
                                        "F50"}));
    // Period 3 counts from 3600 s; period 5 is no quarter.
    EXPECT_EQ(times(*timeline, "A Brown"), (std::vector<std::pair<double, double>>{{4348, 4355}}));
    EXPECT_EQ(times(*timeline, "C Dee"), (std::vector<std::pair<double, double>>{{1983, 1990}, {5698, 5705}}));
    EXPECT_EQ(labels(*timeline, "C Dee"),
              (std::vector<std::string>{"3:05", "Period 2", "Eagles", "WCE", "C Dee", "Player # 3", "Player ID: P3",
                                        "Tackle", "Event code: T1", "Free against"}));
    EXPECT_EQ(row(*timeline, "Umpire bounce"), 0);

    // First team blue, second red; the tally of C Dee (one event for each team) is black; the
    // timeline's own row keeps its colour.
    EXPECT_EQ(colourOf(*timeline, "J Smith"), (std::array<double, 3>{0, 0, 1}));
    EXPECT_EQ(colourOf(*timeline, "A Brown"), (std::array<double, 3>{1, 0, 0}));
    EXPECT_EQ(colourOf(*timeline, "C Dee"), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(colourOf(*timeline, "Coach"), (std::array<double, 3>{0, 1, 0}));
    EXPECT_TRUE(prowessMessages().empty());
}

TEST_F(ProwessImport, TimesAndQuartersAreCheckedAndTheOptionsRemembered)
{
    Time_Line__* timeline = makeTimeline();
    struct Case {
        double lead, lag;
        bool quarters;
        const char* message;   // null: imported
    };
    const Case cases[] = {
        {0, 0, true, "The lead and lag times cannot both be set to 0"},
        {-1, 3, true, "The lead and lag times must be set to 0 or more"},
        {1, 1, false, "No quarters have been selected"},
        {0, 3, true, nullptr},
    };
    for (const Case& each : cases) {
        testsupport::scriptedPrompts().reset();
        Prowess_Import importer;
        ASSERT_TRUE(importer.initWithText(prowessPaste()));
        importer.c_lead_time = each.lead;
        importer.c_lag_time = each.lag;
        for (ProwessSwitch quarter : {ProwessSwitch::first_quarter, ProwessSwitch::second_quarter,
                                      ProwessSwitch::third_quarter, ProwessSwitch::fourth_quarter})
            importer.include(quarter) = each.quarters;
        importer.include(ProwessSwitch::fourth_quarter) = each.quarters && each.message;
        importer.include(ProwessSwitch::errors) = false;
        importer.setTeamColours({0, 1, 0}, {1, 1, 0});
        EXPECT_EQ(importer.Import(), each.message == nullptr) << each.lead << " " << each.lag;
        EXPECT_EQ(prowessMessages(), each.message ? std::vector<std::string>{each.message} : std::vector<std::string>{});
    }
    // The fourth quarter was switched off: C Dee's event for the second team is neither imported
    // nor tallied.
    EXPECT_EQ(times(*timeline, "J Smith"), (std::vector<std::pair<double, double>>{{750, 753}}));
    EXPECT_EQ(times(*timeline, "C Dee"), (std::vector<std::pair<double, double>>{{1985, 1988}}));
    EXPECT_EQ(colourOf(*timeline, "J Smith"), (std::array<double, 3>{0, 1, 0}));
    EXPECT_EQ(colourOf(*timeline, "C Dee"), (std::array<double, 3>{0, 1, 0}));

    // A later importer starts with the choices of the last import.
    Prowess_Import later;
    ASSERT_TRUE(later.initWithText(prowessPaste()));
    EXPECT_EQ(later.c_lead_time, 0);
    EXPECT_EQ(later.c_lag_time, 3);
    EXPECT_FALSE(later.include(ProwessSwitch::errors));
    EXPECT_TRUE(later.include(ProwessSwitch::kick_type));
    EXPECT_FALSE(later.include(ProwessSwitch::fourth_quarter));
    EXPECT_EQ(later.teamColour(2).red, 1);
    EXPECT_EQ(later.teamColour(2).green, 1);
}

TEST_F(ProwessImport, WithoutDataOrTimelineNothingIsAdded)
{
    // No text on the clipboard: both messages in turn, no window.
    NSPasteboard* clipboard = NSPasteboard::generalPasteboard();
    clipboard->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks)).get(),
                                  nullptr);
    Prowess_Import::import_prowess();
    EXPECT_EQ(prowessMessages(), (std::vector<std::string>{"Could not find any suitable Import data in the clipboard to import.",
                                                    "Could not find prowess data on the clipboard."}));
    EXPECT_EQ(Prowess_Import::current(), nullptr);

    // Only one team: the second message.
    testsupport::scriptedPrompts().reset();
    Prowess_Import oneTeam;
    EXPECT_FALSE(oneTeam.initWithText("1,M,1,12:30,Eagles [1] A : Kick,,,,,,WCE,,,,,,"));
    EXPECT_EQ(prowessMessages(), (std::vector<std::string>{"Could not find prowess data on the clipboard."}));

    // No timeline window: the import ends quietly.
    testsupport::scriptedPrompts().reset();
    Prowess_Import importer;
    ASSERT_TRUE(importer.initWithText(prowessPaste()));
    EXPECT_TRUE(importer.Import());
    EXPECT_EQ(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW), nullptr);
    EXPECT_TRUE(prowessMessages().empty());
}

TEST_F(ProwessImport, TheMenuCommandOpensTheOptionsWindow)
{
    Time_Line__* timeline = makeTimeline();
    NSPasteboard* clipboard = NSPasteboard::generalPasteboard();
    const void* types[] = {NSPasteboardTypeString};
    clipboard->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks)).get(),
                                  nullptr);
    clipboard->setString_forType(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(prowessPaste())).get(), NSPasteboardTypeString);
    Prowess_Import::import_prowess();
    Prowess_Import* open = Prowess_Import::current();
    ASSERT_NE(open, nullptr);
    ASSERT_NE(open->import_Preferences_Window(), nullptr);
    // The window's Import reads its controls: the remembered defaults here.
    EXPECT_TRUE(open->import_Preferences_Window()->tryToPerform_with(CFSTR("Impt"), nullptr));
    EXPECT_EQ(Prowess_Import::current(), nullptr);
    EXPECT_EQ(times(*timeline, "C Dee"), (std::vector<std::pair<double, double>>{{1983, 1990}, {5698, 5705}}));
}
