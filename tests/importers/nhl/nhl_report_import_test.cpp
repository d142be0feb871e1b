// NHL reports pasted as text: the tab-separated play-by-play and shift readers, and the older
// fixed-column readers with their period timelines.
#include "importers/import_timelines_fixture.h"

#include "importers/shared/imported_items.h"
#include "importers/nhl/nhl_fixed_columns.h"
#include "importers/nhl/nhl_report_import.h"
#include "importers/nhl/nhl_report_rows.h"

#include "core/window_calls.h"
#include "platform/appkit/services/user_defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

std::u16string nhlText(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string nhlUtf8(CFStringRef text) { return text ? CFStringToUTF8(text) : std::string(); }

struct NHLItem {
    std::string row;
    double start;
    double end;
    SInt32 timeline;
    SInt32 colour;
    std::vector<std::string> labels;
    bool operator==(const NHLItem&) const = default;
};

std::ostream& operator<<(std::ostream& out, const NHLItem& item)
{
    out << item.row << " [" << item.start << ", " << item.end << "] t" << item.timeline << " c" << item.colour;
    for (const auto& label : item.labels)
        out << " '" << label << "'";
    return out;
}

std::vector<NHLItem> nhlItems(generic_IMPORT_class& list)
{
    std::vector<NHLItem> items;
    for (SInt32 n = 0; n < list.Room(); ++n) {
        const generic_import_item_class& item = *list.Item(n);
        NHLItem read{nhlUtf8(item.row_name.get()), item.start_time, item.end_time, item.timeline_number, item.colour_code, {}};
        for (CFIndex i = 0; item.labels && i < CFArrayGetCount(item.labels.get()); ++i)
            read.labels.push_back(nhlUtf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(item.labels.get(), i))));
        items.push_back(read);
    }
    return items;
}

class NHLReports : public ImportTimelinesTest {
protected:
    NHLReports() { g_NHL_Number_Of_Timelines = 1; }
    ~NHLReports() override { g_NHL_Number_Of_Timelines = 1; }
};

}  // namespace

TEST(NHLReportText, CleaningAndTimes)
{
    struct Clean {
        std::string given;
        std::string cleaned;
    };
    const Clean cleans[] = {
        {"  a  b \rc", "a b\rc"},
        {std::string("x\0y", 3), "xy"},
        {"GOAL:ABC 1:00", "GOAL: ABC 1:00"},
        {"a:AB", "a:AB"},
        // The spaces gained early move every later character (the text is tidied in place).
        {"a:BCD:EFG:HIJ", "a: BCD: EFG: HIJ"},
        {"::::::", ": : : :::"},
        // A NUL goes, but still counts among the three characters after a colon.
        {std::string("a:\0BCD", 6), "a:BCD"},
        {std::string("a:B\0CD:EFG", 10), "a:BCD: EFG"},
        // A space before a carriage return goes from the third character on.
        {" \r", "\r"},
        {"a \r", "a\r"},
        {"ab  \r \rc", "ab\r\rc"},
        {"ab:\r\r\r", "ab:\r\r\r"},
    };
    for (const Clean& c : cleans) {
        std::u16string text = nhlText(c.given);
        EXPECT_EQ(NHL_Play_By_Play__Clean_String(text), 0) << c.given;
        EXPECT_EQ(text, nhlText(c.cleaned)) << c.given;
    }
    std::u16string tooShort = u"x";
    EXPECT_EQ(NHL_Play_By_Play__Clean_String(tooShort), 1);

    struct Time {
        const char* text;
        long seconds;
    };
    for (const Time& t : {Time{"0:00", 2}, Time{"0:01", 2}, Time{"20:00", 1200}, Time{"5:00", 300},
                          Time{"12:34 / 7:26", 754}, Time{"soon", 2}}) {
        long seconds = -1;
        NHL_Play_By_Play__Convert_time_string_to_long(nhlText(t.text), seconds);
        EXPECT_EQ(seconds, t.seconds) << t.text;
    }
    EXPECT_EQ(NHL_Report_Text(u"a\r\nb\nc\rd"), u"a\rb\rc\rd");
}

