// Linked cells: sheets and cells found by unique ID, the movie-reference lookup
// that starts at the last row found, reading an ID text sample and highlighting
// the row it names.
#include "spreadsheet/linked_cells.h"
#include "spreadsheet/package_index.h"
#include "platform/media/text_media.h"
#include "tests/analysis/spreadsheet_fixture.h"

namespace {

class LinkedCellsTest : public SheetTest {
protected:
    LinkedCellsTest() { SPREADSHEET__Reset_Linked_Cells_State(); }
    ~LinkedCellsTest() override { SPREADSHEET__Reset_Linked_Cells_State(); }

    static void setId(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row, const std::string& id,
                      bool reference = false)
    {
        SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row);
        ASSERT_NE(cell, nullptr);
        cell->c_Unique_ID = id;
        cell->c_Movie_Reference = reference ? 1 : 0;
    }
    static std::vector<SInt32> focusedRows(const SPREAD_SHEET_class__& sheet)
    {
        std::vector<SInt32> rows;
        for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r)
            if (sheet.Get_CELL_Ptr(1, r)->c_Movie_Link_Focus)
                rows.push_back(r);
        return rows;
    }
};

TEST_F(LinkedCellsTest, CellsAreFoundColumnFirstOrRowFirstAndSheetsByTheirId)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 5);
    sheet.c_Unique_ID = "sheet-A";
    setId(sheet, 3, 1, "twin");
    setId(sheet, 1, 4, "twin");
    SInt32 column = -1, row = -1;
    sheet.Get_cell_with_ID("twin", column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(1, 4));
    sheet.UNIQUE_ID__get_cell_with_unique_ID("twin", column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(3, 1));
    sheet.Get_cell_with_ID("Twin", column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(0, 0));

    sheet.Get_CELL_Ptr(2, 3)->editDetails().c_Linked_Sorter_ID = "sorter-7";
    column = row = 9;
    sheet.Get_cell_with_ID_Linked_sorter("none", column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(9, 9));
    sheet.Get_cell_with_ID_Linked_sorter("sorter-7", column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(2, 3));

    EXPECT_EQ(SPREADSHEET___Get_window_with_unique_ID("sheet-A"), sheet.window_ref);
    EXPECT_EQ(SPREADSHEET___Get_window_with_unique_ID("sheet-B"), nullptr);
}

// A cell gets its ID when it is first asked for: an ID handed out finds its cell, it stays the same
// and no two cells share one; an empty ID finds none of the cells that were never asked.
TEST_F(LinkedCellsTest, IdsMadeWhenAskedFindTheirCellsAndAnEmptyIdFindsNone)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Sorter, 3, 4);
    const std::string first = sheet.Get_CELL_Ptr(2, 3)->Unique_ID();
    const std::string second = sheet.Get_CELL_Ptr(3, 1)->Unique_ID();
    EXPECT_GE(first.size(), 10u);
    EXPECT_NE(first, second);
    EXPECT_EQ(sheet.Get_CELL_Ptr(2, 3)->Unique_ID(), first);
    struct Lookup {
        std::string id;
        std::pair<SInt32, SInt32> found;
    };
    for (const Lookup& c : {Lookup{first, {2, 3}}, Lookup{second, {3, 1}}, Lookup{"", {0, 0}}}) {
        SInt32 column = -1, row = -1;
        sheet.Get_cell_with_ID(c.id, column, row);
        EXPECT_EQ(std::make_pair(column, row), c.found) << c.id;
        sheet.UNIQUE_ID__get_cell_with_unique_ID(c.id, column, row);
        EXPECT_EQ(std::make_pair(column, row), c.found) << c.id;
    }
}

TEST_F(LinkedCellsTest, TheMovieReferenceLookupWrapsFromTheLastRowFoundAndSkipsPlainCells)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Sorter, 2, 12);
    setId(sheet, 2, 4, "clip", true);
    setId(sheet, 1, 11, "plain");
    sheet.c_Reference_Lookup_Row = 10;
    SInt32 column = 0, row = 0;
    EXPECT_EQ(sheet.UNIQUE_ID__Get_movie_reference_cell_with_unique_ID("clip", column, row), 0);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(2, 4));
    EXPECT_EQ(sheet.c_Reference_Lookup_Row, 4);

    EXPECT_EQ(sheet.UNIQUE_ID__Get_movie_reference_cell_with_unique_ID("plain", column, row), 1);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(0, 0));
    sheet.UNIQUE_ID__get_cell_with_unique_ID("plain", column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(1, 11));
}

