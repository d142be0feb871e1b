// Finding text in sheets: whole words, marking occurrences, queries with <AND> and <NOT>, widening
// the marked rows, stepping to the next marked cell, the results sheet and clearing the marks.
#include "spreadsheet/find_text_window.h"
#include "spreadsheet/spread_sheet.h"
#include "tests/analysis/spreadsheet_fixture.h"

namespace {

std::u16string u16(const char* utf8)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
    return text->characters();
}

std::vector<Parsed_Words_class> query(const char* text)
{
    return Parse_Find_String(FIND_TEXT__Pad_Keywords(u16(text)));
}

constexpr RGBColor kRed{60000, 0, 0};

}  // namespace

TEST(SheetFinding, WholeWordsEndAtSeparatorsAndAFullStopNotBeforeADigit)
{
    const std::u16string text = u"final, 3.5, goal.";
    const struct {
        long start, end;
        SInt32 whole;
    } cases[] = {
        {0, 5, 1},     // final: a comma follows
        {7, 8, 0},     // 3: a digit follows the full stop
        {7, 10, 1},    // 3.5
        {12, 16, 1},   // goal: the full stop is the last character
        {13, 16, 0},   // oal
        {0, 4, 0},     // fina
        {5, 5, 0}, {-1, 3, 0}, {3, 40, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Does_this_look_like_a_whole_word(c.start, c.end, text), c.whole) << c.start << "-" << c.end;
    EXPECT_EQ(Does_this_look_like_a_whole_word(0, 1, u""), 0);
    for (UInt8 c : {9, 10, 11, 13, 32, 44})
        EXPECT_EQ(Is_Char_a_Valid_Word_Separator(c), 1);
    for (UInt8 c : {46, 97, 0, 12})
        EXPECT_EQ(Is_Char_a_Valid_Word_Separator(c), 0);
}

TEST(SheetFinding, QueriesSplitIntoWordsPhrasesAndPaddedKeywords)
{
    const auto words = query("  shot<AND>\"on goal\"  <not>wide\r\"open");
    std::vector<std::string> texts;
    for (const auto& w : words)
        texts.push_back(CFStringToUTF8(w.word.get()));
    EXPECT_EQ(texts, (std::vector<std::string>{"shot", "<AND>", "on goal", "<not>", "wide", "open"}));
    EXPECT_TRUE(Parse_Find_String(u"   \r ").empty());
}

TEST_F(SheetTest, WordsAreColouredAndCountedInTheirCells)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    sheet.Set_Cell_To_CFString(1, 1, text("goalkeeper saves the goal").get());
    sheet.Mark_Word_in_Cell(1, 1, CFSTR("goal"), kCFCompareCaseInsensitive, 1, kRed, 1, 1);
    SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(1, 1);
    EXPECT_EQ(cell->c_Marked_For_Play, 1) << "goal inside goalkeeper is not a whole word";
    ASSERT_EQ(TXNRangeStyles(cell->c_Text).size(), 1u);
    EXPECT_EQ(TXNRangeStyles(cell->c_Text)[0].start, 21);
    EXPECT_TRUE(TXNRangeStyles(cell->c_Text)[0].underline);
    // The mark is drawn in its colour.
    sheet.Set_Column_Width_to(1, 300);
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    sheet.Draw_Content_();
    const Rect box = sheet.Get_Cell_Rect(1, 1);
    bool red = false;
    for (SInt16 v = box.top; v < box.bottom && !red; ++v)
        for (SInt16 h = box.left; h < box.right && !red; ++h) {
            const RGBColor c = pixel(sheet.window_ref, h, v);
            red = c.red > 40000 && c.green < 20000 && c.blue < 20000;
        }
    EXPECT_TRUE(red);

    sheet.Mark_Word_in_Cell(1, 1, CFSTR("GOAL"), kCFCompareCaseInsensitive, 0, kRed, 0, 0);
    EXPECT_EQ(cell->c_Marked_For_Play, 3);
    EXPECT_EQ(TXNRangeStyles(cell->c_Text)[1].start, 0) << "the first four letters of goalkeeper";
    EXPECT_EQ(TXNRangeStyles(cell->c_Text)[1].end, 4);
    sheet.Mark_Word_in_Cell(1, 1, CFSTR("GOAL"), 0, 0, kRed, 0, 0);
    EXPECT_EQ(cell->c_Marked_For_Play, 3) << "an exact search finds no capitals";
    EXPECT_EQ(sheet.Does_Cell_contain(1, 1, CFSTR("saves"), 0, 1), 1);
    EXPECT_EQ(sheet.Does_Cell_contain(1, 1, CFSTR("save"), 0, 1), 0);
    EXPECT_EQ(sheet.Does_Cell_contain(1, 1, CFSTR("save"), 0, 0), 1);
    EXPECT_EQ(sheet.Does_Cell_contain(9, 1, CFSTR("save"), 0, 0), 0);

    sheet.Clear_Colour_Underline_etc_from_all_Cells(1, 1);
    EXPECT_TRUE(TXNRangeStyles(cell->c_Text).empty());
}

