// Row, column and cell views of sheet windows: they stay bound to their indexes, read the sheet
// anew at every call, append rows and columns, copy rows between sheets and make new sheets.
#include "spreadsheet/sheet_object_view.h"
#include "core/cocoa_support.h"
#include "tests/analysis/spreadsheet_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SheetRowsColumns : public SheetTest {
protected:
    // A view of the sheet (autoreleased by the pool).
    static Spreadsheet_XB* viewOf(const SPREAD_SHEET_class__& sheet)
    {
        return core::cocoa::autoreleased(SheetWindowSpreadsheet_XB::initWithWindow(sheet.window_ref));
    }
    // The sheet's texts, row by row.
    static std::vector<std::vector<std::string>> texts(const SPREAD_SHEET_class__& sheet)
    {
        std::vector<std::vector<std::string>> rows;
        for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row) {
            rows.emplace_back();
            for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column)
                rows.back().push_back(cell(sheet, column, row));
        }
        return rows;
    }
    // A sheet of two titled columns, one row per text pair.
    SPREAD_SHEET_class__& titledSheet(const std::vector<std::vector<const char*>>& rows)
    {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 0, 0, 1);
        sheet.Add_Column(0);
        sheet.Add_Column(0);
        for (std::size_t row = 0; row < rows.size(); ++row)
            sheet.Add_Row_to_ALL_columns(1);
        sheet.Set_Column_Title(1, text("Name").get());
        sheet.Set_Column_Title(2, text("Note").get());
        for (std::size_t row = 0; row < rows.size(); ++row)
            for (std::size_t column = 0; column < rows[row].size(); ++column)
                sheet.Set_Cell_To_CFString(static_cast<SInt32>(column + 1), static_cast<SInt32>(row + 1),
                                           text(rows[row][column]).get());
        return sheet;
    }
};

// Counts its redraws; every cell reads empty.
class CountingSheet final : public Spreadsheet_XB {
public:
    CFTypeID typeID() const override { return 0x43534854; }
    const void* p_underlyingSpreadsheet() const override { return this; }
    WindowRef p_windowRef() const override { return nullptr; }
    bool p_exists() const override { return true; }
    SInt32 p_variantType() const override { return 0; }
    UInt32 p_numRows() const override { return 1; }
    UInt32 p_numCols() const override { return 1; }
    NSString* p_columnTitle(UInt32) const override { return nullptr; }
    bool p_columnCanBeSearched(UInt32) const override { return true; }
    NSString* p_cellText(UInt32, UInt32) const override { return nullptr; }
    NSString* p_cellScript(UInt32, UInt32) const override { return nullptr; }
    void f_clearFormatting(UInt32, UInt32) override {}
    void f_setFormattingForRange(UInt32, UInt32, CFRange, bool, bool, const NSColor*) override {}
    bool p_markedForPlaying(UInt32, UInt32) const override { return false; }
    void setP_markedForPlaying(UInt32, UInt32, bool) override {}
    bool p_selected(UInt32, UInt32) const override { return false; }
    void setP_selected(UInt32, UInt32, bool) override {}
    void f_focusCell(UInt32, UInt32) override {}
    void f_focusCellText(UInt32, UInt32) override {}
    void f_actuallyDirty() override { ++redraws; }
    int redraws = 0;
};

}  // namespace