TEST_F(NHLReports, PlayByPlayEventsBecomeItemsWithTeamRowsSuffixesAndSpans)
{
    const std::u16string text = nhlText("1\t1\tEV\r0:00\t20:00\tFAC\tTOR won Neu. Zone\r"
                                  "2\t1\tPP\r5:00\t15:00\tSHOT\tMTL ONGOAL - #14\r"
                                  "3\t3\t \r5:00\t15:00\tSTOP\tOffside\r"
                                  "4\t3\tEV\r5:00\t15:00\tSTOP\tOffside\r"
                                  "5\t2\tEV\r1:00\t19:00\tHIT\tNET x\tone\tmore\r"
                                  "odd line\r");
    std::vector<NHL_Fields> events;
    NHL_Play_By_Play__Convert_to_CFArray(text, events);
    ASSERT_EQ(events.size(), 5u);
    std::unique_ptr<generic_IMPORT_class> list;
    NHL_Play_By_Play__Convert_CFArray_to_Import_Class(events, list);
    const std::vector<NHLItem> expected = {
        {"TOR FAC", 0, 7, 1, 2, {"EV", "TOR won Neu. Zone"}},
        {"MTL SHOT", 298, 305, 1, 1, {"PP", "MTL ONGOAL - #14"}},
        {"STOP", 2693, 2702, 1, 0, {"Offside"}},
        {"STOP (1)", 2698, 2705, 1, 0, {"EV", "Offside"}},
        {"HIT", 1255, 1265, 1, 0, {"EV", "NET x", "one"}},
    };
    EXPECT_EQ(nhlItems(*list), expected);
    // Read straight into items, without the events held, the same items come.
    std::unique_ptr<generic_IMPORT_class> streamed;
    EXPECT_EQ(NHL_Play_By_Play__Import_Events(text, streamed), 5);
    EXPECT_EQ(nhlItems(*streamed), expected);

    g_NHL_Number_Of_Timelines = 2;
    NHL_Play_By_Play__Convert_CFArray_to_Import_Class(events, list);
    EXPECT_EQ(nhlItems(*list)[2].timeline, 3);
    EXPECT_DOUBLE_EQ(nhlItems(*list)[2].start, 293);
}

TEST_F(NHLReports, ShiftRowsTakeThePlayerLineBeforeThem)
{
    const std::u16string text = nhlText("1\t1\t0:30 / 19:30\t1:15 / 18:45\t00:45\tG\r"
                                  "12 SMITH, JOHN\r"
                                  "2\t5\t1:00\t2:00\t01:00\t \r"
                                  "junk\r");
    std::vector<NHL_Fields> rows;
    NHL_Shift__Convert_to_CFArray(text, rows);
    ASSERT_EQ(rows.size(), 3u);
    std::unique_ptr<generic_IMPORT_class> list;
    NHL_Shift__Convert_CFArray_to_Import_Class(rows, list);
    const std::vector<NHLItem> expected = {
        {"UnKnown", 28, 80, 1, 11, {"G"}},
        {"", 0, 0, 0, 0, {}},
        {"12 SMITH, JOHN", 3658, 3725, 1, 11, {}},
    };
    EXPECT_EQ(nhlItems(*list), expected);
    std::unique_ptr<generic_IMPORT_class> streamed;
    EXPECT_EQ(NHL_Shift__Import_Rows(text, streamed), 3);
    EXPECT_EQ(nhlItems(*streamed), expected);

    // A page header goes with the two lines after it, and the two before it give way to zeros.
    std::vector<NHL_Fields> paged;
    NHL_Shift__Convert_to_CFArray(nhlText("7 JONES, BOB\rfooter one\rfooter two\rA B\tC\rhead one\rhead two\r"
                                    "1\t2\t0:10\t0:40\t00:30\tX\r"),
                                  paged);
    ASSERT_EQ(paged.size(), 2u);
    EXPECT_EQ(paged[0][0], u"7 JONES, BOB");
    EXPECT_EQ(paged[1][5], u"X");
}

// The page headers of a shift report taken out as the rule says, word for word, over the whole
// list of lines: a marker with a line after it goes with the two lines after it when two or more
// follow, and when the last line of four or more characters before it was no marker, the two kept
// lines before it give way to thirty zeros.
std::vector<std::u16string> plainShiftLines(std::vector<std::u16string> all)
{
    const auto marker = [](const std::u16string& line) { return line.size() >= 4 && line[1] == u' ' && line[3] == u'\t'; };
    std::vector<std::u16string> kept;
    bool lastWasMarker = true;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t after = all.size() - at - 1;
        if (!marker(all[at]) || after == 0) {
            if (all[at].size() >= 4)
                lastWasMarker = marker(all[at]);
            kept.push_back(all[at++]);
            continue;
        }
        at += 1 + (after >= 2 ? 2 : 0);
        if (!lastWasMarker) {
            kept.resize(kept.size() - std::min<std::size_t>(kept.size(), 2));
            kept.emplace_back(30, u'0');
        }
        lastWasMarker = true;
    }
    return kept;
}

