// Label counts into a statistical window: labels typed down column 1 counted on the instances of
// the codes titled in the other columns, and one code counted across every open timeline with a
// "Total" column.
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "spreadsheet/label_count_reports.h"
#include "tests/analysis/spreadsheet_fixture.h"
#include "timeline/window/timeline_window.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class LabelCounts : public SheetTest {
protected:
    ~LabelCounts() override
    {
        for (WindowRef window : timelines_)
            delete Class_TiLi(window);
    }

    // A timeline window titled so, front of the others, with rows of instances whose labels are
    // given per instance.
    Time_Line__& timeline(const char* title, const std::vector<std::pair<const char*, std::vector<std::vector<const char*>>>>& rows)
    {
        NSWindow* host = nullptr;
        const WindowRef window = Create_new_TIMELINE_Window(0, host);
        timelines_.push_back(window);
        std::ignore = SetWindowTitleWithCFString(window, text(title).get());
        host->makeKeyAndOrderFront();
        Time_Line__& made = *Class_TiLi(window);
        for (const auto& [name, instances] : rows) {
            const SInt32 row = made.Get_or_Add_row_with_Name_cf(text(name).get());
            double start = 1;
            for (const auto& labels : instances) {
                const SInt32 n = made.Add_Instance(row, start, start + 1, 0, 0);
                start += 2;
                for (const char* label : labels) {
                    Str255 bytes{};
                    bytes[0] = static_cast<UInt8>(std::strlen(label));
                    std::memcpy(bytes + 1, label, bytes[0]);
                    made.Add_XLabel__DEP(row, n, bytes, 1, 0);
                }
            }
        }
        return made;
    }
    SPREAD_SHEET_class__& form(const std::vector<const char*>& titles, const std::vector<const char*>& labels)
    {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, static_cast<SInt32>(titles.size()), 4);
        for (std::size_t c = 0; c < titles.size(); ++c) {
            sheet.Set_Column_Title(static_cast<SInt32>(c + 1), text(titles[c]).get());
            sheet.Set_Column_Width_to(static_cast<SInt32>(c + 1), 80);
        }
        for (std::size_t r = 0; r < labels.size(); ++r)
            sheet.Set_Cell_To_CFString(1, static_cast<SInt32>(r + 1), text(labels[r]).get());
        NSWindow::fromWindowRef(sheet.window_ref)->makeKeyAndOrderFront();
        return sheet;
    }
    std::vector<std::string> column(const SPREAD_SHEET_class__& sheet, SInt32 c, SInt32 rows = 3)
    {
        std::vector<std::string> cells;
        for (SInt32 r = 1; r <= rows; ++r)
            cells.push_back(cell(sheet, c, r));
        return cells;
    }
    std::string onlyMessage()
    {
        const auto& shown = testsupport::scriptedPrompts().shown();
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? "" : shown.front().alert.messageText;
    }

    std::vector<WindowRef> timelines_;
};

