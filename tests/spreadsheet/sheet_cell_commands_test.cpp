// Cell scripts reading, summing, ranking and looking up the cells of their sheet, and colouring
// their own cell or row; a cell whose script has not run yet runs first, unless that closes a loop.
#include "scripting/script_cell_access.h"
#include "spreadsheet/sheet_script_access.h"
#include "tests/analysis/spreadsheet_fixture.h"
#include "tests/analysis/scripting/script_test_support.h"

#include <string>

namespace {

class CellCommands : public SheetTest {
protected:
    CellCommands() { registerScriptSheets(); }

    // Columns "Points", "Score", "Tag": 1 10 a / "" 10 b / 2 8 c / word 5 d / 4 6 (script cell).
    SPREAD_SHEET_class__& scoreSheet()
    {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 5);
        const char* cells[5][3] = {{"1", "10", "a"}, {"", "10", "b"}, {"2", "8", "c"}, {"word", "5", "d"}, {"4", "6", ""}};
        for (SInt32 row = 1; row <= 5; ++row)
            for (SInt32 column = 1; column <= 3; ++column)
                sheet.Set_Cell_To_CFString(column, row, text(cells[row - 1][column - 1]).get());
        const char* titles[] = {"Points", "Score", "Tag"};
        for (SInt32 column = 1; column <= 3; ++column)
            sheet.Set_Column_Title(column, text(titles[column - 1]).get());
        SPREAD_SHEET_class__::Set_CELL_Script_Title(*sheet.Get_CELL_Ptr(1, 1), u"First");
        return sheet;
    }

    static script_data_cell_WX& scripted(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row, const char* script)
    {
        sheet.Set_CELL_Script(column, row, u16(script));
        script_data_cell_WX& record = *sheet.Get_CELL_Script_Data(column, row);
        record.set_values_and_copy();
        record.setCheckSimpleErrors(false);
        return record;
    }

    // What the script shows, or "error <message> @<start>".
    static std::string run(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row, const char* script)
    {
        script_data_cell_WX& record = scripted(sheet, column, row, script);
        record.executeScript();
        const auto errors = record.script_errors();
        if (!errors.empty())
            return "error " + u8(errors[0].error) + " @" + std::to_string(errors[0].start);
        return record.script_result() ? u8(*record.script_result()) : "(none)";
    }
};

struct Case {
    const char* script;
    const char* shown;
};

}  // namespace

TEST_F(CellCommands, ReadAreasOfTheSheet)
{
    SPREAD_SHEET_class__& sheet = scoreSheet();
    const Case cases[] = {
        {"SHOW CELL(2, 3)", "8"},
        {"SHOW CELL('Tag', 2)", "b"},
        {"SHOW CELL 'FIRST'", "1"},
        {"SHOW CELL 'Score'", "6"},   // a column title stands for the running cell's row
        {"SHOW CELL_STRING(2, 1)", "10"},
        {"SHOW CELL 'nothing'", "error Unknown cell reference @10"},
        {"SHOW CELL(9, 1)", "error Attempt to access cell outside of spreadsheet @10"},
        {"SHOW SUM(1, 1 .. 1, 3)", "3"},
        {"SHOW SUM(1, 3 .. 1, 1)", "3"},
        {"SHOW SUM('Points', 1 .. 1, 3)", "3"},
        {"SHOW SUM('Points' .. 'Score')", "10"},
        {"SHOW SUM(1, 1 .. 1, 4)", "error Cell 1,4 is not a number @9"},
        {"SHOW LARGE(1, 1 .. 1, 3 RANKED 1)", "2"},
        {"SHOW SMALL(1, 3 .. 1, 1 RANKED 1)", "1"},
        {"SHOW LARGE(1, 1 .. 1, 3 RANKED 3)", "error Rank is outside of number of values to search @31"},
        {"SHOW LARGE(1, 1 .. 1, 3 RANKED 0)", "error Rank is outside of number of values to search @31"},
        {"SHOW RANK(10 IN 2, 1 .. 2, 4 LARGEST)", "1"},
        {"SHOW RANK(10 IN 2, 1 .. 2, 4 SMALLEST)", "3"},
        {"SHOW RANK(8.7 IN 2, 1 .. 2, 4 LARGEST)", "3"},
        {"SHOW RANK(9 IN 2, 1 .. 2, 4 LARGEST)", "error Value not found in range @10"},
        {"SHOW INDEX(3 IN 1, 2 .. 2, 4)", "2"},
        {"SHOW INDEX(7 IN 1, 2 .. 2, 4)", "error Value is out of range @11"},
        {"SHOW INDEX(2, 1 IN 1, 1 .. 2, 3)", "10"},
        {"SHOW INDEX(1, 4 IN 1, 1 .. 2, 3)", "error Value is out of range @14"},
        {"SHOW LOOKUP(10 IN 2, 1 .. 2, 4 USING 3, 1 .. 3, 4)", "b"},
        {"SHOW LOOKUP('' IN 2, 1 .. 2, 4 USING 3, 1 .. 3, 4)", ""},
        {"SHOW LOOKUP(7 IN 2, 1 .. 2, 4 USING 3, 1 .. 3, 4)", "error Could not find value in range @12"},
        {"SHOW LOOKUP(10 IN 2, 1 .. 2, 4 USING 3, 1 .. 3, 3)",
         "error Searching row and column size must be the same as result row and column size @12"},
        {"SHOW LOOKUP(10 IN 2, 1 .. 2, 4 USING 2, 2 .. 2, 5)",
         "error Searching rows and columns must not overlap result rows and columns @12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(sheet, 3, 5, c.script), c.shown) << c.script;
}

TEST_F(CellCommands, UniqueRankSkipsTakenRanksAndItsOwnCell)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 3);
    const char* values[] = {"10", "10", "8"};
    for (SInt32 row = 1; row <= 3; ++row)
        sheet.Set_Cell_To_CFString(1, row, text(values[row - 1]).get());
    sheet.Set_Cell_To_CFString(2, 1, text("1").get());
    EXPECT_EQ(run(sheet, 3, 2, "SHOW UNIQUE RANK(10 IN 1, 1 .. 1, 3 UNIQUE 2, 1 .. 2, 3 LARGEST)"), "2");
    EXPECT_EQ(run(sheet, 2, 1, "SHOW UNIQUE RANK(10 IN 1, 1 .. 1, 3 UNIQUE 2, 1 .. 2, 3 LARGEST)"), "1")
        << "the running cell's own number is not taken";
    sheet.Set_Cell_To_CFString(2, 2, text("2").get());
    EXPECT_EQ(run(sheet, 3, 3, "SHOW UNIQUE RANK(8 IN 1, 1 .. 1, 3 UNIQUE 2, 1 .. 2, 3 SMALLEST)"), "3");
}

