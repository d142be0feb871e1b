// The clip-log import: the reading of App_Data values by the position of "MOD", the clips turned
// into player, team and minutes rows with grouped labels, the row order and the possession rows.
#include "importers/import_timelines_fixture.h"

#include "importers/shared/grouped_labels.h"
#include "importers/nba/nba_entertainment_import.h"
#include "importers/nba/nba_entertainment_possession.h"
#include "model/timeline/labels.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

const std::string kClipLog = std::string(QUILL_FIXTURES_DIR) + "/imports/nba_entertainment.xml";

std::vector<std::string> rowNames(const Time_Line__& timeline)
{
    std::vector<std::string> names;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        names.push_back(CFStringToUTF8(timeline.Get_Row_Name_cfStr_Ptr(row)));
    return names;
}

class NbaEntertainmentImport : public ImportTimelinesTest {
protected:
    Time_Line__* importClipLog()
    {
        testsupport::scriptedPrompts().queueAnswer(2);   // "Is Reyes T on the team Spurs": No
        c_NBA_ENTERTAINMENT import({kClipLog});
        WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
        return window ? Class_TiLi(window) : nullptr;
    }
};

}  // namespace

TEST(NbaEntertainmentNames, TrimmedNamesAndTeamIndexes)
{
    const std::vector<std::pair<std::string, std::string>> names{
        {"Sam Ortley", "Ortley S"}, {"Ortley", "Ortley"}, {"Sam ", "Sam "}, {"A B", "B A"}, {"", ""}};
    for (const auto& [name, trimmed] : names) {
        std::string text = name;
        Trim_name_to_first_initial_last_name(text);
        EXPECT_EQ(text, trimmed) << name;
    }
    EXPECT_EQ(c_NBA_ENTERTAINMENT::teamIndex("Heat"), 15);
    EXPECT_EQ(c_NBA_ENTERTAINMENT::teamIndex("Wizards"), 30);
    EXPECT_EQ(c_NBA_ENTERTAINMENT::teamIndex("He"), 0);
    EXPECT_EQ(c_NBA_ENTERTAINMENT::teamIndex("Sonics"), 0);
}

TEST(NbaEntertainmentNames, ColourTextsAndSeparatedStrings)
{
    double red = 1, green = 1, blue = 1;
    KQNBAEntertainmentImporter::hexStringToRGB(CFSTR("#FF8000"), red, green, blue);
    EXPECT_EQ(red, 255.0 * 255);
    EXPECT_EQ(green, 128.0 * 255);
    EXPECT_EQ(blue, 0.0);
    KQNBAEntertainmentImporter::hexStringToRGB(nullptr, red, green, blue);
    EXPECT_EQ(red + green + blue, 0.0);

    const struct {
        const char* text;
        UniChar separator;
        const char* first;
        const char* second;
    } cases[] = {
        {"Made Shot: Jump Shot", ':', "Made Shot", "Jump Shot"},
        {"\x03" "Event\x03" "Made Shot", 3, "Event", "Made Shot"},
        {"\x03" "Event", 3, nullptr, nullptr},
        {"Rebound", ':', nullptr, nullptr},
    };
    for (const auto& c : cases) {
        CFStringRef first = nullptr;
        CFStringRef second = nullptr;
        Separate_String_TERYOIUYQ(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text)).get(), first, second, c.separator);
        EXPECT_EQ(first ? CFStringToUTF8(first) : "(null)", c.first ? c.first : "(null)") << c.text;
        EXPECT_EQ(second ? CFStringToUTF8(second) : "(null)", c.second ? c.second : "(null)") << c.text;
        Separate_String_TERYOIUYQ(nullptr, first, second, c.separator);   // releases both
        EXPECT_EQ(first, nullptr);
    }
}