TEST_F(LabelCounts, CodesByLabelsCountEachLabelOfEachTitledCode)
{
    timeline("Match", {{"Pass", {{"short", "left"}, {"short"}, {"long"}}}, {"Shot", {{"long"}, {"short", "short"}}}});
    SPREAD_SHEET_class__& sheet = form({"Label", "Pass", "Shot", "Tackle"}, {"short", "", "nowhere"});
    sheet.Set_Cell_To_CFString(2, 2, text("stale").get());
    ASSERT_EQ(REPORT__Apply_Codes_by_Labels_Report(), 0);
    EXPECT_EQ(column(sheet, 2), (std::vector<std::string>{"2", "stale", "0"})) << "a row without a label is left alone";
    EXPECT_EQ(column(sheet, 3), (std::vector<std::string>{"2", "", "0"}));
    EXPECT_EQ(column(sheet, 4), (std::vector<std::string>{"0", "", "0"})) << "no row is named Tackle";
    EXPECT_EQ(STATS__Count_Labels_in_Row(CFSTR("long"), CFSTR(""), timelines_[0]), 0);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(LabelCounts, EachReportSaysWhatItLacks)
{
    struct Case {
        const char* what;
        bool timeline, sheet, twoColumns, code;
        SInt32 (*report)();
        const char* message;
    };
    const std::vector<Case> cases = {
        {"codes, no timeline", false, true, true, true, REPORT__Apply_Codes_by_Labels_Report, "A timeline is required for this procedure."},
        {"codes, no sheet", true, false, true, true, REPORT__Apply_Codes_by_Labels_Report, "A statistical window is required for this procedure."},
        {"codes, one column", true, true, false, true, REPORT__Apply_Codes_by_Labels_Report, "This procedure requires at least 2 columns."},
        {"single, no timeline", false, true, true, true, REPORT__Apply_labels_for_single_code_across_open_Timelines,
         "At least one timeline is required for this procedure."},
        {"single, no code", true, true, true, false, REPORT__Apply_labels_for_single_code_across_open_Timelines,
         "Please type a code in the title of column 1."},
        {"single, code nowhere", true, true, true, true, REPORT__Apply_labels_for_single_code_across_open_Timelines,
         "No rows with the name Kick were found in any of the open Timelines."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::scriptedPrompts().reset();
        if (c.timeline)
            timeline("Match", {{"Pass", {{"short"}}}});
        if (c.sheet)
            c.twoColumns ? form({c.code ? "Kick" : "", "Pass"}, {"short"}) : form({"Kick"}, {"short"});
        c.report();
        EXPECT_EQ(onlyMessage(), c.message);
        for (WindowRef window : timelines_)
            delete Class_TiLi(window);
        timelines_.clear();
        for (WindowRef window = GetWindowList(); window;) {
            WindowRef next = GetNextWindow(window);
            delete SPREAD_SHEET_class__::of(window);
            window = next;
        }
    }
}

TEST_F(LabelCounts, SingleCodeAcrossTimelinesAddsAColumnPerTimelineAndATotal)
{
    timeline("First", {{"Pass", {{"short"}, {"short", "long"}}}});
    timeline("Second", {{"Pass", {{"long"}}}, {"Shot", {{"short"}}}});
    SPREAD_SHEET_class__& sheet = form({"Pass"}, {"short", "long", "nowhere"});
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(REPORT__Apply_labels_for_single_code_across_open_Timelines(), 0);
        ASSERT_EQ(sheet.c_nu_Columns, 4);
        EXPECT_EQ(title(sheet, 2), "Second") << "front to back";
        EXPECT_EQ(title(sheet, 3), "First");
        EXPECT_EQ(title(sheet, 4), "Total");
        EXPECT_EQ(column(sheet, 2), (std::vector<std::string>{"", "1", ""})) << "only counts that are not 0";
        EXPECT_EQ(column(sheet, 3), (std::vector<std::string>{"2", "1", ""}));
        EXPECT_EQ(column(sheet, 4), (std::vector<std::string>{"2", "2", ""}));
        EXPECT_LE(sheet.Get_COLUMN_Ptr(2)->c_Width, 200);
    }
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(LabelCounts, OneTimelineAddsNoTotalButFillsAnExistingOne)
{
    timeline("Only", {{"Pass", {{"short"}}}});
    SPREAD_SHEET_class__& sheet = form({"Pass"}, {"short"});
    ASSERT_EQ(REPORT__Apply_labels_for_single_code_across_open_Timelines(), 0);
    EXPECT_EQ(sheet.c_nu_Columns, 2);
    EXPECT_EQ(sheet.Get_First_Column_with_Title(CFSTR("Total")), 0);

    SPREAD_SHEET_class__& withTotal = form({"Pass", "Total"}, {"short"});
    withTotal.Set_Cell_To_CFString(2, 1, text("40").get());
    ASSERT_EQ(REPORT__Apply_labels_for_single_code_across_open_Timelines(), 0);
    EXPECT_EQ(cell(withTotal, 2, 1), "1") << "emptied first";
    EXPECT_EQ(cell(withTotal, 3, 1), "1");
}

}  // namespace
