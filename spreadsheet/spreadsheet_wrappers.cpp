#include "spreadsheet/spreadsheet_wrappers.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "platform/appkit/services/timer.h"
#include "core/logging.h"
#include "ui/translation.h"

namespace {

constexpr CFTypeID kSpreadsheetCellTypeID = 0x53434C4C;     // 'SCLL'
constexpr CFTypeID kSpreadsheetRowTypeID = 0x53524F57;      // 'SROW'
constexpr CFTypeID kSpreadsheetColumnTypeID = 0x53434F4C;   // 'SCOL'
constexpr double kContentRedrawDelay = 0.05;

Spreadsheet_XB::Provider& provider()
{
    static Spreadsheet_XB::Provider function;
    return function;
}

Spreadsheet_XB::Provider& openProvider()
{
    static Spreadsheet_XB::Provider function;
    return function;
}

Spreadsheet_XB::Maker& maker()
{
    static Spreadsheet_XB::Maker function;
    return function;
}

template <typename View>
View* autoreleasedView(View* made)
{
    return made ? core::cocoa::autoreleased(made) : nullptr;
}

}  // namespace

Spreadsheet_XB::~Spreadsheet_XB()
{
    if (dirtyTimer_)
        dirtyTimer_->invalidate();
}

void Spreadsheet_XB::setVisibleSpreadsheetsProvider(Provider function)
{
    provider() = std::move(function);
}

std::vector<Spreadsheet_XB*> Spreadsheet_XB::f_allVisibleOpenSpreadsheets()
{
    return provider() ? provider()() : std::vector<Spreadsheet_XB*>{};
}

Spreadsheet_XB* Spreadsheet_XB::f_visibleSpreadsheetAtFront()
{
    std::vector<Spreadsheet_XB*> sheets = f_allVisibleOpenSpreadsheets();
    return sheets.empty() ? nullptr : sheets.front();
}

void Spreadsheet_XB::setOpenSpreadsheetsProvider(Provider function)
{
    openProvider() = std::move(function);
}

std::vector<Spreadsheet_XB*> Spreadsheet_XB::f_allOpenSpreadsheets()
{
    return openProvider() ? openProvider()() : std::vector<Spreadsheet_XB*>{};
}

std::vector<Spreadsheet_XB*> Spreadsheet_XB::f_allOpenSpreadsheets(bool visibleOnly)
{
    return visibleOnly ? f_allVisibleOpenSpreadsheets() : f_allOpenSpreadsheets();
}

Spreadsheet_XB* Spreadsheet_XB::f_spreadsheetAtFront()
{
    std::vector<Spreadsheet_XB*> sheets = f_allOpenSpreadsheets();
    return sheets.empty() ? nullptr : sheets.front();
}

void Spreadsheet_XB::setNewSpreadsheetMaker(Maker function)
{
    maker() = std::move(function);
}

Spreadsheet_XB* Spreadsheet_XB::f_spreadsheetNewWithVariant(SInt32 variation)
{
    Spreadsheet_XB* made = maker() ? maker()(variation) : nullptr;
    if (!made)
        XBLogError("Create_New_MULTICELL_Window failed");
    return made;
}

SpreadsheetRow_XB* Spreadsheet_XB::f_rowAtIndex(UInt32 row)
{
    return autoreleasedView(SpreadsheetRow_XB::initWithRowIndex_ofSpreadsheet(row, this));
}

SpreadsheetColumn_XB* Spreadsheet_XB::f_columnAtIndex(UInt32 column)
{
    return autoreleasedView(SpreadsheetColumn_XB::initWithColumnIndex_ofSpreadsheet(column, this));
}

SpreadsheetCell_XB* Spreadsheet_XB::f_cellAtRow_andColumn(UInt32 row, UInt32 column)
{
    return autoreleasedView(SpreadsheetCell_XB::initWithSpreadsheet_f_row_column(this, row, column));
}

std::vector<SpreadsheetRow_XB*> Spreadsheet_XB::p_allRows()
{
    std::vector<SpreadsheetRow_XB*> rows;
    for (UInt32 row = 0, count = p_numRows(); row < count; ++row)
        rows.push_back(f_rowAtIndex(row));
    return rows;
}

std::vector<SpreadsheetColumn_XB*> Spreadsheet_XB::p_allColumns()
{
    std::vector<SpreadsheetColumn_XB*> columns;
    for (UInt32 column = 0, count = p_numCols(); column < count; ++column)
        columns.push_back(f_columnAtIndex(column));
    return columns;
}