TEST_F(SheetRowsColumns, ViewsWalkTheSheetInIndexOrderAndAppendRowsAndColumns)
{
    SPREAD_SHEET_class__& sheet = titledSheet({{"a", "b"}, {"c", "d"}, {"e", "f"}});
    Spreadsheet_XB* view = viewOf(sheet);
    ASSERT_TRUE(view);

    std::vector<std::string> walked;
    for (SpreadsheetCell_XB* cell : view->p_allCells())
        walked.push_back(std::to_string(cell->p_rowIndex()) + std::to_string(cell->p_columnIndex()) + "=" +
                         CFStringToUTF8(cell->p_cellText()));
    EXPECT_EQ(walked, (std::vector<std::string>{"00=a", "01=b", "10=c", "11=d", "20=e", "21=f"}));
    ASSERT_EQ(view->p_allRows().size(), 3u);
    EXPECT_EQ(CFStringToUTF8(view->p_allRows()[2]->f_cellAtColumn(1)->p_cellText()), "f");
    const std::vector<SpreadsheetColumn_XB*> columns = view->p_allColumns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(CFStringToUTF8(columns[1]->p_columnTitle()), "Note");
    ASSERT_EQ(columns[1]->p_allCellsInColumn().size(), 3u);
    EXPECT_EQ(CFStringToUTF8(columns[1]->p_allCellsInColumn()[1]->p_cellText()), "d");

    SpreadsheetColumn_XB* added = view->f_appendColumnOfType(kColumnCode);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->p_columnIndex(), 2u);
    EXPECT_EQ(added->p_columnType(), kColumnCode);
    SpreadsheetRow_XB* row = view->f_appendRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->p_rowIndex(), 3u);
    EXPECT_EQ(row->p_allCellsInRow().size(), 3u) << "the new row reaches every column";

    SpreadsheetCell_XB* far = view->f_cellAtRow_andColumn(9, 9);
    EXPECT_EQ(CFStringToUTF8(far->p_cellText()), "") << "indexes outside the sheet read nothing";
    EXPECT_EQ(CFStringToUTF8(view->f_columnAtIndex(9)->p_columnTitle()), "");
    delete &sheet;
    EXPECT_EQ(view->f_appendRow(), nullptr) << "a closed sheet adds nothing";
    EXPECT_EQ(view->f_appendColumnOfType(kColumnCode), nullptr);
    EXPECT_TRUE(view->p_allCells().empty());
}

TEST_F(SheetRowsColumns, RowSelectionAndPlayMarksCoverTheWholeRow)
{
    SPREAD_SHEET_class__& sheet = titledSheet({{"a", "b"}, {"c", "d"}});
    Spreadsheet_XB* view = viewOf(sheet);
    SpreadsheetRow_XB* row = view->f_rowAtIndex(1);

    sheet.Get_CELL_Ptr(2, 2)->c_Selected = 1;
    EXPECT_TRUE(row->p_selected()) << "one selected cell selects the row";
    EXPECT_FALSE(view->p_contentRedrawPending());
    row->setP_selected(true);
    EXPECT_FALSE(view->p_contentRedrawPending()) << "the same value changes nothing";
    EXPECT_FALSE(sheet.Get_CELL_Ptr(1, 2)->c_Selected);
    row->setP_selected(false);
    EXPECT_FALSE(sheet.Get_CELL_Ptr(1, 2)->c_Selected || sheet.Get_CELL_Ptr(2, 2)->c_Selected);
    EXPECT_TRUE(view->p_contentRedrawPending());
    row->setP_selected(true);
    EXPECT_TRUE(sheet.Get_CELL_Ptr(1, 2)->c_Selected && sheet.Get_CELL_Ptr(2, 2)->c_Selected);
    EXPECT_FALSE(view->f_rowAtIndex(0)->p_selected()) << "other rows keep their selection";
    EXPECT_TRUE(testsupport::runUntil([&] { return !view->p_contentRedrawPending(); }));

    sheet.Get_CELL_Ptr(2, 2)->c_Marked_For_Play = 1;
    row->setP_markedForPlaying(true);
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 2)->c_Marked_For_Play, 1) << "the first cell is marked";
    row->setP_markedForPlaying(false);
    EXPECT_FALSE(row->p_markedForPlaying());
    EXPECT_EQ(sheet.Get_CELL_Ptr(2, 2)->c_Marked_For_Play, 0) << "every mark of the row is cleared";

    SPREAD_SHEET_class__& bare = make(KQSpreadsheetType_Statistical, 0, 0, 1);
    bare.Add_Row_to_ALL_columns(1);
    SpreadsheetRow_XB* columnless = viewOf(bare)->f_rowAtIndex(0);
    columnless->setP_markedForPlaying(true);
    EXPECT_FALSE(columnless->p_markedForPlaying()) << "a sheet without columns has nothing to mark";
}

