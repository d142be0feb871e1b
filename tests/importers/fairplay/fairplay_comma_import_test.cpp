#include "importers/fairplay/fairplay_comma_import.h"

#include "importers/import_timelines_fixture.h"
#include "importers/shared/services.h"
#include "support/environment.h"
#include "ui/preferences/preference_store.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Prefs = Quillmatch_Preferences;
using Spans = std::vector<std::pair<double, double>>;

const std::string kCommaFixture = std::string(QUILL_FIXTURES_DIR) + "/imports/fairplay_comma.csv";

void setSwitch(const char* key, bool on)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    Prefs::setBool_forPane_withKey_withBool(CFSTR("Imports"), text.get(), on);
}

class FairplayCommaImport : public ImportTimelinesTest {
protected:
    FairplayCommaImport()
    {
        for (const char* key : {"Fairplay_Rugby__Rows__Show_Player_Rows", "Fairplay_Rugby__Rows__Show_Team_Rows",
                                "Fairplay_Rugby__Labels__Show_Type", "Fairplay_Rugby__Labels__Show_Description",
                                "Fairplay_Rugby__Labels__Show_Zone"})
            setSwitch(key, true);
        for (const char* key : {"Fairplay_Rugby__Use_2_timelines", "Fairplay_Rugby__Link_movies_after_import",
                                "Fairplay_Rugby__Labels__Show_Team", "Fairplay_Rugby__Labels__Show_Player"})
            setSwitch(key, false);
        Prefs::setInt_forPane_withKey_withInt(CFSTR("Imports"), CFSTR("Fairplay_Rugby__Lead_Time"), 2);
        Prefs::setInt_forPane_withKey_withInt(CFSTR("Imports"), CFSTR("Fairplay_Rugby__Lag_Time"), 3);
        Prefs::setRGBColor_forPane_withKey_withColor(CFSTR("Imports"), CFSTR("Fairplay_Rugby__Team_1_color"),
                                                     RGBColor{0, 0, 65535});
        Prefs::setRGBColor_forPane_withKey_withColor(CFSTR("Imports"), CFSTR("Fairplay_Rugby__Team_2_color"),
                                                     RGBColor{65535, 0, 0});
    }

    // Runs the import on the fixture with the accessory as the preferences left it.
    static void importFixture()
    {
        platform::OpenPanelAnswer answer;
        answer.confirmed = true;
        answer.path = kCommaFixture;
        answer.accessory = Fairplay_Rugby::accessoryView();
        testsupport::scriptedPrompts().queueOpenPanelAnswer(answer);
        Fairplay_Rugby::import__Fairplay_Rugby();
    }

    // The made timelines, first made first.
    static std::vector<Time_Line__*> made()
    {
        std::vector<Time_Line__*> timelines;
        For_Each_Timeline([&](Time_Line__& timeline) { timelines.insert(timelines.begin(), &timeline); });
        return timelines;
    }

    static RGBColor rowColour(Time_Line__& timeline, const char* name)
    {
        const row_struct* record = timeline.Get_Handle_to_row_struct(row(timeline, name));
        return record ? record->c_RGB_row_Color : RGBColor{};
    }
};

}  // namespace

TEST(FairplayCommaText, ClockTextsAndDescriptionPrefixes)
{
    const std::vector<std::pair<std::string, double>> clocks{
        {"5:07", 307}, {"12:34", 754}, {"1:2:3", -1}, {"", -1}, {"1x:05", 605}, {"123:4", -1}};
    for (const auto& [text, seconds] : clocks)
        EXPECT_EQ(Fairplay_Rugby::timeStringToDouble(text), seconds) << text;

    const std::vector<std::pair<std::string, std::string>> descriptions{
        {"12:34 [7] Kick to touch", "Kick to touch"},
        {"1:23 [12] Lineout", "Lineout"},
        {"[3] Scrum", "Scrum"},
        {"12:34 ", "12:34 "},      // too short to lose its clock
        {"[12] ", "[12] "},
        {"Kick 12:34", "Kick 12:34"},
    };
    for (const auto& [text, stripped] : descriptions)
        EXPECT_EQ(Fairplay_Rugby::removeDesctiptionTimeAndNumberFromString(text), stripped) << text;
}

TEST(FairplayCommaText, DataLinesKeepQuotedCommasAndDropOtherLines)
{
    const auto lines = Fairplay_Rugby::dataLinesOfText(
        "No,Half,Clock,Team,Player,Type,Description,Zone\r\n"
        "1,1,\"5:07\",Lions,Bea,Kick,\"Kick, to touch\",22m\r\n"
        "2,1,0:10,Lions,Bea,Kick,Pass,22m,extra\n"
        "3,1,0:10,Lions,Bea,Kick,Pass\n"
        ",1,0:10,Lions,Bea,Kick,Pass,22m\n"
        "4,2,0:20,Hawks,,Try,,Own");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Fairplay_Rugby::Line{"1", "1", "5:07", "Lions", "Bea", "Kick", "Kick, to touch", "22m"}));
    EXPECT_EQ(lines[1], (Fairplay_Rugby::Line{"4", "2", "0:20", "Hawks", "", "Try", "", "Own"}));
}

TEST(FairplayCommaText, TheTabExportIsTheSecondForm)
{
    EXPECT_EQ(Fairplay_Rugby::get_file_version_number("Match\tStatType\tPenaltyReason\tPossession\tPenaltyReasonId\t"
                                                      "Qualifier4\tY%\n"),
              2);
    EXPECT_EQ(Fairplay_Rugby::get_file_version_number("Match\tStatType\tPossession\n"), 1);
}

