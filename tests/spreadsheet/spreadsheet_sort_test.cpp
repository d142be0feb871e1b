// Sorting rows by text, frequency and movie time (checked against literal neighbour-exchange passes
// on random sheets), runs and nested sorts, the default column order, the cell-ID checksum, and the
// title sort menu with its undo.
#include "tests/analysis/spreadsheet_fixture.h"
#include "tests/spreadsheet/literal_exchange_passes.h"

#include "platform/appkit/controls/context_menu.h"
#include "platform/toolbox/events.h"
#include "ui/undo_dispatcher.h"

#include <numeric>
#include <random>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

class SheetSort : public SheetTest {
protected:
    ~SheetSort() override { platform::setContextMenuPresenter({}); }

    // A plain sheet of empty cells, laid out once after all its rows are added.
    SPREAD_SHEET_class__& sheetOfSize(SInt32 columns, std::size_t rows)
    {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, columns, 0, 0);
        sheet.Reserve_Rows(static_cast<SInt32>(rows));
        while (static_cast<std::size_t>(sheet.c_nu_Rows) < rows)
            sheet.Add_Row_to_ALL_columns(1);
        sheet.Recalculate_Running_Sums();
        return sheet;
    }
    // A plain sheet of one row per text in column 1 and the row's number in column 2.
    SPREAD_SHEET_class__& sheetOf(const Texts& texts, SInt32 columns = 2)
    {
        SPREAD_SHEET_class__& sheet = sheetOfSize(columns, texts.size());
        for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row) {
            sheet.Set_Cell_To_CFString(1, row, text(texts[static_cast<std::size_t>(row - 1)].c_str()).get());
            if (columns > 1)
                sheet.Set_Cell_To_CFString(2, row, text(std::to_string(row).c_str()).get());
        }
        return sheet;
    }
    static Texts column(const SPREAD_SHEET_class__& sheet, SInt32 c)
    {
        Texts texts;
        for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
            texts.push_back(cell(sheet, c, row));
        return texts;
    }
    // A right click on the column's title with the menu item of the number chosen (0: dismissed).
    void chooseFromTitleMenu(SPREAD_SHEET_class__& sheet, SInt32 c, NSInteger item)
    {
        platform::setContextMenuPresenter([item](NSMenu* menu) {
            if (item)
                menu->itemAtIndex(item - 1)->performAction();
        });
        const Rect title = sheet.Get_Title_Rect(c, 0);
        sheet.Handle_Click_In_Content({static_cast<SInt16>(title.top + 3), static_cast<SInt16>(title.left + 5)},
                                      controlKey, 1);
        clock_.advance(1);
    }

    testsupport::ScopedFakeClock clock_;
};

TEST_F(SheetSort, RowsSortByTextAndFrequency)
{
    struct Case {
        const char* what;
        Texts texts;
        bool frequency;
        SInt32 descending;
        Texts sorted;
    };
    const Case cases[] = {
        {"ascending", {"b", "", "A", "item 10", "item 9"}, false, 0, {"A", "b", "item 9", "item 10", ""}},
        {"descending", {"b", "", "A", "item 10", "item 9"}, false, 1, {"item 10", "item 9", "b", "A", ""}},
        {"equal ignoring case keep order", {"b", "B", "a", "b"}, false, 0, {"a", "b", "B", "b"}},
        {"empties stay last descending", {"", "x", "", "y"}, false, 1, {"y", "x", "", ""}},
        {"frequency descending", {"x", "y", "X", "z", "y", "y", ""}, true, 1, {"y", "y", "y", "x", "X", "z", ""}},
        {"frequency ascending", {"x", "y", "X", "z", "y", "y", ""}, true, 0, {"", "z", "x", "X", "y", "y", "y"}},
        {"one row", {"only"}, false, 0, {"only"}},
    };
    for (const Case& c : cases) {
        SPREAD_SHEET_class__& sheet = sheetOf(c.texts);
        if (c.frequency)
            sheet.Bubble_sort_all_rows_by_Frequency(1, c.descending, 0, 0);
        else
            sheet.Bubble_sort_all_rows_alphabetically(1, c.descending, 0, 0);
        EXPECT_EQ(column(sheet, 1), c.sorted) << c.what;
        // Whole rows move: column 2 follows column 1.
        for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
            EXPECT_EQ(c.texts[static_cast<std::size_t>(std::stoi(cell(sheet, 2, row)) - 1)], cell(sheet, 1, row)) << c.what;
    }
}