TEST_F(SheetRowsColumns, ABurstOfChangesRedrawsOnceAfterTheLast)
{
    auto sheet = CFRef<CountingSheet*>::adopt(new CountingSheet);
    for (int call = 0; call < 5; ++call)
        sheet->f_dirtyContentAreaOfWindow();
    EXPECT_EQ(sheet->redraws, 0) << "nothing before the delay";
    EXPECT_TRUE(testsupport::runUntil([&] { return !sheet->p_contentRedrawPending(); }));
    EXPECT_EQ(sheet->redraws, 1);

    sheet->f_dirtyContentAreaOfWindow();
    EXPECT_TRUE(sheet->p_contentRedrawPending());
    sheet = {};   // released with its redraw pending: the timer must not call into it
    testsupport::runUntil([] { return false; }, 0.2);
}

TEST_F(SheetRowsColumns, CellsGiveTheirTimeReferenceAndBackground)
{
    SPREAD_SHEET_class__& sheet = titledSheet({{"a", "b"}});
    SPREADSHEET_CELL_class__* reference = sheet.Get_CELL_Ptr(1, 1);
    reference->c_Movie_Reference = 1;
    reference->editDetails().c_Movie_Start = 12.5;
    reference->editDetails().c_Movie_End = 20;
    Spreadsheet_XB* view = viewOf(sheet);

    struct Case {
        const char* name;
        UInt32 column;
        SInt32 height;
        double start;
        double end;
    };
    for (const Case& c : {Case{"time reference", 0, 24, 12.5, 20}, Case{"flattened reference", 0, 0, 0, 0},
                          Case{"text cell", 1, 24, 0, 0}}) {
        sheet.Get_CELL_Ptr(static_cast<SInt32>(c.column + 1), 1)->c_Height = c.height;
        SpreadsheetCell_XB* cell = view->f_cellAtRow_andColumn(0, c.column);
        EXPECT_EQ(cell->p_timeReferenceStartTime(), c.start) << c.name;
        EXPECT_EQ(cell->p_timeReferenceEndTime(), c.end) << c.name;
    }

    SpreadsheetCell_XB* cell = view->f_cellAtRow_andColumn(0, 1);
    cell->setP_backgroundColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0.5, 1));
    const RGBColor set = sheet.Get_CELL_Ptr(2, 1)->c_Background_Colour;
    EXPECT_EQ(set.red, 65535);
    EXPECT_EQ(set.green, 0);
    EXPECT_NEAR(set.blue, 32767, 1);
    cell->setP_backgroundColor(nullptr);
    EXPECT_EQ(sheet.Get_CELL_Ptr(2, 1)->c_Background_Colour.red, 65535) << "nil changes nothing";
    ASSERT_TRUE(cell->p_backgroundColor());
    EXPECT_NEAR(cell->p_backgroundColor()->blueComponent(), 0.5, 0.001);
    EXPECT_EQ(view->f_cellAtRow_andColumn(4, 0)->p_backgroundColor(), nullptr);
}

