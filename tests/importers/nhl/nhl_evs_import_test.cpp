// The league event file import: local times to movie times, the lead and lag slots and their stored
// values, and a small game's elements turned into rows, grouped labels and shift rows.
#include "importers/import_timelines_fixture.h"

#include "importers/shared/imported_items.h"
#include "importers/nhl/nhl_evs_import.h"
#include "model/timeline/labels.h"
#include "platform/cf/number.h"
#include "support/environment.h"
#include "ui/preferences/preference_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr double kMovieStart = 19 * 3600;   // the movie's timecode starts at 19:00:00;00

std::string fixtureText(const char* name = "nhl_evs.xml")
{
    std::ifstream file(std::string(QUILL_FIXTURES_DIR) + "/imports/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        found.push_back(line);
    return found;
}

// Every item made, one line each: row, colour code, timeline, start, end, then the labels (the
// group mark written as "/").
std::vector<std::string> itemLines(generic_IMPORT_class& items, SInt32 count)
{
    std::vector<std::string> found;
    for (SInt32 i = 0; i < count; ++i) {
        const generic_import_item_class* item = items.Item(i);
        std::ostringstream line;
        line << (item->row_name ? CFStringToUTF8(item->row_name.get()) : "(none)") << " | " << item->colour_code << " | "
             << item->timeline_number << " | " << item->start_time << " | " << item->end_time;
        for (CFIndex n = 0; item->labels && n < CFArrayGetCount(item->labels.get()); ++n)
            line << " | " << CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(item->labels.get(), n)));
        std::string text = line.str();
        std::replace(text.begin(), text.end(), '\x03', '/');
        found.push_back(text);
    }
    return found;
}

using Spans = std::vector<std::pair<double, double>>;

class NhlEvsImport : public ImportTimelinesTest {
protected:
    NhlEvsImport()
    {
        for (int slot = 0; slot < kNHL_EVS_Slots; ++slot) {
            g_nhl_evs_lead_times[slot] = slot == 2 ? 15 : 2;
            g_nhl_evs_lag_times[slot] = slot == 2 ? 30 : 5;
        }
        g_nhl_evs_lead_times[9] = 4;   // "Drew By" takes the giveaway slot, not the penalty's
    }
};

}  // namespace

TEST(NhlEvsTimes, LocalTimesAndDayFractions)
{
    const struct {
        const char* text;
        double seconds;
    } cases[] = {{"19:05:10.000", 68710}, {"00:00:01.500", 1}, {"0.5", 43200}, {"0.25", 21600}, {"0.0000060", 1}};
    for (const auto& c : cases) {
        double seconds = 0;
        EXPECT_EQ(NHL_EVS__import_get_instance_time(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text)).get(), seconds), 1);
        EXPECT_EQ(seconds, c.seconds) << c.text;
    }
    double seconds = 0;
    NHL_EVS__import_get_instance_time(nullptr, seconds);
    EXPECT_EQ(seconds, -999);

    const NHL_EVS_Class importer(kMovieStart);
    EXPECT_EQ(importer.movieTime("19:05:10.000"), 310);
    EXPECT_EQ(importer.movieTime("18:30:00.000"), -1800);   // before the movie, not near a day later
    EXPECT_EQ(importer.movieTime("06:00:00.000"), 39600);
}