TEST_F(SheetSort, ARangeSortLeavesTheOtherRowsAlone)
{
    SPREAD_SHEET_class__& sheet = sheetOf({"d", "c", "b", "a", "0"});
    sheet.Bubble_sort_all_rows_alphabetically(1, 0, 2, 4);
    EXPECT_EQ(column(sheet, 1), (Texts{"d", "a", "b", "c", "0"}));
    // The frequency sort takes a range only when both ends are given.
    SPREAD_SHEET_class__& counted = sheetOf({"b", "a", "a", "b", "b"});
    counted.Bubble_sort_all_rows_by_Frequency(1, 1, 2, 0);
    EXPECT_EQ(column(counted, 1), (Texts{"b", "b", "b", "a", "a"}));
    counted.Bubble_sort_all_rows_by_Frequency(1, 0, 1, 3);
    EXPECT_EQ(column(counted, 1), (Texts{"b", "b", "b", "a", "a"}));
    // Counting ignores case and reads the texts as they are now.
    counted.Set_Cell_To_CFString(1, 5, CFSTR("B"));
    EXPECT_EQ(counted.Count_Cells_in_Column_with_Matching_Content(1, CFSTR("b"), 0, 0), 4);
    EXPECT_EQ(counted.Count_Cells_in_Column_with_Matching_Content(1, CFSTR("A"), 4, 0), 1);
    EXPECT_EQ(counted.Count_Cells_in_Column_with_Matching_Content(1, CFSTR(""), 0, 0), 0);
}

TEST_F(SheetSort, MovieReferencesComeFirstByStartTime)
{
    SPREAD_SHEET_class__& sheet = sheetOf({"text one", "", "", "text two"});
    for (auto [row, start] : {std::pair{2, 5.0}, std::pair{3, 2.0}}) {
        SPREADSHEET_CELL_class__* reference = sheet.Get_CELL_Ptr(1, row);
        reference->c_Movie_Reference = 1;
        reference->editDetails().c_Movie_Start = start;
    }
    EXPECT_EQ(sheet.Bubble_sort_all_rows_by_movie_time(1), 0);
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 1)->details().c_Movie_Start, 2.0);
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 2)->details().c_Movie_Start, 5.0);
    EXPECT_EQ(column(sheet, 2), (Texts{"3", "2", "1", "4"}));
    sheet.Bubble_sort_all_rows_by_movie_time(7);
    EXPECT_EQ(column(sheet, 2), (Texts{"3", "2", "1", "4"}));
}

// Random small sheets: every row sort ends where the literal passes end.
TEST_F(SheetSort, SortsMatchLiteralPassesOnRandomSheets)
{
    std::mt19937 random(1234);
    // "item 02" and "09" are other texts than "item 2" and "9" that compare as equal to them.
    const char* words[] = {"a", "A", "b", "item 2", "item 10", "Item 2", "item 02", "", "z", "zz", "10", "9", "09"};
    for (int round = 0; round < 90; ++round) {
        const std::size_t n = 1 + random() % 14;
        Texts texts;
        std::vector<double> starts;
        std::vector<bool> references;
        for (std::size_t i = 0; i < n; ++i) {
            texts.push_back(words[random() % std::size(words)]);
            references.push_back(random() % 3 != 0);
            starts.push_back(static_cast<double>(random() % 5));
        }
        std::vector<CFRef<CFStringRef>> keys;
        for (const std::string& t : texts)
            keys.push_back(text(t.c_str()));
        const auto cmp = [&](std::size_t a, std::size_t b) {
            return CFStringCompare(keys[a].get(), keys[b].get(), kCFCompareCaseInsensitive | kCFCompareNumerically);
        };
        const auto empty = [&](std::size_t i) { return texts[i].empty(); };
        const SInt32 descending = round % 2;
        const SInt32 kind = round % 3;
        std::vector<std::size_t> expected(n);
        std::iota(expected.begin(), expected.end(), 0);
        const auto alphabetical = [&](std::size_t a, std::size_t b) {
            return !empty(a) && (empty(b) || cmp(a, b) == (descending ? kCFCompareGreaterThan : kCFCompareLessThan));
        };
        SPREAD_SHEET_class__& sheet = sheetOf(texts);
        if (kind == 0) {
            literalPasses(expected, alphabetical, 10'000'000, false);
            sheet.Bubble_sort_all_rows_alphabetically(1, descending, 0, 0);
        } else if (kind == 1) {
            std::vector<int> counts(n);
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t j = 0; j < n && !empty(i); ++j)
                    counts[i] += CFStringCompare(keys[i].get(), keys[j].get(), kCFCompareCaseInsensitive) == kCFCompareEqualTo;
            literalPasses(expected, [&](std::size_t a, std::size_t b) {
                return !empty(a) && (empty(b) || cmp(a, b) == kCFCompareLessThan);
            }, 10'000'000, false);
            literalPasses(expected, [&](std::size_t a, std::size_t b) {
                return descending ? counts[a] > counts[b] : counts[a] < counts[b];
            }, 10'000'000, false);
            sheet.Bubble_sort_all_rows_by_Frequency(1, descending, 0, 0);
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                sheet.Get_CELL_Ptr(1, static_cast<SInt32>(i + 1))->c_Movie_Reference = references[i];
                sheet.Get_CELL_Ptr(1, static_cast<SInt32>(i + 1))->editDetails().c_Movie_Start = starts[i];
            }
            literalPasses(expected, [&](std::size_t a, std::size_t b) {
                return references[a] && (!references[b] || starts[a] < starts[b]);
            }, 1'000'000, true);
            sheet.Bubble_sort_all_rows_by_movie_time(1);
        }
        Texts rows;
        for (std::size_t i : expected)
            rows.push_back(std::to_string(i + 1));
        EXPECT_EQ(column(sheet, 2), rows) << "round " << round;
    }
}