TEST_F(NHLReports, ShiftPageHeadersGoAsTheRuleOverTheWholeTextSays)
{
    const std::vector<std::u16string> kinds = {u"A B\tC", u"1\t2\t0:10\t0:40\t00:30\tX", u"7 JONES, BOB", u"ab", u"", u"long line"};
    std::mt19937 random(90);
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<std::u16string> lines;
        std::u16string text;
        const int count = static_cast<int>(random() % 14);
        for (int n = 0; n < count; ++n) {
            lines.push_back(kinds[random() % kinds.size()]);
            text += lines.back() + u"\r";
        }
        std::vector<NHL_Fields> expected;
        for (const std::u16string& line : plainShiftLines(lines)) {
            NHL_Fields fields;
            for (std::size_t from = 0;;) {
                const std::size_t tab = line.find(u'\t', from);
                fields.push_back(line.substr(from, tab == std::u16string::npos ? std::u16string::npos : tab - from));
                if (tab == std::u16string::npos)
                    break;
                from = tab + 1;
            }
            const std::size_t words = fields.size() == 1 ? static_cast<std::size_t>(std::ranges::count(fields[0], u' ')) + 1 : 0;
            if (fields.size() == 6 || words == 3 || words == 4)
                expected.push_back(fields);
        }
        std::vector<NHL_Fields> rows;
        NHL_Shift__Convert_to_CFArray(text, rows);
        ASSERT_EQ(rows, expected) << "trial " << trial;
    }
}

TEST_F(NHLReports, FixedColumnPlayByPlayRows)
{
    struct Row {
        const char* line;
        SInt32 data;
        long seconds;
    };
    for (const Row& r : {Row{"12 2 05:30 x", 1, 330}, Row{"12 4 05:30 x", 0, 0}, Row{"0 1 05:30", 0, 0},
                         Row{"3 1 5:30 x", 1, -999}}) {
        EXPECT_EQ(IMPORT___NHL_PLAY_by_PLAY__Is_row_a_Data_Row(nhlText(r.line)), r.data) << r.line;
        long seconds = 0;
        if (r.data)
            IMPORT___NHL_PLAY_by_PLAY___get_instance_time_from_row(nhlText(r.line), seconds);
        EXPECT_EQ(seconds, r.seconds) << r.line;
    }
    struct Span {
        const char* code;
        long time;
        double start;
        double end;
    };
    for (const Span& s : {Span{"TOR: TAKEAWAY", 100, 95, 110}, Span{"TOR: BLOCKED SHOT", 100, 90, 103},
                          Span{"MTL: GOAL", 100, 93, 102}, Span{"TOR: FACE-OFF", 100, 97, 107},
                          Span{"PERIOD START", 1, 0, 6}}) {
        double start = -1;
        double end = -1;
        IMPORT___NHL_PLAY_by_PLAY___get_instance_times_adjusted_with_lead_and_lag(s.time, start, end, nhlText(s.code));
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(s.start, s.end)) << s.code;
    }

    // Word 3 ends at e; the event column (18), the team (3), the strength at e + 24 and the
    // description from e + 26.
    const auto row = [](const char* head, const char* event, const char* team, const char* rest) {
        std::string line = std::string(head) + event;
        line.resize(std::string(head).size() + 18, ' ');
        line += team;
        line += "   ";
        return nhlText(line + rest);
    };
    const std::vector<std::u16string> lines = {
        nhlText("Event report"),
        row("12 2 05:30", " SHOT", "TOR", "EVWrist, 25 ft."),
        row("13 2 06:00", " GOAL", "MTL", "PPSnap"),
        nhlText("  Assist: #9 LAPIERRE "),
        nhlText("  Assist: #14 PLEKANEC"),
        row("14 3 00:01", " STOPPAGE", "N/A", "--Offside"),
    };
    std::unique_ptr<generic_IMPORT_class> list;
    IMPORT___NHL_PLAY_by_PLAY_Paste_Stats__Custom(std::vector<std::u16string_view>(lines.begin(), lines.end()), list);
    const std::vector<NHLItem> expected = {
        {"TOR: SHOT", 320, 333, 2, 0, {"EV", "Wrist", "25 ft"}},
        {"MTL: GOAL", 353, 362, 2, 0, {"PP", "Snap", "Assist: #9 LAPIERRE", "Assist: #14 PLEKANEC"}},
        {"STOPPAGE", 0, 3, 3, 0, {"Offside"}},
    };
    EXPECT_EQ(nhlItems(*list), expected);
}