TEST_F(CellCommands, ColoursTheRunningCellOrRowWithinBounds)
{
    SPREAD_SHEET_class__& sheet = scoreSheet();
    EXPECT_EQ(run(sheet, 3, 5, "CELL_COLOR(100, 0, 0)"), "(none)");
    const RGBColor red = sheet.Get_CELL_Ptr(3, 5)->c_Private_Colour;
    EXPECT_EQ((std::tuple{red.red, red.green, red.blue}), (std::tuple{65535, 0, 0}));
    EXPECT_EQ(run(sheet, 3, 4, "ROW_COLOR(0, 100, 0)"), "(none)");
    for (SInt32 column = 1; column <= 3; ++column)
        EXPECT_EQ(sheet.Get_CELL_Ptr(column, 4)->c_Private_Colour.green, 65535) << column;
    EXPECT_EQ(run(sheet, 3, 5, "CELL_COLOR(101, 0, 0)"), "error Colors must be number 0 to 100 @11");
    EXPECT_EQ(run(sheet, 3, 5, "CELL_COLOR(0, 0, -1)"), "error Colors must be number 0 to 100 @18");
    EXPECT_EQ(sheet.Get_CELL_Ptr(3, 5)->c_Private_Colour.red, 65535) << "a refused colour changes nothing";
}

TEST_F(CellCommands, ACellNotYetRunRunsFirstUnlessThatClosesALoop)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 1);
    sheet.Set_Cell_To_CFString(1, 1, text("5").get());
    script_data_cell_WX& reader = scripted(sheet, 1, 1, "SHOW CELL(2, 1) + 1");
    script_data_cell_WX& read = scripted(sheet, 2, 1, "SHOW CELL(1, 1) * 10");
    reader.executeScript();
    ASSERT_TRUE(read.script_doneFlag());
    EXPECT_EQ(u8(read.script_result().value_or(u"?")), "50") << "the loop back reads the first cell's text";
    EXPECT_EQ(u8(reader.script_result().value_or(u"?")), "51");
}

TEST_F(CellCommands, RowZeroAndClosedSheetsFailWithoutReading)
{
    SPREAD_SHEET_class__& sheet = scoreSheet();
    script_data_cell_WX& record = scripted(sheet, 3, 5, "SHOW 1");
    std::int32_t error = 0;
    EXPECT_FALSE(record.get_cell_value_for_row_column_in_window_error(0, 1, nullptr, error));
    EXPECT_EQ(error, 1);
    const std::u16string otherSheet = u"No such sheet";
    EXPECT_FALSE(record.get_cell_value_for_row_column_in_window_error(1, 1, &otherSheet, error));
    EXPECT_EQ(error, 1);
}