// Rows without a text object keep their places: the exchanges pass over every pair with one, on
// small random sheets and on the way to the cap in two long reversed runs and in three shuffled ones.
TEST_F(SheetSort, RowsWithoutATextObjectKeepTheirPlaces)
{
    // The rows' order after sorting texts of which those `without` lose their text object, against
    // the literal passes with `above` (true when a row's text belongs above another's).
    const auto check = [this](const Texts& texts, const std::vector<bool>& without, const auto& above,
                              const std::string& what) {
        SPREAD_SHEET_class__& sheet = sheetOf(texts);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (!without[i])
                continue;
            SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(1, static_cast<SInt32>(i + 1));
            TXNDeleteObject_(cell->c_Text);
            cell->c_Text = nullptr;
        }
        std::vector<std::size_t> expected(texts.size());
        std::iota(expected.begin(), expected.end(), 0);
        literalPasses(expected, [&](std::size_t a, std::size_t b) { return !without[a] && !without[b] && above(a, b); },
                      10'000'000, false);
        sheet.Bubble_sort_all_rows_alphabetically(1, 0, 0, 0);
        Texts rows;
        for (std::size_t i : expected)
            rows.push_back(std::to_string(i + 1));
        EXPECT_EQ(column(sheet, 2), rows) << what;
        return expected;
    };
    std::mt19937 random(99);
    const char* words[] = {"a", "A", "b", "item 2", "item 10", "", "z", "9"};
    for (int round = 0; round < 20; ++round) {
        Texts texts;
        std::vector<bool> without;
        for (std::size_t i = 0, n = 2 + random() % 13; i < n; ++i) {
            texts.push_back(words[random() % std::size(words)]);
            without.push_back(random() % 4 == 0);
        }
        std::vector<CFRef<CFStringRef>> keys;
        for (const std::string& t : texts)
            keys.push_back(text(t.c_str()));
        const auto empty = [&](std::size_t i) { return without[i] || texts[i].empty(); };
        check(texts, without, [&](std::size_t a, std::size_t b) {
            return !empty(a) && (empty(b) || CFStringCompare(keys[a].get(), keys[b].get(),
                                                             kCFCompareCaseInsensitive | kCFCompareNumerically) ==
                                                 kCFCompareLessThan);
        }, "round " + std::to_string(round));
    }
    // Two reversed runs of 3,200 rows about a row without one: 10,236,800 exchanges needed.
    const std::size_t n = 6'401;
    Texts texts;
    std::vector<bool> without;
    for (std::size_t i = 0; i < n; ++i) {
        texts.push_back("item " + std::to_string(n - i));
        without.push_back(i == n / 2);
    }
    check(texts, without, [](std::size_t a, std::size_t b) { return a > b; }, "capped");

    // 12,000 shuffled rows of repeated numbers in three runs: about 1.2 x 10^7 exchanges needed.
    texts.clear();
    without.clear();
    std::vector<int> numbers;
    for (std::size_t i = 0; i < 12'000; ++i) {
        numbers.push_back(static_cast<int>(random() % 3'000));
        texts.push_back((random() % 2 ? "item " : "Item ") + std::to_string(numbers.back()));
        without.push_back(i % 4'000 == 3'999);
    }
    const std::vector<std::size_t> order = check(texts, without, [&numbers](std::size_t a, std::size_t b) {
        return numbers[a] < numbers[b];
    }, "shuffled, capped");
    bool cut_short = false;
    for (std::size_t r = 0; r + 1 < order.size(); ++r)
        cut_short |= !without[r] && !without[r + 1] && numbers[order[r + 1]] < numbers[order[r]];
    EXPECT_TRUE(cut_short) << "the passes stop at the cap";
}

// Past a million exchanges the movie-time sort stops after the pass it is in.
TEST_F(SheetSort, TheMovieTimeSortStopsAtItsExchangeBound)
{
    const std::size_t n = 1600;   // reversed: 1,279,200 exchanges needed
    SPREAD_SHEET_class__& sheet = sheetOfSize(1, n);
    std::vector<std::size_t> expected(n);
    std::iota(expected.begin(), expected.end(), 0);
    for (std::size_t i = 0; i < n; ++i) {
        SPREADSHEET_CELL_class__* reference = sheet.Get_CELL_Ptr(1, static_cast<SInt32>(i + 1));
        reference->c_Movie_Reference = 1;
        reference->editDetails().c_Movie_Start = static_cast<double>(n - i);
        reference->c_Unique_ID = std::to_string(i);
    }
    literalPasses(expected, [n](std::size_t a, std::size_t b) { return n - a < n - b; }, 1'000'000, true);
    sheet.Bubble_sort_all_rows_by_movie_time(1);
    std::size_t differing = 0;
    for (std::size_t r = 0; r < n; ++r)
        differing += sheet.Get_CELL_Ptr(1, static_cast<SInt32>(r + 1))->c_Unique_ID != std::to_string(expected[r]);
    EXPECT_EQ(differing, 0u);
    EXPECT_NE(sheet.Get_CELL_Ptr(1, 1)->details().c_Movie_Start, 1.0);   // not finished
}

// Past ten million exchanges the text sort stops where the passes are at that moment.
TEST_F(SheetSort, TheTextSortStopsAtItsExchangeBound)
{
    const std::size_t n = 5000;   // reversed: 12,497,500 exchanges needed
    SPREAD_SHEET_class__& sheet = sheetOfSize(1, n);
    for (std::size_t i = 0; i < n; ++i)
        sheet.Set_Cell_To_CFString(1, static_cast<SInt32>(i + 1), text(("item " + std::to_string(n - i)).c_str()).get());
    std::vector<std::size_t> expected(n);
    std::iota(expected.begin(), expected.end(), 0);
    literalPasses(expected, [n](std::size_t a, std::size_t b) { return n - a < n - b; }, 10'000'000, false);
    sheet.Bubble_sort_all_rows_alphabetically(1, 0, 0, 0);
    std::size_t differing = 0;
    for (std::size_t r = 0; r < n; ++r)
        differing += cell(sheet, 1, static_cast<SInt32>(r + 1)) != "item " + std::to_string(n - expected[r]);
    EXPECT_EQ(differing, 0u);
    EXPECT_NE(cell(sheet, 1, 1), "item 1");   // not finished
}

TEST_F(SheetSort, RunsAndNestedSorts)
{
    SPREAD_SHEET_class__& sheet = sheetOf({"a", "a", "A", "", "", "b"});
    SInt32 last = -1;
    sheet.Get_Last_row_with_Same_content_as_first_row__unbroken(1, 1, last);
    EXPECT_EQ(last, 2);   // case counts
    sheet.Get_Last_row_with_Same_content_as_first_row__unbroken(1, 4, last);
    EXPECT_EQ(last, 5);
    sheet.Get_Last_row_with_Same_content_as_first_row__unbroken(1, 6, last);
    EXPECT_EQ(last, 6);
    sheet.Get_Last_row_with_Same_content_as_first_row__unbroken(1, 7, last);
    EXPECT_EQ(last, 0);

    // Column A alphabetically first, then column B by frequency within each group of A.
    SPREAD_SHEET_class__& nested = make(KQSpreadsheetType_Statistical, 2, 8, 0);
    const Texts a = {"y", "x", "y", "x", "y", "x", "y", "x"};
    const Texts b = {"p", "q", "r", "q", "r", "p", "r", "p"};
    for (SInt32 row = 1; row <= 8; ++row) {
        nested.Set_Cell_To_CFString(1, row, text(a[static_cast<std::size_t>(row - 1)].c_str()).get());
        nested.Set_Cell_To_CFString(2, row, text(b[static_cast<std::size_t>(row - 1)].c_str()).get());
    }
    nested.c_Nest_Sort_Stage = 2;
    chooseFromTitleMenu(nested, 1, 1);
    chooseFromTitleMenu(nested, 2, 4);
    EXPECT_EQ(column(nested, 1), (Texts{"x", "x", "x", "x", "y", "y", "y", "y"}));
    EXPECT_EQ(column(nested, 2), (Texts{"p", "p", "q", "q", "r", "r", "r", "p"}));
    EXPECT_EQ(nested.Get_COLUMN_Ptr(1)->c_Sort_Kind, 34575);
    EXPECT_EQ(nested.Get_COLUMN_Ptr(2)->c_Sort_Kind, 34576);
}

// A nested sort over many groups sorts each group as a sort of its rows alone would, and reads
// the texts as they are, not as they were last cached.
TEST_F(SheetSort, ANestedSortOfManyGroupsSortsEachGroupAlone)
{
    struct Case {
        const char* what;
        SInt32 kind;
        SInt32 descending;
    };
    const Case cases[] = {
        {"alphabetical", kSortKindAlphabetical, 0},
        {"alphabetical descending", kSortKindAlphabetical, 1},
        {"frequency descending", kSortKindFrequency, 1},
    };
    const char* words[] = {"a", "A", "b", "item 2", "item 10", "", "z"};
    std::mt19937 random(8);
    for (const Case& c : cases) {
        Texts a;
        Texts b;
        for (int group = 0; a.size() < 900; ++group)
            for (std::size_t k = 0, rows = group == 0 ? 3 : 1 + random() % 6; k < rows; ++k) {
                a.push_back("group " + std::to_string(group));
                b.push_back(words[random() % std::size(words)]);
            }
        const auto sheetOfColumns = [&]() -> SPREAD_SHEET_class__& {
            SPREAD_SHEET_class__& sheet = sheetOf(a, 3);
            for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row) {
                sheet.Set_Cell_To_CFString(2, row, text(b[static_cast<std::size_t>(row - 1)].c_str()).get());
                sheet.Set_Cell_To_CFString(3, row, text(std::to_string(row).c_str()).get());
            }
            return sheet;
        };
        SPREAD_SHEET_class__& nested = sheetOfColumns();
        // Row 1's cached text goes stale: it leaves its group.
        nested.Get_Cell_as_cfString_CACHED_ptr(1, 1);
        nested.Set_Cell_To_CFString(1, 1, CFSTR("alone"));
        a.front() = "alone";
        nested.Get_COLUMN_Ptr(2)->c_Sort_Kind = c.kind;
        nested.Get_COLUMN_Ptr(2)->c_Sort_Descending = c.descending;
        nested.Bubble_sort_column_B_within_Column_A_grouping(1, 2);

        SPREAD_SHEET_class__& alone = sheetOfColumns();
        for (SInt32 first = 1, last = 1; first <= alone.c_nu_Rows; first = last + 1) {
            for (last = first; last < alone.c_nu_Rows && a[static_cast<std::size_t>(last)] == a[static_cast<std::size_t>(first - 1)];)
                ++last;
            if (c.kind == kSortKindFrequency)
                alone.Bubble_sort_all_rows_by_Frequency(2, c.descending, first, last);
            else
                alone.Bubble_sort_all_rows_alphabetically(2, c.descending, first, last);
        }
        EXPECT_EQ(column(nested, 3), column(alone, 3)) << c.what;
        EXPECT_EQ(CFStringToUTF8(nested.Get_Cell_as_cfString_CACHED_ptr(1, 1)), "alone") << c.what;
    }
}

