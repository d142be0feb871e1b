// Spreadsheet_XB with SpreadsheetRow_XB, SpreadsheetColumn_XB and SpreadsheetCell_XB: the object
// views of spreadsheet windows, their rows, columns and cells. Spreadsheet_XB is abstract: the
// spreadsheet windows give one per window, list the open and the visible ones and make new sheets
// through functions set at start-up; without them there are no spreadsheets. Row, column and cell
// views hold their sheet's view and their indexes (from 0), whatever is later inserted or sorted;
// every call on one whose sheet window has gone, or whose indexes are out of range, does nothing and
// reads nil, NO, 0 or an empty text. Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <vector>

class NSTimer;
class SpreadsheetRow_XB;
class SpreadsheetColumn_XB;
class SpreadsheetCell_XB;

class Spreadsheet_XB : public NSObject {
public:
    ~Spreadsheet_XB() override;

    // The visible spreadsheets, front to back (each autoreleased or held elsewhere).
    using Provider = std::function<std::vector<Spreadsheet_XB*>()>;
    static void setVisibleSpreadsheetsProvider(Provider provider);
    static std::vector<Spreadsheet_XB*> f_allVisibleOpenSpreadsheets();
    static Spreadsheet_XB* f_visibleSpreadsheetAtFront();
    // Every open spreadsheet, hidden ones included, front to back.
    static void setOpenSpreadsheetsProvider(Provider provider);
    static std::vector<Spreadsheet_XB*> f_allOpenSpreadsheets();
    static std::vector<Spreadsheet_XB*> f_allOpenSpreadsheets(bool visibleOnly);
    // The front open spreadsheet, hidden or not; null when none.
    static Spreadsheet_XB* f_spreadsheetAtFront();
    // A new, empty sheet window of the variation and its view (autoreleased); null, with the error
    // logged, when no window could be made.
    using Maker = std::function<Spreadsheet_XB*(SInt32 variation)>;
    static void setNewSpreadsheetMaker(Maker maker);
    static Spreadsheet_XB* f_spreadsheetNewWithVariant(SInt32 variation);

    // New autoreleased views; indexes are not tested.
    SpreadsheetRow_XB* f_rowAtIndex(UInt32 row);
    SpreadsheetColumn_XB* f_columnAtIndex(UInt32 column);
    SpreadsheetCell_XB* f_cellAtRow_andColumn(UInt32 row, UInt32 column);
    // Views of every row, every column, in index order; every cell row after row (none without columns).
    std::vector<SpreadsheetRow_XB*> p_allRows();
    std::vector<SpreadsheetColumn_XB*> p_allColumns();
    std::vector<SpreadsheetCell_XB*> p_allCells();
    // Adds a row to every column; the view of the last row, null when no row could be added.
    SpreadsheetRow_XB* f_appendRow();
    // Adds a column of the type; its view, null when none could be added.
    SpreadsheetColumn_XB* f_appendColumnOfType(SInt32 type);
    // Copies the row to the end of this sheet, into the columns matching by title (and type), then
    // redraws and marks the sheet changed. A row of this same sheet is copied too, with a warning.
    void f_appendRowFromOtherSpreadsheet(const SpreadsheetRow_XB* row);
    // One redraw of the content 0.05 s after the last of a burst of calls.
    void f_dirtyContentAreaOfWindow();
    bool p_contentRedrawPending() const;
    // Redraws the content now, while the window exists.
    virtual void f_actuallyDirty() {}
    // Marks the sheet changed, so that closing offers to save it.
    virtual void f_dirtySpreadsheetModel() {}

    // Two views of one sheet are equal; the hash is the model's address.
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;

    // The model object; its identity orders walks and tells two views of one sheet apart from others.
    virtual const void* p_underlyingSpreadsheet() const = 0;
    virtual WindowRef p_windowRef() const = 0;
    // Whether the sheet's window still exists.
    virtual bool p_exists() const = 0;
    // The sheet's variation number.
    virtual SInt32 p_variantType() const = 0;
    virtual UInt32 p_numRows() const = 0;
    virtual UInt32 p_numCols() const = 0;
    virtual NSString* p_columnTitle(UInt32 column) const = 0;
    // Text columns can be searched.
    virtual bool p_columnCanBeSearched(UInt32 column) const = 0;