std::vector<SpreadsheetCell_XB*> Spreadsheet_XB::p_allCells()
{
    std::vector<SpreadsheetCell_XB*> cells;
    const UInt32 columns = p_numCols();
    for (UInt32 row = 0, rows = p_numRows(); row < rows; ++row)
        for (UInt32 column = 0; column < columns; ++column)
            cells.push_back(f_cellAtRow_andColumn(row, column));
    return cells;
}

SpreadsheetRow_XB* Spreadsheet_XB::f_appendRow()
{
    if (!p_exists() || !f_addRowToAllColumns() || p_numRows() == 0)
        return nullptr;
    return f_rowAtIndex(p_numRows() - 1);
}

SpreadsheetColumn_XB* Spreadsheet_XB::f_appendColumnOfType(SInt32 type)
{
    const SInt32 number = p_exists() ? f_addColumnOfType(type) : 0;
    return number > 0 ? f_columnAtIndex(static_cast<UInt32>(number - 1)) : nullptr;
}

void Spreadsheet_XB::f_appendRowFromOtherSpreadsheet(const SpreadsheetRow_XB* row)
{
    Spreadsheet_XB* source = row ? row->p_spreadsheet() : nullptr;
    if (!source || !source->p_exists() || !p_exists() || row->p_rowIndex() >= source->p_numRows())
        return;
    if (source->p_underlyingSpreadsheet() == p_underlyingSpreadsheet())
        XBLogWarning("Appending a row to a spreadsheet from iteself. This might cause problems.");
    f_copyRowToEnd(source->p_windowRef(), row->p_rowIndex());
    f_dirtyContentAreaOfWindow();
    f_dirtySpreadsheetModel();
}

void Spreadsheet_XB::f_dirtyContentAreaOfWindow()
{
    if (dirtyTimer_)
        dirtyTimer_->invalidate();
    dirtyTimer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(
        kContentRedrawDelay, false, [this](NSTimer*) {
            dirtyTimer_ = {};
            f_actuallyDirty();
        }));
    if (!dirtyTimer_)
        f_actuallyDirty();
}

bool Spreadsheet_XB::p_contentRedrawPending() const
{
    return dirtyTimer_ && dirtyTimer_->isValid();
}

bool Spreadsheet_XB::isEqual(const NSObject* other) const
{
    auto* sheet = dynamic_cast<const Spreadsheet_XB*>(other);
    return sheet && sheet->p_underlyingSpreadsheet() == p_underlyingSpreadsheet();
}

CFHashCode Spreadsheet_XB::hash() const
{
    return reinterpret_cast<CFHashCode>(p_underlyingSpreadsheet());
}

void Spreadsheet_XB::setP_rowSelected(UInt32 row, bool selected)
{
    for (UInt32 column = 0, count = p_numCols(); column < count; ++column)
        setP_selected(row, column, selected);
}

SpreadsheetRow_XB::SpreadsheetRow_XB(UInt32 row, Spreadsheet_XB* sheet)
    : sheet_(CFRef<Spreadsheet_XB*>::retain(sheet)), row_(row)
{
}

SpreadsheetRow_XB* SpreadsheetRow_XB::initWithRowIndex_ofSpreadsheet(UInt32 row, Spreadsheet_XB* sheet)
{
    return sheet ? new SpreadsheetRow_XB(row, sheet) : nullptr;
}

bool SpreadsheetRow_XB::p_selected() const
{
    if (!sheet_->p_exists() || row_ >= sheet_->p_numRows())
        return false;
    for (UInt32 column = 0, count = sheet_->p_numCols(); column < count; ++column)
        if (sheet_->p_selected(row_, column))
            return true;
    return false;
}

void SpreadsheetRow_XB::setP_selected(bool selected)
{
    if (!sheet_->p_exists() || row_ >= sheet_->p_numRows() || p_selected() == selected)
        return;
    sheet_->setP_rowSelected(row_, selected);
    sheet_->f_dirtyContentAreaOfWindow();
}

bool SpreadsheetRow_XB::p_markedForPlaying() const
{
    if (!sheet_->p_exists() || row_ >= sheet_->p_numRows())
        return false;
    for (UInt32 column = 0, count = sheet_->p_numCols(); column < count; ++column)
        if (sheet_->p_markedForPlaying(row_, column))
            return true;
    return false;
}

void SpreadsheetRow_XB::setP_markedForPlaying(bool marked)
{
    if (!sheet_->p_exists() || row_ >= sheet_->p_numRows())
        return;
    if (marked) {
        if (sheet_->p_numCols() > 0)
            sheet_->setP_markedForPlaying(row_, 0, true);
        return;
    }
    for (UInt32 column = 0, count = sheet_->p_numCols(); column < count; ++column)
        sheet_->setP_markedForPlaying(row_, column, false);
}

