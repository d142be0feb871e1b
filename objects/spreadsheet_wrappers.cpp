#include "objects/spreadsheet_wrappers.h"

#include "core/cocoa_support.h"

namespace {

constexpr CFTypeID kSpreadsheetCellTypeID = 0x53434C4C;   // 'SCLL'

Spreadsheet_XB::Provider& provider()
{
    static Spreadsheet_XB::Provider function;
    return function;
}

}  // namespace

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