TEST_F(NbaEntertainmentImport, ClipsBecomePlayerTeamAndMinutesRows)
{
    Time_Line__* timeline = importClipLog();
    ASSERT_NE(timeline, nullptr);

    EXPECT_EQ(times(*timeline, "Ortley S Stats"), (std::vector<std::pair<double, double>>{{10, 14}, {30, 31}}));
    EXPECT_EQ(groupedLabels(*timeline, "Ortley S Stats"),
              (std::vector<std::string>{"Event/Made Shot", "Assist By/Ben Carrow", "Event Type/Jump Shot",
                                        "Court Location/Left Corner"}));
    EXPECT_EQ(groupedLabels(*timeline, "Ortley S Stats", 2), (std::vector<std::string>{"Event/Free Throw", "Event Type/1 of 2"}));
    EXPECT_EQ(groupedLabels(*timeline, "Spurs"), (std::vector<std::string>{"Game-Time/11:40", "Quarter/1", "Result By/Ortley S",
                                                                          "Result/Made Shot", "Result type/Jump Shot"}));
    // The Quarter after the free throw is not read: the clip's reading ended there.
    EXPECT_EQ(groupedLabels(*timeline, "Spurs", 2), (std::vector<std::string>{"Game-Time/10:55", "Quarter/1", "Result By/Ortley S",
                                                                             "Result/Free Throw", "Result type/1 of 2"}));
    EXPECT_EQ(groupedLabels(*timeline, "Carrow B Stats"), (std::vector<std::string>{"Event/Assist"}));
    // "MOD" read by position: the Lakers clip names its values second and third.
    EXPECT_EQ(times(*timeline, "Reyes T Stats"), (std::vector<std::pair<double, double>>{{20, 22}}));
    EXPECT_EQ(groupedLabels(*timeline, "Reyes T Stats"), (std::vector<std::string>{"Event/Rebound"}));
    EXPECT_EQ(row(*timeline, "Lakers"), 0);   // a rebound makes no team item

    // Minutes of the whole period, clipped to the team clips.
    EXPECT_EQ(times(*timeline, "Ortley S Minutes"), (std::vector<std::pair<double, double>>{{10, 14}, {30, 31}}));
    EXPECT_TRUE(groupedLabels(*timeline, "Ortley S Minutes").empty());
    EXPECT_EQ(row(*timeline, "Combine Offence/Defence rows"), 0);

    // The analyst said Reyes T is not on the first team: his rows follow the second team's headers.
    const auto& shown = testsupport::scriptedPrompts().shown();
    ASSERT_FALSE(shown.empty());
    const std::vector<std::string> names = rowNames(*timeline);
    const auto at = [&](const char* name) { return std::ranges::find(names, name) - names.begin(); };
    const std::vector<const char*> order{"Spurs",          "Spurs Player Stats", "Ortley S Stats",
                                         "Carrow B Stats", "Lakers Player Stats", "Reyes T Stats", "Spurs Minutes",
                                         "Ortley S Minutes", "Carrow B Minutes",  "Lakers Minutes", "Reyes T Minutes"};
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i - 1] << " before " << order[i];
    RGBColor colour{};
    timeline->Get_Row_Colour_v2(row(*timeline, "Spurs Player Stats"), colour);
    EXPECT_EQ(colour.red + colour.green + colour.blue, 0);
}

TEST_F(NbaEntertainmentImport, PossessionRowsPerTeamBeforeTheOtherNewRows)
{
    Time_Line__* timeline = importClipLog();
    ASSERT_NE(timeline, nullptr);
    // Each clip arrives in both reading passes; the tidy step merges the twins.
    EXPECT_EQ(times(*timeline, "Spurs Possession"), (std::vector<std::pair<double, double>>{{9, 15}, {29, 32}}));
    EXPECT_EQ(times(*timeline, "Lakers Possession"), (std::vector<std::pair<double, double>>{{19, 23}}));
    EXPECT_EQ(groupedLabels(*timeline, "Spurs Possession"),
              (std::vector<std::string>{"Game-Time/11:40", "Quarter/1", "Result By/Sam Ortley", "Result/Made Shot",
                                        "Result type/Jump Shot"}));
    EXPECT_LT(row(*timeline, "Lakers Possession"), row(*timeline, "Spurs"));
    EXPECT_LT(row(*timeline, "Spurs Possession"), row(*timeline, "Spurs"));
}

TEST_F(NbaEntertainmentImport, UnreadableFileIsToldAndMakesNoTimeline)
{
    c_NBA_ENTERTAINMENT import({std::string(QUILL_FIXTURES_DIR) + "/imports/damaged-events.xml"});
    EXPECT_EQ(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW), nullptr);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText,
              "Nothing was imported: the file 'damaged-events.xml' holds no NBA entertainment data that this import reads.");
}

TEST_F(NbaEntertainmentImport, SubstitutionsGiveMinutesFromEntryToExit)
{
    // Pike J comes on at 100 s and goes off at 400 s; Ortley S goes off at 100 s and comes back at
    // 400 s for the rest of the period (to the last clip's end, 510 s). Minutes are clipped to the
    // team's clips (50-60, 90-450 and 500-510 s).
    testsupport::scriptedPrompts().queueAnswer(1);   // "Is Pike J on the team Spurs": Yes
    c_NBA_ENTERTAINMENT import({std::string(QUILL_FIXTURES_DIR) + "/imports/nba_entertainment_substitutions.xml"});
    WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    ASSERT_NE(window, nullptr);
    Time_Line__& timeline = *Class_TiLi(window);
    EXPECT_EQ(times(timeline, "Pike J Minutes"), (std::vector<std::pair<double, double>>{{100, 400}}));
    EXPECT_EQ(times(timeline, "Ortley S Minutes"),
              (std::vector<std::pair<double, double>>{{50, 60}, {90, 100}, {400, 450}, {500, 510}}));
    EXPECT_EQ(row(timeline, "Pike J Stats"), 0);   // a substitution is no event of the player
}
