// Stats Pack sync files: their lines whatever the line ends, fields, header checks, the instances
// they make and the import into the front timeline with the lead time of its question.
#include "importers/import_timelines_fixture.h"

#include "importers/stats_pack/stats_pack_import.h"

#include "core/window_calls.h"
#include "platform/appkit/event_pump.h"
#include "support/environment.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/windows/front_windows.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

const std::string kStatsPackFixture = std::string(QUILL_FIXTURES_DIR) + "/imports/stats_pack.csv";

std::string statsPackBytes()
{
    std::ifstream file(kStatsPackFixture, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Answers the question of the front timeline: the lead time typed, then the front timeline chosen.
class StatsPackAnswer : public platform::EventPump {
public:
    StatsPackAnswer() { platform::setEventPump(this); }
    ~StatsPackAnswer() override { platform::setEventPump(nullptr); }
    void processPendingEvents() override {}
    void dispatchNextEvent(double) override
    {
        DialogRef dialog = GetDialogFromWindow(Front_NSWindow_Of_Type(MODAL_DIALOG_WINDOW));
        ASSERT_NE(dialog, nullptr);
        CFStringRef shown = nullptr;
        Dialog__Get_CFString(dialog, 4, &shown);
        question = CFStringToUTF8(CFRef<CFStringRef>::adopt(shown).get());
        Dialog__Put_CFString(dialog, 6, CFSTR("5"));
        static_cast<NSButton*>(dialog->item(2)->control)->performClick();
        ++passes;
    }
    bool takeInputEvent(double) override { return false; }
    void runUntilEvent(double) override {}
    UInt32 mouseButtons() override { return 0; }
    void sleep(double) override {}
    int passes = 0;
    std::string question;
};

using Spans = std::vector<std::pair<double, double>>;
using Words = std::vector<std::string>;

}  // namespace

TEST(StatsPackText, LinesEndAtEitherCharacterOrTheirPairAndFieldsAreTrimmed)
{
    for (const std::string& bytes : {std::string("a,\r\nb,\r\nc"), std::string("a,\nb,\nc\n"), std::string("a,\rb,\rc")})
        EXPECT_EQ(STATS_PACK__Lines(bytes), (Words{"a,", "b,", "c"})) << "every line, LF only included";
    EXPECT_EQ(STATS_PACK__Fields(std::string(" J  ,x\0y,\r,tail", 16)), (Words{"J", "xy", ""}));

    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* refusal;
    };
    const Case cases[] = {
        {"two lines", {"Statspack sync file,1,x,", "a"}, "This file does not contain any valid data."},
        {"two commas", {"Statspack sync file,1,", "a", "b"}, "The file format is invalid."},
        {"another program", {"Other file,1,x,", "a", "b"}, "This is not a Statspack file."},
        {"too new", {"Statspack sync file,2,x,", "a", "b"}, "You need a more recent version of this software to read this file."},
        {"capitals", {"STATSPACK SYNC FILE,1,x,", "a", "b"}, nullptr},
    };
    for (const Case& c : cases) {
        const char* refusal = STATS_PACK__Header_Refusal(c.lines);
        EXPECT_EQ(refusal ? std::string(refusal) : "", c.refusal ? std::string(c.refusal) : "") << c.name;
    }
}

using StatsPackImport = ImportTimelinesTest;

TEST_F(StatsPackImport, EventLinesBecomeInstancesWithLeadAndShortestDuration)
{
    Time_Line__* timeline = makeTimeline();
    STATS_PACK__Read_into_Timeline(*timeline, STATS_PACK__Lines(statsPackBytes()), 5);
    EXPECT_EQ(times(*timeline, "Kicks"), (Spans{{5, 15}, {55, 62}}));
    EXPECT_EQ(labels(*timeline, "Kicks"), (Words{"Smith", "left foot"}));
    EXPECT_EQ(times(*timeline, "Marks"), (Spans{{0, 3.75}}));
    EXPECT_EQ(labels(*timeline, "Marks"), (Words{"J"}));
    EXPECT_EQ(timeline->Number_Code_Rows(), 2) << "header lines and a line of five fields add nothing";
}

TEST_F(StatsPackImport, TheFileGoesIntoTheFrontTimelineWithTheLeadTimeAsked)
{
    testsupport::scriptedPrompts().reset();
    Time_Line__* timeline = makeTimeline();
    std::ignore = SetWindowTitleWithCFString_(timeline->window_ref(), CFSTR("Front"));
    {
        StatsPackAnswer answer;
        EXPECT_EQ(Open_and_Import_Stats_Pack_File(kStatsPackFixture), 0);
        EXPECT_EQ(answer.passes, 1);
        EXPECT_EQ(answer.question, "Import the Stats Pack data into a new timeline or into \"Front\"?");
    }
    EXPECT_EQ(times(*timeline, "Kicks"), (Spans{{5, 15}, {55, 62}}));
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString_(timeline->window_ref(), &title), noErr);
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(title).get()), "stats_pack.csv ");
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText,
              "The codes have been imported.  Please link this Timeline to a movie.");
}