std::vector<SpreadsheetCell_XB*> SpreadsheetRow_XB::p_allCellsInRow() const
{
    std::vector<SpreadsheetCell_XB*> cells;
    for (UInt32 column = 0, count = sheet_->p_exists() ? sheet_->p_numCols() : 0; column < count; ++column)
        cells.push_back(f_cellAtColumn(column));
    return cells;
}

SpreadsheetCell_XB* SpreadsheetRow_XB::f_cellAtColumn(UInt32 column) const
{
    return sheet_->f_cellAtRow_andColumn(row_, column);
}

CFTypeID SpreadsheetRow_XB::typeID() const
{
    return kSpreadsheetRowTypeID;
}

SpreadsheetColumn_XB::SpreadsheetColumn_XB(UInt32 column, Spreadsheet_XB* sheet)
    : sheet_(CFRef<Spreadsheet_XB*>::retain(sheet)), column_(column)
{
}

SpreadsheetColumn_XB* SpreadsheetColumn_XB::initWithColumnIndex_ofSpreadsheet(UInt32 column, Spreadsheet_XB* sheet)
{
    return sheet ? new SpreadsheetColumn_XB(column, sheet) : nullptr;
}

bool SpreadsheetColumn_XB::exists() const
{
    return sheet_->p_exists() && column_ < sheet_->p_numCols();
}

NSString* SpreadsheetColumn_XB::p_columnTitle() const
{
    NSString* title = exists() ? sheet_->p_columnTitle(column_) : nullptr;
    return title ? title : core::cocoa::autoreleased(CFStringCreateCopy(nullptr, CFSTR("")));
}

SInt32 SpreadsheetColumn_XB::p_columnType() const
{
    return exists() ? sheet_->p_columnType(column_) : 0;
}

bool SpreadsheetColumn_XB::p_canBeSearched() const
{
    return exists() && sheet_->p_columnCanBeSearched(column_);
}

std::vector<SpreadsheetCell_XB*> SpreadsheetColumn_XB::p_allCellsInColumn() const
{
    std::vector<SpreadsheetCell_XB*> cells;
    for (UInt32 row = 0, count = sheet_->p_exists() ? sheet_->p_numRows() : 0; row < count; ++row)
        cells.push_back(f_cellAtRow(row));
    return cells;
}

SpreadsheetCell_XB* SpreadsheetColumn_XB::f_cellAtRow(UInt32 row) const
{
    return sheet_->f_cellAtRow_andColumn(row, column_);
}

CFTypeID SpreadsheetColumn_XB::typeID() const
{
    return kSpreadsheetColumnTypeID;
}

SpreadsheetCell_XB::SpreadsheetCell_XB(Spreadsheet_XB* sheet, UInt32 row, UInt32 column)
    : sheet_(CFRef<Spreadsheet_XB*>::retain(sheet)), row_(row), column_(column)
{
}

SpreadsheetCell_XB* SpreadsheetCell_XB::initWithSpreadsheet_f_row_column(Spreadsheet_XB* sheet, UInt32 row, UInt32 column)
{
    return sheet ? new SpreadsheetCell_XB(sheet, row, column) : nullptr;
}

bool SpreadsheetCell_XB::p_isInSheet() const
{
    return sheet_->p_exists() && row_ < sheet_->p_numRows() && column_ < sheet_->p_numCols();
}

NSString* SpreadsheetCell_XB::p_cellText() const
{
    if (!p_isInSheet())
        return core::cocoa::autoreleased(CFStringCreateCopy(nullptr, CFSTR("")));
    return sheet_->p_cellText(row_, column_);
}

NSString* SpreadsheetCell_XB::p_cellScript() const
{
    return p_isInSheet() ? sheet_->p_cellScript(row_, column_) : nullptr;
}

NSString* SpreadsheetCell_XB::p_cellScriptTitle() const
{
    return p_isInSheet() ? sheet_->p_cellScriptTitle(row_, column_) : nullptr;
}

void SpreadsheetCell_XB::setP_cellText(CFStringRef text, UInt64 run)
{
    if (p_isInSheet())
        sheet_->f_setCellText(row_, column_, text, run);
}

void SpreadsheetCell_XB::setP_cellScript(CFStringRef script, UInt64 run)
{
    if (p_isInSheet())
        sheet_->f_setCellScript(row_, column_, script, run);
}

void SpreadsheetCell_XB::setP_cellScriptTitle(CFStringRef title, UInt64 run)
{
    if (p_isInSheet())
        sheet_->f_setCellScriptTitle(row_, column_, title, run);
}