TEST_F(LinkedCellsTest, AnIdTextHighlightsTheRowOfItsCellWhateverColumnAndRowItNames)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 10);
    sheet.c_Unique_ID = "sheet-A";
    setId(sheet, 2, 9, "cell-9");
    setId(sheet, 2, 2, "cell-2");
    sheet.Get_CELL_Ptr(1, 5)->c_Movie_Link_Focus = 1;

    EXPECT_EQ(SPREADSHEET__Follow_Linked_Cell_Text(SPREADSHEET__Cell_ID_Text(3, 7, "sheet-A", "cell-9")), 0);
    EXPECT_EQ(focusedRows(sheet), std::vector<SInt32>{9});
    EXPECT_EQ(sheet.Get_CELL_Ptr(3, 9)->c_Movie_Link_Focus, 1);

    // The same text again does nothing, even when the highlight was changed
    // meanwhile.
    sheet.Get_CELL_Ptr(1, 9)->c_Movie_Link_Focus = 0;
    SPREADSHEET__Follow_Linked_Cell_Text(SPREADSHEET__Cell_ID_Text(3, 7, "sheet-A", "cell-9"));
    EXPECT_TRUE(focusedRows(sheet).empty());

    SPREADSHEET__Follow_Linked_Cell_Text(SPREADSHEET__Cell_ID_Text(1, 1, "other-sheet", "cell-2"));
    EXPECT_TRUE(focusedRows(sheet).empty());
    SPREADSHEET__Follow_Linked_Cell_Text(SPREADSHEET__Cell_ID_Text(1, 1, "sheet-A", "cell-2"));
    EXPECT_EQ(focusedRows(sheet), std::vector<SInt32>{2});
    SPREADSHEET__Follow_Linked_Cell_Text(SPREADSHEET__Cell_ID_Text(1, 1, "sheet-A", "missing"));
    EXPECT_TRUE(focusedRows(sheet).empty());
}

TEST_F(LinkedCellsTest, ASampleTextIsReadUpToItsLengthAndRefusedFrom256Bytes)
{
    Movie movie = NewMovie(0);
    Track track = NewMovieTrack(movie, 0, 0, 0);
    ASSERT_EQ(NewTrackTextMedia(track, 600), noErr);
    const auto sample = [](const std::string& text, std::size_t stated) {
        std::vector<UInt8> data{static_cast<UInt8>(stated >> 8), static_cast<UInt8>(stated & 0xFF)};
        data.insert(data.end(), text.begin(), text.end());
        return data;
    };
    ASSERT_EQ(AddTextMediaSample(track, sample("<CID>1/2/S/C/", 13), {}, 600, nullptr), noErr);
    ASSERT_EQ(AddTextMediaSample(track, sample("short", 400), {}, 600, nullptr), noErr);
    ASSERT_EQ(AddTextMediaSample(track, sample(std::string(256, 'x'), 256), {}, 600, nullptr), noErr);
    ASSERT_EQ(InsertTextMediaIntoTrack(track, 0, 0, 1800, 0x10000), noErr);

    std::string text = "old";
    EXPECT_EQ(MOVIE_TRACK___Get_pStr_from_Text_Track(track, -5, text), 0);
    EXPECT_EQ(text, "<CID>1/2/S/C/");
    EXPECT_EQ(MOVIE_TRACK___Get_pStr_from_Text_Track(track, 700, text), 0);
    EXPECT_EQ(text, "short");
    const OSStatus tooLong = MOVIE_TRACK___Get_pStr_from_Text_Track(track, 1300, text);
    EXPECT_EQ(tooLong, kLinkedCellTextTooLong);
    EXPECT_EQ(tooLong, -89734);   // the whole code, not cut to 16 bits
    EXPECT_EQ(MOVIE_TRACK___Get_pStr_from_Text_Track(track, 5000, text), 0);
    EXPECT_EQ(text, "");
    DisposeMovie(movie);
}

}  // namespace
