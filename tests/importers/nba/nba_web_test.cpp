// The pasted play-by-play table: time texts, cleaning, row lists, the conversion into items and the
// import into the front timeline; the importer timeline makers and type tests.
#include "importers/import_timelines_fixture.h"

#include "importers/shared/import_timelines.h"
#include "importers/shared/import_window_parts.h"
#include "importers/shared/imported_items.h"
#include "importers/nba/nba_web_import.h"
#include "importers/nba/nba_web_rows.h"
#include "importers/nba/nba_web_window.h"

#include "platform/appkit/services/pasteboard.h"
#include "core/text/translation.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using testsupport::cfText;

namespace {

constexpr OSType fourCharCode(const char (&code)[5])
{
    return (OSType(UInt8(code[0])) << 24) | (OSType(UInt8(code[1])) << 16) | (OSType(UInt8(code[2])) << 8) |
           OSType(UInt8(code[3]));
}

std::string nbaCleaned(const std::string& pasted)
{
    const auto mutableText = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cfText(pasted).get()));
    EXPECT_EQ(NBA_Play_By_Play__Clean_String(mutableText.get()), 0);
    return CFStringToUTF8(mutableText.get());
}

std::vector<std::string> nbaStrings(CFArrayRef array)
{
    std::vector<std::string> out;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
        out.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i))));
    return out;
}

struct NbaRowLists {
    SInt32 result = 0;
    std::vector<std::string> substitutions, points, events;
};

NbaRowLists nbaRowListsOf(const std::string& lines)
{
    CFMutableArrayRef substitutions = nullptr;
    CFMutableArrayRef points = nullptr;
    CFMutableArrayRef events = nullptr;
    NbaRowLists lists;
    lists.result = NBA_Play_By_Play__Convert_to_CFArray(cfText(lines).get(), substitutions, points, events);
    lists.substitutions = nbaStrings(substitutions);
    lists.points = nbaStrings(points);
    lists.events = nbaStrings(events);
    CFRelease(substitutions);
    CFRelease(points);
    CFRelease(events);
    return lists;
}

CFRef<CFArrayRef> nbaArrayOf(const std::vector<std::string>& rows)
{
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const std::string& row : rows)
        CFArrayAppendValue(array.get(), cfText(row).get());
    return CFRef<CFArrayRef>::adopt(array.release());
}

struct NbaItem {
    std::string row;
    double start;
    double end;
    SInt32 colour;
    std::vector<std::string> labels;
    bool operator==(const NbaItem&) const = default;
};

std::ostream& operator<<(std::ostream& out, const NbaItem& item)
{
    out << item.row << " " << item.start << "-" << item.end << " c" << item.colour;
    for (const auto& label : item.labels)
        out << " [" << label << "]";
    return out;
}

std::vector<NbaItem> nbaConverted(const std::vector<std::string>& points, const std::vector<std::string>& substitutions,
                            const std::vector<std::string>& events)
{
    generic_IMPORT_class* items = nullptr;
    NBA_Play_By_Play__Convert_CFArray_to_Import_Class(nbaArrayOf(points).get(), nbaArrayOf(substitutions).get(),
                                                      nbaArrayOf(events).get(), items);
    std::vector<NbaItem> out;
    for (SInt32 i = 0; i < items->count; ++i) {
        const generic_import_item_class* item = items->Item(i);
        if (!item->row_name)
            continue;
        out.push_back({CFStringToUTF8(item->row_name.get()), item->start_time, item->end_time, item->colour_code,
                       nbaStrings(item->labels.get())});
    }
    delete items;
    return out;
}

class DefaultSettings : public ImportTimelinesTest {
protected:
    DefaultSettings()
    {
        g_NBA_Play_By_Play_Import_lead_time = 2;
        g_NBA_Play_By_Play_Import_lag_time = 5;
        g_NBA_Play_By_Play__Adjust_for_revised_time = 0;
    }
};

}  // namespace

TEST(NbaWebRows, TimeTexts)
{
    for (const char* time : {"9:58", "09:58", "00:45.3", "12:00"})
        EXPECT_TRUE(IsStringTime(cfText(time).get())) << time;
    for (const char* other : {"9:5", "10:5a", "1:00:00", "", "ab:cd"})
        EXPECT_FALSE(IsStringTime(cfText(other).get())) << other;
    EXPECT_FALSE(IsStringTime(nullptr));
}