TEST_F(SheetRowsColumns, NewSheetsAreListedAndRowsCopyIntoThemByTitle)
{
    SPREAD_SHEET_class__& source = titledSheet({{"Pass", "long"}, {"Shot", "wide"}});
    ShowWindow(source.window_ref);
    SPREAD_SHEET_class__& hidden = make(KQSpreadsheetType_Statistical);

    Spreadsheet_XB* made = Spreadsheet_XB::f_spreadsheetNewWithVariant(KQSpreadsheetType_Transcription);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->p_variantType(), KQSpreadsheetType_Transcription);
    EXPECT_EQ(made->p_numCols(), 0u) << "a new sheet has no default columns";
    auto listed = [](bool visibleOnly) {
        std::vector<const void*> sheets;
        for (Spreadsheet_XB* sheet : Spreadsheet_XB::f_allOpenSpreadsheets(visibleOnly))
            sheets.push_back(sheet->p_underlyingSpreadsheet());
        return sheets;
    };
    EXPECT_EQ(listed(true), (std::vector<const void*>{made->p_underlyingSpreadsheet(), &source}));
    EXPECT_EQ(listed(false).size(), 3u) << "hidden sheets are open sheets too";
    EXPECT_NE(std::find(listed(false).begin(), listed(false).end(), &hidden), listed(false).end());
    EXPECT_EQ(Spreadsheet_XB::f_spreadsheetAtFront()->p_underlyingSpreadsheet(), made->p_underlyingSpreadsheet());

    Spreadsheet_XB* from = viewOf(source);
    made->f_appendRowFromOtherSpreadsheet(from->f_rowAtIndex(1));
    made->f_appendRowFromOtherSpreadsheet(from->f_rowAtIndex(7));
    SPREAD_SHEET_class__& target = *SPREAD_SHEET_class__::of(made->p_windowRef());
    EXPECT_EQ(texts(target), (std::vector<std::vector<std::string>>{{"Shot", "wide"}})) << "a missing row adds nothing";
    EXPECT_EQ(title(target, 2), "Note");
    EXPECT_TRUE(target.c_Dirty);
    EXPECT_TRUE(made->p_contentRedrawPending());

    from->f_appendRowFromOtherSpreadsheet(from->f_rowAtIndex(0));
    EXPECT_EQ(texts(source).back(), (std::vector<std::string>{"Pass", "long"})) << "a sheet copies its own row";
}

TEST_F(SheetRowsColumns, TheDeveloperCommandCopiesTheSelectedRowsIntoANewSheet)
{
    testsupport::scriptedPrompts().reset();
    EXPECT_EQ(DEVELOPER__Copy_Selected_Sheet_Rows_to_New_Sheet(), nullptr);
    SPREAD_SHEET_class__& source = titledSheet({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    ShowWindow(source.window_ref);
    EXPECT_EQ(DEVELOPER__Copy_Selected_Sheet_Rows_to_New_Sheet(), nullptr);
    const auto& shown = testsupport::scriptedPrompts().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].alert.messageText, "Please open a spreadsheet first.");
    EXPECT_EQ(shown[1].alert.messageText, "Please select rows of the front spreadsheet first.");

    source.Get_CELL_Ptr(2, 3)->c_Selected = 1;
    source.Get_CELL_Ptr(1, 1)->c_Selected = 1;
    Spreadsheet_XB* copy = DEVELOPER__Copy_Selected_Sheet_Rows_to_New_Sheet();
    ASSERT_TRUE(copy);
    EXPECT_EQ(texts(*SPREAD_SHEET_class__::of(copy->p_windowRef())),
              (std::vector<std::vector<std::string>>{{"a", "1"}, {"c", "3"}}));
    EXPECT_EQ(texts(source).size(), 3u);
}

TEST_F(SheetRowsColumns, RowsOfUntitledColumnsKeepTheirColumns)
{
    SPREAD_SHEET_class__& source = make(KQSpreadsheetType_Statistical, 0, 0, 1);
    source.Add_Column(0);
    source.Add_Column(0);
    source.Add_Row_to_ALL_columns(1);
    source.Set_Cell_To_CFString(1, 1, text("left").get());
    source.Set_Cell_To_CFString(2, 1, text("right").get());
    Spreadsheet_XB* copy = Spreadsheet_XB::f_spreadsheetNewWithVariant(KQSpreadsheetType_Statistical);
    ASSERT_TRUE(copy);
    copy->f_appendRowFromOtherSpreadsheet(viewOf(source)->f_rowAtIndex(0));
    EXPECT_EQ(texts(*SPREAD_SHEET_class__::of(copy->p_windowRef())),
              (std::vector<std::vector<std::string>>{{"left", "right"}}));
}