TEST(NhlEvsTimes, StoredSlotsOfDifferentLengthsGiveTheBuiltInValues)
{
    const auto numbers = [](std::initializer_list<SInt32> values) {
        auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (SInt32 value : values)
            CFArrayAppendValue(array.get(), CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value)).get());
        return array;
    };
    Quillmatch_Preferences::setArray_forPane_withKey_withColor(CFSTR("Imports"), CFSTR("NHL_EVS_LeadTimes"), numbers({7, 7}).get());
    Quillmatch_Preferences::setArray_forPane_withKey_withColor(CFSTR("Imports"), CFSTR("NHL_EVS_LagTimes"), numbers({7}).get());
    NHL_EVS__Load_Lead_and_Lag_Times();
    EXPECT_EQ(g_nhl_evs_lead_times[0], 2);
    EXPECT_EQ(g_nhl_evs_lead_times[2], 15);
    EXPECT_EQ(g_nhl_evs_lag_times[2], 30);

    Quillmatch_Preferences::setArray_forPane_withKey_withColor(CFSTR("Imports"), CFSTR("NHL_EVS_LagTimes"), numbers({9, 9}).get());
    NHL_EVS__Load_Lead_and_Lag_Times();
    EXPECT_EQ(g_nhl_evs_lead_times[1], 7);
    EXPECT_EQ(g_nhl_evs_lag_times[1], 9);
    EXPECT_EQ(g_nhl_evs_lag_times[2], 30);   // beyond the stored count: built in

    NHL_EVS__Store_Lead_and_Lag_Times();
    EXPECT_EQ(CFArrayGetCount(Quillmatch_Preferences::array_forPane_withKey(CFSTR("Imports"), CFSTR("NHL_EVS_LeadTimes"))), 12);
    EXPECT_EQ(CFArrayGetCount(Quillmatch_Preferences::array_forPane_withKey(CFSTR("Imports"), CFSTR("NHL_EVS_LagTimes"))), 12);
}

TEST_F(NhlEvsImport, TheGameBecomesEventRowsWithGroupedLabelsAndShiftRowsLast)
{
    Time_Line__* timeline = makeTimeline();
    NHL_EVS_Class importer(kMovieStart);
    ASSERT_EQ(importer.readDocument(fixtureText()), 0);
    EXPECT_EQ(importer.first_faceoff_time, "19:05:10.000");
    EXPECT_EQ(importer.time_zone, "EST");
    ASSERT_EQ(importer.complete_import_after_information_gather(), 0);
    EXPECT_EQ(importer.items_made, importer.items_planned);

    EXPECT_EQ(times(*timeline, "Face Off / Won"), (Spans{{308, 315}}));
    EXPECT_EQ(groupedLabels(*timeline, "Face Off / Won"),
              (std::vector<std::string>{"Zone/Zone O", "Strength/EV", "Team/TOR", "TOR/Ann Lake"}));
    EXPECT_EQ(groupedLabels(*timeline, "Face Off / Lost"),
              (std::vector<std::string>{"Zone/Zone D", "Strength/EV", "Team/BOS", "BOS/Dee Moss"}));

    // A power-play shot: the shooter's side is on the power play, the other short-handed. The
    // away side made no line change before it: nobody is listed on its ice yet.
    EXPECT_EQ(groupedLabels(*timeline, "Shot for (On Ice)"), (std::vector<std::string>{"Strength/PP", "Team/TOR", "TOR/Bo Hart"}));
    EXPECT_EQ(groupedLabels(*timeline, "Shot against (On Ice)"), (std::vector<std::string>{"Strength/SH", "Team/BOS"}));
    EXPECT_EQ(groupedLabels(*timeline, "Shot on Goal"),
              (std::vector<std::string>{"Strength/PP", "Team/TOR", "TOR/Ann Lake", "Shot Type/Wrist", "Distance/30", "BOS/Dee Moss"}));

    EXPECT_EQ(times(*timeline, "Goal"), (Spans{{825, 870}}));
    EXPECT_EQ(groupedLabels(*timeline, "Goal"), (std::vector<std::string>{"Team/TOR", "TOR/Bo Hart", "Strength/EV",
                                                                         "Period/1st Period", "Shot Type/Slap", "Distance/12"}));
    // A goal without assistants still makes both assist rows.
    EXPECT_EQ(groupedLabels(*timeline, "Assist #2"), (std::vector<std::string>{"Team/TOR", "Strength/EV", "Period/1st Period"}));
    EXPECT_EQ(groupedLabels(*timeline, "Plus"), (std::vector<std::string>{"Team/TOR", "Strength/EV", "Period/1st Period",
                                                                         "TOR/Ann Lake", "TOR/Bo Hart"}));
    EXPECT_EQ(groupedLabels(*timeline, "Minus"), (std::vector<std::string>{"Team/BOS", "Strength/EV", "Period/1st Period",
                                                                          "BOS/Dee Moss"}));
    EXPECT_EQ(times(*timeline, "Penalty On"), (Spans{{898, 905}}));
    EXPECT_EQ(times(*timeline, "Drew By"), (Spans{{896, 905}}));
    EXPECT_EQ(groupedLabels(*timeline, "Penalty On"),
              (std::vector<std::string>{"Team/BOS", "BOS/Dee Moss", "Penalty Type/Hooking", "Period/2nd Period"}));

    // Shifts run from one line change of the side to the next; the last to the latest event.
    EXPECT_EQ(times(*timeline, "Bo Hart"), (Spans{{600, 660}, {750, 900}}));
    EXPECT_EQ(times(*timeline, "Ann Lake").front().first, 600);
    EXPECT_EQ(row(*timeline, "Cy Scratch"), 0);   // not dressed: no shift row
    EXPECT_EQ(row(*timeline, "Ann Lake") + row(*timeline, "Bo Hart"),
              2 * timeline->Number_Code_Rows() - 1);   // the shift rows are the last two
}