TEST(NbaWebRows, CleaningTidiesSpacesAndGluedLabels)
{
    EXPECT_EQ(nbaCleaned("  Turnover:Bad Pass\tOff:1 Def:0 "), "Turnover: Bad Pass\rOff:1 Def:0 ");
    EXPECT_EQ(nbaCleaned("A  \"B\"  C\n D\u00a0E  "), "A B C\r DE ");
    const auto shortText = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("12:00")));
    EXPECT_EQ(NBA_Play_By_Play__Clean_String(shortText.get()), 1);
    EXPECT_EQ(NBA_Play_By_Play__Clean_String(nullptr), 1);
}

TEST(NbaWebRows, PointsRowsFromBracketLines)
{
    const NbaRowLists beforeText = nbaRowListsOf("11:41\r[LAL 2-0]\rOrtley Jump Shot: Made (2 PTS)\rmore");
    ASSERT_EQ(beforeText.points.size(), 1u);
    EXPECT_EQ(beforeText.points[0], "11:41 LAL 2-0");
    const NbaRowLists beforeEmpty = nbaRowListsOf("Team A\r[LAL 2-0]\r\rmore\rlines");
    EXPECT_EQ(beforeEmpty.points, std::vector<std::string>{"LAL 2-0 Team A"});
    const NbaRowLists periodEnd = nbaRowListsOf("11:41\rOrtley Jump Shot: Made\rEnd of 1st Quarter");
    EXPECT_EQ(periodEnd.points, std::vector<std::string>{"change_period"});
    EXPECT_EQ(periodEnd.events, (std::vector<std::string>{"11:41 Ortley Jump Shot: Made", "change_period"}));
}

TEST(NbaWebRows, EventAndSubstitutionRows)
{
    const NbaRowLists rows = nbaRowListsOf(
        "11:41\rOrtley Jump Shot: Made (2 PTS)\r\rCarrow Substitution replaced by Smith\r10:02\rshort\r9:58\r"
        "Jones Substitution replaced by Brown\r9:30");
    EXPECT_EQ(rows.result, 0);
    EXPECT_EQ(rows.events, std::vector<std::string>{"11:41 Ortley Jump Shot: Made (2 PTS)"});
    // the last substitution line has its time as the very last line: no row with the time after it
    EXPECT_EQ(rows.substitutions, (std::vector<std::string>{"Carrow Substitution replaced by Smith 10:02",
                                                            "9:58 Jones Substitution replaced by Brown"}));
    EXPECT_EQ(nbaRowListsOf("no times\rat all in\rthis paste").result, 1);
}

TEST(NbaWebRows, LinesWithTwoRecordsAndAssistsGetTheirOwnTimes)
{
    const NbaRowLists rows = nbaRowListsOf("11:41\rOrtley Jump Shot: Made (2 PTS) Assist: Carrow (1 AST)\r\rnext");
    EXPECT_EQ(rows.events, (std::vector<std::string>{"11:41 Ortley Jump Shot: Made (2 PTS)",
                                                     "Assist: Carrow (1 AST) 11:41"}));
}

TEST_F(DefaultSettings, EventItems)
{
    EXPECT_EQ(nbaConverted({}, {}, {"11:41 Ortley Jump Shot: Made (2 PTS)", "Assist: Carrow (1 AST) 11:41", "change_period"}),
              (std::vector<NbaItem>{
                  {"Ortley", 17, 24, 1, {"Jump Shot", "Made ", "2 PTS"}},
                  {"Carrow", 17, 24, 1, {"Assist:", "1 AST"}},   // side 2, swapped to its shot's side
                  {"Ortley *", 0, 720, 1, {}},   // event players with no substitution: the whole period
                  {"Carrow *", 0, 720, 1, {}},
              }));
}

TEST_F(DefaultSettings, ClockValuesAndOvertime)
{
    long clock = 0;
    NBA_Play_By_Play__Convert_time_string_to_long(CFSTR("12:00"), clock);
    EXPECT_EQ(clock, 2);   // 0 raised to the lead time
    NBA_Play_By_Play__Convert_time_string_to_long(nullptr, clock);
    EXPECT_EQ(clock, -999);
    std::vector<std::string> events = {"change_period", "change_period", "change_period", "change_period",
                                       "4:59 Team Rebound by somebody", "change_period",
                                       "4:59 Team Rebound by somebody"};
    const auto items = nbaConverted({}, {}, events);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].start, 2881 - 2);
    EXPECT_EQ(items[1].start, 3181 - 2);
    EXPECT_EQ(items[0].colour, 0);   // a team row
}