NSString* SpreadsheetCell_XB::p_columnTitle() const
{
    if (!sheet_->p_exists() || column_ >= sheet_->p_numCols())
        return core::cocoa::autoreleased(CFStringCreateCopy(nullptr, CFSTR("")));
    return sheet_->p_columnTitle(column_);
}

void SpreadsheetCell_XB::f_clearFormatting()
{
    if (p_isInSheet())
        sheet_->f_clearFormatting(row_, column_);
}

void SpreadsheetCell_XB::f_setFormattingForRange_underline_bold_colour(CFRange range, bool underline, bool bold,
                                                                      const NSColor* colour)
{
    if (p_isInSheet())
        sheet_->f_setFormattingForRange(row_, column_, range, underline, bold, colour);
}

bool SpreadsheetCell_XB::p_markedForPlaying() const
{
    return p_isInSheet() && sheet_->p_markedForPlaying(row_, column_);
}

void SpreadsheetCell_XB::setP_markedForPlaying(bool marked)
{
    if (p_isInSheet())
        sheet_->setP_markedForPlaying(row_, column_, marked);
}

bool SpreadsheetCell_XB::p_selected() const
{
    return p_isInSheet() && sheet_->p_selected(row_, column_);
}

void SpreadsheetCell_XB::setP_selected(bool selected)
{
    if (p_isInSheet())
        sheet_->setP_selected(row_, column_, selected);
}

void SpreadsheetCell_XB::f_focusCell()
{
    if (p_isInSheet())
        sheet_->f_focusCell(row_, column_);
}

SpreadsheetRow_XB* SpreadsheetCell_XB::p_row() const
{
    return sheet_->f_rowAtIndex(row_);
}

SpreadsheetColumn_XB* SpreadsheetCell_XB::p_column() const
{
    return sheet_->f_columnAtIndex(column_);
}

NSColor* SpreadsheetCell_XB::p_backgroundColor() const
{
    RGBColor colour{};
    if (!p_isInSheet() || !sheet_->p_cellBackgroundColor(row_, column_, colour))
        return nullptr;
    return kq_colorFromRGBColor(colour);
}

void SpreadsheetCell_XB::setP_backgroundColor(const NSColor* colour)
{
    if (colour && p_isInSheet())
        sheet_->setP_cellBackgroundColor(row_, column_, kq_RGBColor(colour));
}

double SpreadsheetCell_XB::p_timeReferenceStartTime() const
{
    double start = 0;
    double end = 0;
    if (!p_isInSheet() || !sheet_->p_cellTimeReference(row_, column_, start, end)) {
        XBLogWarning("asked for start time from a cell that was not a time reference cell");
        return 0.0;
    }
    return start;
}

double SpreadsheetCell_XB::p_timeReferenceEndTime() const
{
    double start = 0;
    double end = 0;
    if (!p_isInSheet() || !sheet_->p_cellTimeReference(row_, column_, start, end)) {
        XBLogWarning("asked for end time from a cell that was not a time reference cell");
        return 0.0;
    }
    return end;
}

bool SpreadsheetCell_XB::isEqual(const NSObject* other) const
{
    auto* cell = dynamic_cast<const SpreadsheetCell_XB*>(other);
    return cell && cell->row_ == row_ && cell->column_ == column_ &&
           cell->sheet_->p_underlyingSpreadsheet() == sheet_->p_underlyingSpreadsheet();
}

CFHashCode SpreadsheetCell_XB::hash() const
{
    return reinterpret_cast<CFHashCode>(sheet_->p_underlyingSpreadsheet()) ^ (static_cast<CFHashCode>(row_) << 16) ^ column_;
}

CFTypeID SpreadsheetCell_XB::typeID() const
{
    return kSpreadsheetCellTypeID;
}

Spreadsheet_XB* DEVELOPER__Copy_Selected_Sheet_Rows_to_New_Sheet()
{
    Spreadsheet_XB* front = Spreadsheet_XB::f_visibleSpreadsheetAtFront();
    if (!front) {
        MSG_trans(PSTR("Please open a spreadsheet first."));
        return nullptr;
    }
    std::vector<SpreadsheetRow_XB*> selected;
    for (SpreadsheetRow_XB* row : front->p_allRows())
        if (row->p_selected())
            selected.push_back(row);
    if (selected.empty()) {
        MSG_trans(PSTR("Please select rows of the front spreadsheet first."));
        return nullptr;
    }
    // Held while the new sheet comes to the front.
    const auto source = CFRef<Spreadsheet_XB*>::retain(front);
    Spreadsheet_XB* copy = Spreadsheet_XB::f_spreadsheetNewWithVariant(0);
    if (!copy)
        return nullptr;
    for (SpreadsheetRow_XB* row : selected)
        copy->f_appendRowFromOtherSpreadsheet(row);
    return copy;
}