    // Cell access by index from 0; texts autoreleased (script nil when the cell has none).
    virtual NSString* p_cellText(UInt32 row, UInt32 column) const = 0;
    virtual NSString* p_cellScript(UInt32 row, UInt32 column) const = 0;
    virtual void f_clearFormatting(UInt32 row, UInt32 column) = 0;
    virtual void f_setFormattingForRange(UInt32 row, UInt32 column, CFRange range, bool underline, bool bold,
                                         const NSColor* colour) = 0;
    virtual bool p_markedForPlaying(UInt32 row, UInt32 column) const = 0;
    virtual void setP_markedForPlaying(UInt32 row, UInt32 column, bool marked) = 0;
    virtual bool p_selected(UInt32 row, UInt32 column) const = 0;
    virtual void setP_selected(UInt32 row, UInt32 column, bool selected) = 0;
    // Points the cell-script editor at the cell, scrolls it into view, redraws the sheet and brings
    // its window to the front.
    virtual void f_focusCell(UInt32 row, UInt32 column) = 0;
    // Moves keyboard focus into the cell's text.
    virtual void f_focusCellText(UInt32 row, UInt32 column) = 0;
    // The title of the cell's script (nil when none); the setters replace the cell's text, script
    // or script title as replace run `run` of the find window, and mark the sheet changed; Undo in
    // the sheet takes back its last run. A sheet view that cannot change its cells reads no titles
    // and changes nothing.
    virtual NSString* p_cellScriptTitle(UInt32 row, UInt32 column) const { return nullptr; }
    virtual void f_setCellText(UInt32 row, UInt32 column, CFStringRef text, UInt64 run) {}
    virtual void f_setCellScript(UInt32 row, UInt32 column, CFStringRef script, UInt64 run) {}
    virtual void f_setCellScriptTitle(UInt32 row, UInt32 column, CFStringRef title, UInt64 run) {}

    // The column's type number (0 when unknown).
    virtual SInt32 p_columnType(UInt32 column) const { return 0; }
    // Selects or deselects every cell of the row.
    virtual void setP_rowSelected(UInt32 row, bool selected);
    // The cell's background colour (false when the sheet cannot tell) and setting it, without a redraw.
    virtual bool p_cellBackgroundColor(UInt32 row, UInt32 column, RGBColor& colour) const { return false; }
    virtual void setP_cellBackgroundColor(UInt32 row, UInt32 column, const RGBColor& colour) {}
    // The movie times of a cell holding a time reference; false for any other cell.
    virtual bool p_cellTimeReference(UInt32 row, UInt32 column, double& start, double& end) const { return false; }

protected:
    // Adds a row to every column; false when none was added.
    virtual bool f_addRowToAllColumns() { return false; }
    // Adds a column of the type; its number from 1, 0 when none was added.
    virtual SInt32 f_addColumnOfType(SInt32 type) { return 0; }
    // Appends a copy of row `row` (from 0) of the source window's sheet.
    virtual void f_copyRowToEnd(WindowRef source, UInt32 row) {}

private:
    CFRef<NSTimer*> dirtyTimer_;
};

class SpreadsheetRow_XB : public NSObject {
public:
    // A new view of the row (the caller releases it); null spreadsheet: null.
    static SpreadsheetRow_XB* initWithRowIndex_ofSpreadsheet(UInt32 row, Spreadsheet_XB* sheet);

    Spreadsheet_XB* p_spreadsheet() const { return sheet_.get(); }
    UInt32 p_rowIndex() const { return row_; }
    // Whether a cell of the row is selected; setting selects or deselects every cell, and redraws
    // once when the value changes.
    bool p_selected() const;
    void setP_selected(bool selected);
    // Whether a cell of the row is marked for playing; YES marks only the first cell (nothing without
    // columns), NO clears every mark of the row.
    bool p_markedForPlaying() const;
    void setP_markedForPlaying(bool marked);
    // Autoreleased views of the row's cells, column by column, and of one cell.
    std::vector<SpreadsheetCell_XB*> p_allCellsInRow() const;
    SpreadsheetCell_XB* f_cellAtColumn(UInt32 column) const;