TEST_F(SheetTest, QueriesJoinWordsWithAndAndExcludeWithNot)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 5);
    const char* texts[] = {"shot on goal", "shot", "shot wide", "shot saved", "Shot On GOAL"};
    for (SInt32 row = 1; row <= 5; ++row)
        sheet.Set_Cell_To_CFString(1, row, text(texts[row - 1]).get());
    sheet.Set_Cell_To_CFString(2, 2, text("goal").get());
    sheet.Set_Can_search_flag(2, 0);

    auto words = query("shot <and> goal");
    sheet.Find_and_Colour_Parsed_Text_and_mark_CELL_for_PLAY(static_cast<long>(words.size()), words.data(), kRed, 1, 1, 1, 1);
    const auto marks = [&sheet](SInt32 column) {
        std::vector<SInt32> found;
        for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
            found.push_back(sheet.Get_CELL_Ptr(column, row)->c_Marked_For_Play);
        return found;
    };
    EXPECT_EQ(marks(1), (std::vector<SInt32>{2, 0, 0, 0, 2}));
    EXPECT_EQ(marks(2), (std::vector<SInt32>{0, 0, 0, 0, 0})) << "a column that cannot be searched";
    EXPECT_EQ(words[0].state, 2);
    EXPECT_EQ(words[1].state, 3);
    EXPECT_EQ(words[2].group, 1);

    words = query("shot<NOT>wide");
    sheet.Find_and_Colour_Parsed_Text_and_mark_CELL_for_PLAY(static_cast<long>(words.size()), words.data(), kRed, 1, 1, 1, 1);
    EXPECT_EQ(marks(1), (std::vector<SInt32>{1, 1, -1, 1, 1}));

    words = query("saved goal");
    sheet.Find_and_Colour_Parsed_Text_and_mark_CELL_for_PLAY(static_cast<long>(words.size()), words.data(), kRed, 0, 1, 1, 1);
    EXPECT_EQ(marks(1), (std::vector<SInt32>{1, 0, 0, 1, 0})) << "case counts";
}

TEST_F(SheetTest, MarkedRowsWidenAndTheStepGoesToTheNextMarkedCell)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 4, 12);
    const auto first_column_marks = [&sheet] {
        std::vector<SInt32> rows;
        for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
            if (sheet.Get_CELL_Ptr(1, row)->c_Marked_For_Play > 0)
                rows.push_back(row);
        return rows;
    };
    const struct {
        SInt32 marked, before, after;
        std::vector<SInt32> rows;
    } cases[] = {
        {10, 2, 1, {8, 9, 10, 11}},
        {1, 2, 1, {1, 2}},
        {12, 0, 3, {12}},
        {5, -2, 1, {}},
    };
    for (const auto& c : cases) {
        for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
            for (SInt32 column = 1; column <= 4; ++column)
                sheet.Get_CELL_Ptr(column, row)->c_Marked_For_Play = 0;
        sheet.Get_CELL_Ptr(2, c.marked)->c_Marked_For_Play = 1;
        sheet.Expand_Rows_Marked_for_PLAYING(c.before, c.after);
        EXPECT_EQ(first_column_marks(), c.rows) << c.marked << " " << c.before << " " << c.after;
    }

    for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
        for (SInt32 column = 1; column <= 4; ++column)
            sheet.Get_CELL_Ptr(column, row)->c_Marked_For_Play = 0;
    sheet.Get_CELL_Ptr(2, 3)->c_Marked_For_Play = 1;
    sheet.Get_CELL_Ptr(1, 5)->c_Marked_For_Play = 1;
    sheet.Scroll_into_view_next_Marked_for_play_cell_flagged_by_Find();
    EXPECT_EQ(sheet.c_Focused_Text, nullptr) << "a hidden sheet does not step";
    ShowWindow(sheet.window_ref);
    sheet.Set_Focus(4, 3);
    sheet.Scroll_into_view_next_Marked_for_play_cell_flagged_by_Find();
    EXPECT_EQ(std::pair(sheet.c_Focused_Column, sheet.c_Focused_Row), std::pair(1, 5));
    sheet.Scroll_into_view_next_Marked_for_play_cell_flagged_by_Find();
    EXPECT_EQ(std::pair(sheet.c_Focused_Column, sheet.c_Focused_Row), std::pair(2, 3));
}

TEST_F(SheetTest, FindingGathersTheFoundRowsIntoAResultsSheetOrSaysNothingWasFound)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 6);
    ShowWindow(sheet.window_ref);
    sheet.Set_Column_Title(1, text("Event").get());
    for (SInt32 row = 1; row <= 6; ++row)
        sheet.Set_Cell_To_CFString(1, row, text(row == 4 ? "corner kick" : "throw in").get());
    FindTextOptions options;
    options.generate_results = true;
    options.rows_before = 1;
    EXPECT_EQ(FIND_TEXT__Do_FIND(u"corner", options), 1);
    WindowRef results = nullptr;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (window != sheet.window_ref && SPREAD_SHEET_class__::of(window))
            results = window;
    ASSERT_NE(results, nullptr);
    SPREAD_SHEET_class__& output = *SPREAD_SHEET_class__::of(results);
    ASSERT_EQ(output.c_nu_Rows, 2) << "the row found and the one before it";
    EXPECT_EQ(cell(output, output.Get_First_Column_with_Title(CFSTR("Event")), 2), "corner kick");
    EXPECT_EQ(output.Get_COLUMN_Ptr(1)->c_Can_Search, 0);

    testsupport::scriptedPrompts().queueAnswer(0);
    options.generate_results = false;
    EXPECT_EQ(FIND_TEXT__Do_FIND(u"penalty", options), 0);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "No text found.");
    EXPECT_TRUE(TXNRangeStyles(sheet.Get_CELL_Ptr(1, 4)->c_Text).empty()) << "auto clear took the earlier marks off";
}