TEST_F(SheetSort, ColumnsTakeTheirDefaultOrder)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 0, 2, 1);
    for (SInt32 type : {kColumnTranscription, kColumnLabel, kColumnSpeaker, kColumnTimeReference})
        sheet.Add_Column_of_Type(type);
    sheet.Add_Row_to_ALL_columns(0);
    sheet.Set_Cell_To_CFString(3, 1, CFSTR("Anna"));
    sheet.Sort_Columns_to_default_SORTER_or_TRANSCRIPTION_column_order(1);
    std::vector<SInt32> types;
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
        types.push_back(sheet.Get_Column_TYPE(c));
    EXPECT_EQ(types, (std::vector<SInt32>{kColumnTimeReference, kColumnLabel, kColumnTranscription, kColumnSpeaker}));
    EXPECT_EQ(cell(sheet, 4, 1), "Anna");
    EXPECT_EQ(sheet.TEMP__Get_Column_Temp_Value(1), 0);
    SInt32 widths = 0;
    for (SInt32 c = 1; c <= 4; ++c)
        widths += sheet.Get_COLUMN_Ptr(c)->c_Width;
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(4)->c_Right, widths);

    // Equal ranks keep their order.
    SPREAD_SHEET_class__& ranked = make(KQSpreadsheetType_Statistical, 4, 1);
    for (SInt32 c = 1; c <= 4; ++c)
        ranked.Set_Column_Title(c, text(std::to_string(c).c_str()).get());
    ranked.Get_COLUMN_Ptr(1)->c_Temp_Value = 2;
    ranked.Get_COLUMN_Ptr(3)->c_Temp_Value = 2;
    ranked.SORT__columns_by_temp_flag_value();
    EXPECT_EQ(title(ranked, 1) + title(ranked, 2) + title(ranked, 3) + title(ranked, 4), "2413");
}