// Every kind of element, line changes of both sides, attributes in other orders, references, a
// scratched player, a player's name shared across the clubs, unknown ids and elements and times
// that are missing or day fractions: the items are those written down in full beside the file.
TEST_F(NhlEvsImport, EveryKindOfElementGivesTheItemsWrittenDown)
{
    NHL_EVS_Class importer(kMovieStart);
    ASSERT_EQ(importer.readDocument(fixtureText("nhl_evs_every_kind.xml")), 0);
    EXPECT_EQ(importer.time_zone, "PST");
    EXPECT_EQ(importer.first_faceoff_time, "19:02:00.000");
    ASSERT_EQ(importer.importPass(), 0);
    EXPECT_EQ(importer.items_made, importer.items_planned);
    const std::vector<std::string> made = itemLines(*importer.items(), importer.items_made);
    const std::vector<std::string> expected = lines(fixtureText("nhl_evs_every_kind.items"));
    if (made != expected) {
        std::ofstream(std::filesystem::path(testing::TempDir()) / "nhl_evs_every_kind.items") << [&] {
            std::string text;
            for (const std::string& line : made)
                text += line + "\n";
            return text;
        }();
    }
    ASSERT_EQ(made.size(), expected.size());
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i], expected[i]) << "item " << i;
}

TEST_F(NhlEvsImport, AFileThatIsNoXmlIsRefusedWithItsMessage)
{
    makeTimeline();
    NHL_EVS_Class importer(kMovieStart);
    EXPECT_EQ(importer.readDocument("<Msg><Event"), 1);
    testsupport::scriptedPrompts().queueAnswer(1);
    EXPECT_EQ(importer.importDataNow(std::string(QUILL_FIXTURES_DIR) + "/imports/damaged-events.xml"), 1);
    EXPECT_EQ(importer.items_planned, 0);
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "The selected file does not contain valid XML.");
}

TEST_F(NhlEvsImport, TheWindowShowsTheFirstFaceOffAndItsOkTakesTheTimes)
{
    Time_Line__* timeline = makeTimeline();
    NHL_EVS_Class importer(kMovieStart);
    ASSERT_EQ(importer.readDocument(fixtureText()), 0);
    platform::AccessoryView values(26);
    for (int slot = 0; slot < kNHL_EVS_Slots; ++slot) {
        values[2 + 2 * slot].text = slot == 2 ? "15" : "2";
        values[3 + 2 * slot].text = slot == 2 ? "30" : "5";
    }
    values[2].text = "3";    // face-off lead
    values[3].text = "x";    // face-off lag: not a number, 0
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueAnswer(0);  // OK
    prompts.queueAccessoryValues(values);
    ASSERT_EQ(importer.Get_User_input(), 0);
    ASSERT_FALSE(prompts.shown().empty());
    const platform::AccessoryView& shown = prompts.shown().back().alert.accessory;
    ASSERT_EQ(shown.size(), 26u);
    EXPECT_EQ(shown[0].text, "19:05:10.000");
    EXPECT_EQ(shown[1].text, "EST");
    EXPECT_EQ(times(*timeline, "Face Off / Won"), (Spans{{307, 310}}));

    // Cancel abandons the import.
    closeAllTimelines();
    Time_Line__* second = makeTimeline();
    NHL_EVS_Class cancelled(kMovieStart);
    ASSERT_EQ(cancelled.readDocument(fixtureText()), 0);
    prompts.queueAnswer(1);
    cancelled.Get_User_input();
    EXPECT_EQ(second->Number_Code_Rows(), 0);
}