TEST_F(NHLReports, ShiftColumnsFillThePeriodTimelinesOnce)
{
    const auto padded = [](std::string text) {
        text.resize(60, ' ');
        return nhlText(text);
    };
    std::u16string wide = padded("x");
    wide.resize(120, u'y');
    const auto parts = NHL_SHIFT__Column_Parts({wide});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].first.size(), 60u);
    EXPECT_EQ(parts[1].first.size(), 58u);
    EXPECT_EQ(parts[1].second, 2);

    SInt32 period = 0;
    double start = 0;
    double end = 0;
    std::u16string label;
    EXPECT_EQ(IMPORT___NHL_SHIFT__Get__Period__Instance_start_secs__Instance_end_secs__Label(
                  nhlText("  1   00:19:45   00:18:30   EV"), period, start, end, label),
              0);
    EXPECT_EQ(period, 1);
    EXPECT_EQ(std::make_pair(std::min(start, end), std::max(start, end)), std::make_pair(15.0, 90.0));
    EXPECT_EQ(label, u"EV");
    EXPECT_EQ(IMPORT___NHL_SHIFT__Get__Period__Instance_start_secs__Instance_end_secs__Label(nhlText("1 00:19:4"), period,
                                                                                             start, end, label),
              -1);

    const std::vector<std::u16string> lines = {padded("12 SMITH, JOHN (C)"), padded("  1   00:19:45   00:18:30   EV"),
                                               padded("  2   00:10:00   00:09:00   PP")};
    const std::vector<std::u16string_view> views(lines.begin(), lines.end());
    EXPECT_EQ(NHL_SHIFT__Read_Column_Parts(views), 2);
    EXPECT_EQ(NHL_SHIFT__Read_Column_Parts(views), 2) << "a shift already there is not added again";
    for (SInt32 n = 1; n <= 3; ++n) {
        WindowRef window = Get_Nth_Window_of_Type(n, TIMELINE_WINDOW);
        ASSERT_NE(window, nullptr) << n;
        CFStringRef title = nullptr;
        EXPECT_EQ(CopyWindowTitleAsCFString_(window, &title), noErr);
        EXPECT_EQ(nhlUtf8(CFRef<CFStringRef>::adopt(title).get()), "Period " + std::to_string(n));
    }
    Time_Line__& first = *Class_TiLi(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW));
    EXPECT_EQ(times(first, "SMITH, JOHN (C)"), (std::vector<std::pair<double, double>>{{15, 90}}));
    EXPECT_EQ(labels(first, "SMITH, JOHN (C)"), (std::vector<std::string>{"EV"}));
    Time_Line__& second = *Class_TiLi(Get_Nth_Window_of_Type(2, TIMELINE_WINDOW));
    EXPECT_EQ(times(second, "SMITH, JOHN (C)"), (std::vector<std::pair<double, double>>{{600, 660}}));
    EXPECT_EQ(IMPORT___NHL_SHIFT__Check_Existing_Timelines_are_in_the_correct_layer(), 0);
}

TEST(NHLRowColour, AMissingPreferenceReads59110AndAStoredColourReadsBack)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const CFStringRef keys[] = {CFSTR("g_NHL_IMPORT__Import_Row_Color_Red"), CFSTR("g_NHL_IMPORT__Import_Row_Color_Green"),
                                CFSTR("g_NHL_IMPORT__Import_Row_Color_Blue")};
    for (CFStringRef key : keys)
        defaults->removeObjectForKey(key);
    NHL_IMPORT__Read_Row_Colour();
    EXPECT_EQ(g_NHL_IMPORT__Import_Row_Color.red, 59110);
    EXPECT_EQ(g_NHL_IMPORT__Import_Row_Color.blue, 59110);
    g_NHL_IMPORT__Import_Row_Color = {1000, 2000, 65535};
    NHL_IMPORT__Store_Row_Colour();
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(defaults->objectForKey(keys[1]))), "2000");
    g_NHL_IMPORT__Import_Row_Color = {};
    NHL_IMPORT__Read_Row_Colour();
    EXPECT_EQ(g_NHL_IMPORT__Import_Row_Color.red, 1000);
    EXPECT_EQ(g_NHL_IMPORT__Import_Row_Color.blue, 65535);
    for (CFStringRef key : keys)
        defaults->removeObjectForKey(key);
}