TEST_F(SheetSort, TheChecksumFollowsTheOrderOfCells)
{
    EXPECT_EQ(make(KQSpreadsheetType_Statistical, 1, 0).get_simple_check_sum_for_column_cell_IDs_to_check_for_change(1), 0.0);
    SPREAD_SHEET_class__& sheet = sheetOf({"b", "a", "c"});
    const double before = sheet.get_simple_check_sum_for_column_cell_IDs_to_check_for_change(1);
    EXPECT_EQ(sheet.get_simple_check_sum_for_column_cell_IDs_to_check_for_change(1), before);
    sheet.Bubble_sort_all_rows_alphabetically(1, 0, 0, 0);
    EXPECT_NE(sheet.get_simple_check_sum_for_column_cell_IDs_to_check_for_change(1), before);
}

TEST_F(SheetSort, TheTitleMenuSortsRemembersAndUndoes)
{
    SPREAD_SHEET_class__& sheet = sheetOf({"b", "c", "a"});
    ShowWindow(sheet.window_ref);
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    chooseFromTitleMenu(sheet, 1, 2);
    EXPECT_EQ(column(sheet, 1), (Texts{"c", "b", "a"}));
    EXPECT_EQ(sheet.c_Dirty, 1);
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(1)->c_Sort_Descending, 1);
    EXPECT_GT(sheet.Get_COLUMN_Ptr(1)->c_Sort_Time, 0);
    EXPECT_EQ(g_last_undo_action, 28);
    EXPECT_EQ(sheet.Do_UNDO(), 0);
    EXPECT_EQ(column(sheet, 1), (Texts{"b", "c", "a"}));

    // Dismissed: the pressed column's time is stamped and the remembered sorts run again.
    sheet.c_Dirty = 0;
    const double stamped = sheet.Get_COLUMN_Ptr(2)->c_Sort_Time;
    chooseFromTitleMenu(sheet, 2, 0);
    EXPECT_GT(sheet.Get_COLUMN_Ptr(2)->c_Sort_Time, stamped);
    EXPECT_EQ(column(sheet, 1), (Texts{"c", "b", "a"}));

    // Without nesting a new choice forgets the others.
    chooseFromTitleMenu(sheet, 2, 1);
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(1)->c_Sort_Kind, 0);
    EXPECT_EQ(column(sheet, 2), (Texts{"1", "2", "3"}));
    EXPECT_EQ(column(sheet, 1), (Texts{"b", "c", "a"}));

    // A press that reaches the sheet while its menu is shown does nothing.
    sheet.Focus_Off();
    platform::setContextMenuPresenter([&sheet](NSMenu* menu) {
        const Rect r = sheet.Get_Cell_Rect(2, 1);
        sheet.Handle_Click_In_Content({static_cast<SInt16>(r.top + 3), static_cast<SInt16>(r.left + 3)}, 0, 1);
        menu->itemAtIndex(0)->performAction();
    });
    const Rect first = sheet.Get_Title_Rect(1, 0);
    sheet.Handle_Click_In_Content({static_cast<SInt16>(first.top + 3), static_cast<SInt16>(first.left + 5)}, controlKey, 1);
    EXPECT_EQ(sheet.c_Focused_Text, nullptr);
    EXPECT_EQ(column(sheet, 1), (Texts{"a", "b", "c"}));
    clock_.advance(1);

    // Without a movie reference in the column the movie-time item sorts nothing and says why.
    testsupport::scriptedPrompts().reset();
    chooseFromTitleMenu(sheet, 1, 5);
    EXPECT_EQ(column(sheet, 1), (Texts{"a", "b", "c"}));
    EXPECT_NE(sheet.Get_COLUMN_Ptr(1)->c_Sort_Kind, 34577);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_NE(testsupport::scriptedPrompts().shown().front().alert.messageText.find("no movie references"), std::string::npos);
    clock_.advance(1);

    // The movie-time item sorts at once.
    testsupport::scriptedPrompts().reset();
    sheet.Get_CELL_Ptr(1, 3)->c_Movie_Reference = 1;
    chooseFromTitleMenu(sheet, 1, 5);
    EXPECT_EQ(column(sheet, 2), (Texts{"2", "3", "1"}));
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(1)->c_Sort_Kind, 34577);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