TEST_F(DefaultSettings, PlayersOnCourt)
{
    // 10:20 is game time 100, 5:20 is 400 in period 1.
    const std::vector<std::string> substitutions = {"10:20 Carrow Substitution replaced by Smith",
                                                    "5:20 Smith Substitution replaced by Jones"};
    EXPECT_EQ(nbaConverted({}, substitutions, {}), (std::vector<NbaItem>{
                                                    {"Carrow *", 0, 100, 1, {}},
                                                    {"Smith *", 100, 400, 1, {}},
                                                    {"Jones *", 400, 720, 1, {}},
                                                }));
}

TEST_F(DefaultSettings, FullPeriodItemsForEventPlayersWithoutSubstitution)
{
    const auto items = nbaConverted({}, {"change_period"},
                                 {"11:41 Ortley Jump Shot: Made (2 PTS)", "Team Rebound 11:00", "change_period"});
    EXPECT_EQ(items.back(), (NbaItem{"Ortley *", 0, 720, 1, {}}));
    for (const NbaItem& item : items)
        EXPECT_NE(item.row, "Team *");
}

TEST_F(DefaultSettings, JumpBallsGetEveryItemTheyNeed)
{
    // Each row gives two event items and two full-period items, more than two items per row.
    std::vector<std::string> events;
    for (int i = 0; i < 20; ++i)
        events.push_back("12:00 Jump Ball A" + std::to_string(i) + " vs B" + std::to_string(i) + " (C gains possession)");
    events.push_back("change_period");
    const auto items = nbaConverted({"12:00 LAL 12:00"}, {}, events);
    EXPECT_EQ(items.size(), 20u * 4 + 2);   // events, full periods and a points row read both ways
}

TEST_F(DefaultSettings, TheWriterRefusesAnIndexOutsideTheList)
{
    generic_IMPORT_class items(2);
    EXPECT_EQ(XOS__Add_single_instance_to_import_class(1, CFSTR("row"), 1.5, 2.5, nullptr, 2, &items), 0);
    EXPECT_EQ(XOS__Add_single_instance_to_import_class(1, CFSTR("row"), 1.5, 2.5, nullptr, -1, &items), 0);
    EXPECT_EQ(XOS__Add_single_instance_to_import_class(1, CFSTR("row"), 1.5, 2.5, nullptr, 0, nullptr), 0);
    EXPECT_EQ(XOS__Add_single_instance_to_import_class(3, CFSTR("row"), 1.5, 2.5, nullptr, 1, &items), 0);
    EXPECT_FALSE(items.Item(0)->row_name);
    EXPECT_EQ(items.Item(1)->colour_code, 3);
    EXPECT_DOUBLE_EQ(items.Item(1)->start_time, 1.5);
}

std::string nbaFixturePaste()
{
    std::ifstream file(std::string(QUILL_FIXTURES_DIR) + "/imports/nba_web_paste.txt", std::ios::binary);
    std::stringstream pasted;
    pasted << file.rdbuf();
    return pasted.str();
}

// The rows of the fixture paste; Ortley's shot is at game time 19.
void checkFixtureTimeline(Time_Line__* timeline, double ortleyStart = 17, double ortleyEnd = 24)
{
    using T = ImportTimelinesTest;
    ASSERT_NE(timeline, nullptr);
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString(timeline->window_ref(), &title), noErr);
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(title).get()),
              CFStringToUTF8(KQTranslate(CFSTR("NBA_PLAY_BY_PLAY Data"), nullptr)));
    EXPECT_EQ(T::times(*timeline, "Ortley"), (std::vector<std::pair<double, double>>{{ortleyStart, ortleyEnd}}));
    EXPECT_EQ(T::labels(*timeline, "Ortley"), (std::vector<std::string>{"Jump Shot", "Made ", "2 PTS"}));
    EXPECT_EQ(T::labels(*timeline, "Carrow"), (std::vector<std::string>{"Assist:", "1 AST"}));
    EXPECT_NE(T::row(*timeline, "LAL"), 0);
    EXPECT_NE(T::row(*timeline, "Jones *"), 0);
    EXPECT_EQ(T::times(*timeline, "Smith *").size(), 1u);
}