TEST_F(FairplayCommaImport, OneTimelinePutsTheSecondHalfAfterTheFirst)
{
    importFixture();
    const auto timelines = made();
    ASSERT_EQ(timelines.size(), 1u);
    Time_Line__& timeline = *timelines.front();
    // The second half's clock starts again: it follows the first half's last clock (307 s) by 60 s.
    EXPECT_EQ(times(timeline, "Bea"), (Spans{{28, 33}, {425, 430}}));
    EXPECT_EQ(times(timeline, "Lions"), (Spans{{28, 33}, {425, 430}}));
    EXPECT_EQ(times(timeline, "Hawks"), (Spans{{305, 310}, {1119, 1124}}));
    EXPECT_EQ(times(timeline, "Dee"), Spans{});
    // Type, description without its clock and number, and zone without the line's CR.
    EXPECT_EQ(labels(timeline, "Cal"), (std::vector<std::string>{"Kick", "Kick, to touch", "Half"}));
    EXPECT_EQ(labels(timeline, "Bea"), (std::vector<std::string>{"Tackle", "Tackle made", "22m"}));
    // The first team of the file takes the second team colour.
    EXPECT_EQ(rowColour(timeline, "Lions").red, 65535);
    EXPECT_EQ(rowColour(timeline, "Hawks").blue, 65535);
    EXPECT_EQ(rowColour(timeline, "Cal").blue, 65535);
}

TEST_F(FairplayCommaImport, TwoTimelinesAreTitledAndStackedByHalf)
{
    setSwitch("Fairplay_Rugby__Use_2_timelines", true);
    setSwitch("Fairplay_Rugby__Rows__Show_Team_Rows", false);
    importFixture();
    const auto timelines = made();
    ASSERT_EQ(timelines.size(), 2u);
    const std::vector<std::pair<std::string, SInt16>> expected{{"Rugby Fairplay Half 1", 100}, {"Rugby Fairplay Half 2", 310}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        CFStringRef title = nullptr;
        EXPECT_EQ(CopyWindowTitleAsCFString(timelines[i]->window_ref(), &title), noErr);
        EXPECT_EQ(CFStringToUTF8(title), expected[i].first);
        if (title)
            CFRelease(title);
        Rect content{};
        EXPECT_EQ(GetWindowBounds(timelines[i]->window_ref(), kWindowContentRgn, &content), noErr);
        EXPECT_EQ(content.top, expected[i].second);
    }
    EXPECT_EQ(times(*timelines[0], "Bea"), (Spans{{28, 33}}));
    EXPECT_EQ(times(*timelines[1], "Bea"), (Spans{{58, 63}}));
    EXPECT_EQ(row(*timelines[1], "Lions"), 0);
    // The first team of the file keeps its colour in the second timeline.
    EXPECT_EQ(rowColour(*timelines[1], "Bea").red, 65535);
}

TEST_F(FairplayCommaImport, EachTimelineIsOfferedAMovieWhenAsked)
{
    setSwitch("Fairplay_Rugby__Use_2_timelines", true);
    setSwitch("Fairplay_Rugby__Link_movies_after_import", true);
    std::vector<WindowRef> asked;
    const auto previous = importerServices().askToLinkMovie;
    importerServices().askToLinkMovie = [&](WindowRef window) { asked.push_back(window); };
    importFixture();
    importerServices().askToLinkMovie = previous;
    const auto timelines = made();
    ASSERT_EQ(timelines.size(), 2u);
    EXPECT_EQ(asked, (std::vector<WindowRef>{timelines[0]->window_ref(), timelines[1]->window_ref()}));
}

TEST_F(FairplayCommaImport, CancelledPanelOrNoDataLineMakesNothing)
{
    testsupport::scriptedPrompts().queueOpenPanelAnswer({});
    Fairplay_Rugby::import__Fairplay_Rugby();
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    platform::OpenPanelAnswer answer;
    answer.confirmed = true;
    answer.path = std::string(QUILL_FIXTURES_DIR) + "/imports/empty.csv";
    testsupport::scriptedPrompts().queueOpenPanelAnswer(answer);
    testsupport::scriptedPrompts().queueAnswer(0);
    Fairplay_Rugby::import__Fairplay_Rugby();
    EXPECT_TRUE(made().empty());
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText,
              "Nothing was imported: the file 'empty.csv' holds no Fairplay data that this import reads.");
    EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0);
}

TEST_F(FairplayCommaImport, AccessoryValuesReachThePreferences)
{
    platform::AccessoryView view = Fairplay_Rugby::accessoryView();
    ASSERT_EQ(view.size(), 13u);
    EXPECT_EQ(view[9].text, "2");
    EXPECT_EQ(view[12].text, "#FF0000");
    view[0].choice = 1;
    view[10].text = "7";
    view[11].text = "#00FF00";
    view[12].text = "not a colour";
    Fairplay_Rugby::storeAccessory(view);
    EXPECT_TRUE(Prefs::bool_forPane_withKey(CFSTR("Imports"), CFSTR("Fairplay_Rugby__Use_2_timelines")));
    EXPECT_EQ(Prefs::int_forPane_withKey(CFSTR("Imports"), CFSTR("Fairplay_Rugby__Lag_Time")), 7);
    EXPECT_EQ(Prefs::RGBColor_forPane_withKey(CFSTR("Imports"), CFSTR("Fairplay_Rugby__Team_1_color")).green, 65535);
    EXPECT_EQ(Prefs::RGBColor_forPane_withKey(CFSTR("Imports"), CFSTR("Fairplay_Rugby__Team_2_color")).red, 65535);
}