// The title menu of a time reference column shows its total duration in place of the title: the
// lengths of its movie references in rows that are not hidden. The title then takes no typing;
// other columns have no such item.
TEST_F(SheetSort, ATimeReferenceTitleShowsItsTotalDuration)
{
    SPREAD_SHEET_class__& sheet = sheetOf({"x", "y", "z"});
    sheet.Set_Column_Type(1, kColumnTimeReference);
    const double times[][2] = {{10, 12.5}, {20, 24}, {30, 100}};
    for (SInt32 row = 1; row <= 3; ++row) {
        SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(1, row);
        cell->c_Movie_Reference = 1;
        cell->editDetails().c_Movie_Start = times[row - 1][0];
        cell->editDetails().c_Movie_End = times[row - 1][1];
    }
    ShowWindow(sheet.window_ref);
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    std::vector<NSInteger> items;
    std::vector<NSControlStateValue> states;
    const auto menuOf = [&](SInt32 c, NSInteger item) {
        platform::setContextMenuPresenter([&, item](NSMenu* menu) {
            items.push_back(menu->numberOfItems());
            states.push_back(menu->itemAtIndex(menu->numberOfItems() - 1)->state());
            if (item)
                menu->itemAtIndex(item - 1)->performAction();
        });
        const Rect title = sheet.Get_Title_Rect(c, 0);
        sheet.Handle_Click_In_Content({static_cast<SInt16>(title.top + 3), static_cast<SInt16>(title.left + 5)},
                                      controlKey, 1);
    };
    menuOf(2, 0);
    sheet.Get_CELL_Ptr(1, 3)->c_Height = 0;   // hidden
    menuOf(1, 8);
    const SPREADSHEET_COLUMN_class__* col = sheet.Get_COLUMN_Ptr(1);
    EXPECT_EQ(items, (std::vector<NSInteger>{6, 8}));
    EXPECT_EQ(col->c_Header_Shows_Total_Time, 1);
    EXPECT_DOUBLE_EQ(col->c_Total_Time, 6.5);
    EXPECT_EQ(column(sheet, 1), (Texts{"x", "y", "z"})) << "no sort";
    const Rect title = sheet.Get_Title_Rect(1, 0);
    sheet.Handle_Click_In_Content({static_cast<SInt16>(title.top + 3), static_cast<SInt16>(title.left + 5)}, 0, 1);
    EXPECT_EQ(sheet.c_Focused_Text, nullptr);

    menuOf(1, 8);
    EXPECT_EQ(states.back(), NSOnState);
    EXPECT_EQ(col->c_Header_Shows_Total_Time, 0);
    sheet.Handle_Click_In_Content({static_cast<SInt16>(title.top + 3), static_cast<SInt16>(title.left + 5)}, 0, 1);
    EXPECT_EQ(sheet.c_Focused_Text, col->c_Title_Text[0]);
}

}  // namespace