TEST_F(DefaultSettings, AFixturePasteBecomesAFrontTimeline)
{
    ASSERT_FALSE(nbaFixturePaste().empty());
    EXPECT_EQ(NBA_Play_By_Play__Import_Text(cfText(nbaFixturePaste()).get()), 0);
    checkFixtureTimeline(Front_Timeline());
}

TEST_F(DefaultSettings, TheLeadLagWindowStoresItsSettingsAndImportsOnOK)
{
    EXPECT_EQ(NBA_Play_By_Play__Display_lead_lag_window(), 0);
    auto* lead = dynamic_cast<NSTextField*>(NBA_Play_By_Play__Lead_Lag_Control({fourCharCode("text"), 0}));
    auto* lag = dynamic_cast<NSTextField*>(NBA_Play_By_Play__Lead_Lag_Control({fourCharCode("text"), 1}));
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(lag, nullptr);
    ASSERT_NE(NBA_Play_By_Play__Lead_Lag_Control({fourCharCode("chek"), 1}), nullptr);
    EXPECT_EQ(CFStringToUTF8(lead->stringValue()), "2");
    EXPECT_FALSE(NBA_numbersOnlyKeyFilter(nullptr, 0, 'a', 0));
    EXPECT_TRUE(NBA_numbersOnlyKeyFilter(nullptr, 0, '7', 0));
    EXPECT_TRUE(NBA_numbersOnlyKeyFilter(nullptr, 0, 8, 0));
    lag->setStringValue(CFSTR("9"));
    NSPasteboard* clipboard = NSPasteboard::generalPasteboard();
    const void* types[] = {NSPasteboardTypeString};
    clipboard->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks)).get(),
                                  nullptr);
    clipboard->setString_forType(cfText(nbaFixturePaste()).get(), NSPasteboardTypeString);
    EXPECT_EQ(NBA_Play_By_Play_WindowEventHandler(fourCharCode("ok  ")), noErr);
    NBA_Play_By_Play__Read_Settings();
    EXPECT_EQ(g_NBA_Play_By_Play_Import_lag_time, 9);
    EXPECT_EQ(g_NBA_Play_By_Play_Import_lead_time, 2);
    EXPECT_EQ(NBA_Play_By_Play__Lead_Lag_Window(), nullptr);   // disposed after the import
    checkFixtureTimeline(Front_Timeline(), 19 - 2, 19 + 9);
}

TEST_F(ImportTimelinesTest, TimelineMakersMakeOneOnlyWhenNoneIsOpen)
{
    IMPORT_METI__Create_Timeline(nullptr);
    WindowRef made = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    ASSERT_NE(made, nullptr);
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString(made, &title), noErr);
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(title).get()),
              CFStringToUTF8(KQTranslate(CFSTR("METI Data"), nullptr)));
    IMPORT_NBA_PLAY_BY_PLAY__Create_Timeline(CFSTR("other"));
    EXPECT_EQ(Count_Windows_of_Type(TIMELINE_WINDOW), 1);
}

TEST(ImportTypeTests, ValuesOfTheirTypeAndSize)
{
    const auto empty = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
    EXPECT_EQ(test_(empty.get()), 1);
    EXPECT_EQ(test_(empty.get(), 1), 0);
    EXPECT_EQ(test_(static_cast<CFArrayRef>(nullptr)), 0);
    EXPECT_EQ(test_(CFSTR("abc"), 3), 1);
    EXPECT_EQ(test_(CFSTR("abc"), 4), 0);
    EXPECT_EQ(test_(reinterpret_cast<CFStringRef>(empty.get())), 0);
    EXPECT_EQ(test_(reinterpret_cast<CFDictionaryRef>(empty.get())), 0);
    CFMutableStringRef joined = nullptr;
    GetStringFromArrayBetweenValues(nbaArrayOf({"a", "b", "c", "d"}).get(), 1, 3, joined);
    EXPECT_EQ(CFStringToUTF8(joined), "b c");
    CFRelease(joined);
}