    CFTypeID typeID() const override;

private:
    SpreadsheetRow_XB(UInt32 row, Spreadsheet_XB* sheet);
    CFRef<Spreadsheet_XB*> sheet_;
    UInt32 row_;
};

class SpreadsheetColumn_XB : public NSObject {
public:
    // A new view of the column (the caller releases it); null spreadsheet: null.
    static SpreadsheetColumn_XB* initWithColumnIndex_ofSpreadsheet(UInt32 column, Spreadsheet_XB* sheet);

    Spreadsheet_XB* p_spreadsheet() const { return sheet_.get(); }
    UInt32 p_columnIndex() const { return column_; }
    // The title (autoreleased; empty when the column is gone), the type and whether find searches it.
    NSString* p_columnTitle() const;
    SInt32 p_columnType() const;
    bool p_canBeSearched() const;
    // Autoreleased views of the column's cells, row by row, and of one cell.
    std::vector<SpreadsheetCell_XB*> p_allCellsInColumn() const;
    SpreadsheetCell_XB* f_cellAtRow(UInt32 row) const;

    CFTypeID typeID() const override;

private:
    SpreadsheetColumn_XB(UInt32 column, Spreadsheet_XB* sheet);
    bool exists() const;
    CFRef<Spreadsheet_XB*> sheet_;
    UInt32 column_;
};

class SpreadsheetCell_XB : public NSObject {
public:
    // A new view of the cell; the caller releases it. Null spreadsheet: null.
    static SpreadsheetCell_XB* initWithSpreadsheet_f_row_column(Spreadsheet_XB* sheet, UInt32 row, UInt32 column);

    Spreadsheet_XB* p_spreadsheet() const { return sheet_.get(); }
    UInt32 p_rowIndex() const { return row_; }
    UInt32 p_columnIndex() const { return column_; }
    // Whether the sheet's window exists and the indexes are inside it.
    bool p_isInSheet() const;

    NSString* p_cellText() const;
    NSString* p_cellScript() const;
    // The title of the cell's script; nil when it has none.
    NSString* p_cellScriptTitle() const;
    // Replace the text, script or script title as replace run `run` (one undo step per run in the
    // sheet), redrawing the sheet and marking it changed; nothing for a cell outside the sheet.
    void setP_cellText(CFStringRef text, UInt64 run);
    void setP_cellScript(CFStringRef script, UInt64 run);
    void setP_cellScriptTitle(CFStringRef title, UInt64 run);
    NSString* p_columnTitle() const;
    void f_clearFormatting();
    void f_setFormattingForRange_underline_bold_colour(CFRange range, bool underline, bool bold, const NSColor* colour);
    bool p_markedForPlaying() const;
    void setP_markedForPlaying(bool marked);
    bool p_selected() const;
    void setP_selected(bool selected);
    void f_focusCell();
    // Autoreleased views of the cell's row and column.
    SpreadsheetRow_XB* p_row() const;
    SpreadsheetColumn_XB* p_column() const;
    // The background as a device colour (autoreleased; nil when the cell is not in the sheet) and
    // setting it (nil changes nothing), without a redraw.
    NSColor* p_backgroundColor() const;
    void setP_backgroundColor(const NSColor* colour);
    // The start and end movie times of a time reference cell, in seconds; 0 for any other cell.
    double p_timeReferenceStartTime() const;
    double p_timeReferenceEndTime() const;

    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

protected:
    SpreadsheetCell_XB(Spreadsheet_XB* sheet, UInt32 row, UInt32 column);

private:
    CFRef<Spreadsheet_XB*> sheet_;
    UInt32 row_;
    UInt32 column_;
};

// Copies the selected rows of the front visible sheet into a new plain sheet, in their order; a
// message when there is no sheet or no row is selected. The new sheet's view (autoreleased), or null.
Spreadsheet_XB* DEVELOPER__Copy_Selected_Sheet_Rows_to_New_Sheet();
