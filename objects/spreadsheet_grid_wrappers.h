// The spreadsheet grid wrappers: one object interface over a spreadsheet window's grid for the code
// that is not the sheet window's own (the flags, sending instances to a sorter).
//
// - KQSpreadsheetWrapper: one sheet: its type and size, its columns by type or label group, its
//   cells by unique id, appending rows and typed columns, a sorter row from an instance's values,
//   and the visible sheets.
// - KQSpreadsheetColumnWrapper, KQSpreadsheetRowWrapper, KQSpreadsheetCellWrapper: one column, row
//   or cell; a sorter row reads back as instance values and labels.
// - KQPersistentSpreadsheetCell: a reference to a cell that survives edits, found again by the
//   cell's unique id.
//
// Wrappers own nothing, are made on demand (autoreleased) and used at once: rows and columns are
// numbered from 1 when bound, and a wrapper notices neither insertions nor the window closing.
// Every change marks the sheet modified and asks the redraw cache to redraw the window once.
// Failed expectations are reported through KQAssertionFailed and the call gives nil or nothing.
// Main thread only.
#pragma once

#include "objects/instance_data.h"
#include "platform/appkit/color.h"
#include "platform/appkit/image.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <vector>

class KQDrawing;
class SPREAD_SHEET_class__;
class SPREADSHEET_CELL_class__;
class KQSpreadsheetColumnWrapper;
class KQSpreadsheetRowWrapper;
class KQSpreadsheetCellWrapper;

// Data types of the runs of a cell's text.
constexpr OSType kCellTextRun = 0x54455854;      // 'TEXT'
constexpr OSType kCellPictureRun = 0x50494354;   // 'PICT'

class KQSpreadsheetWrapper : public NSObject {
public:
    // Autoreleased; a null sheet is reported and gives nil. wrapWindowRef requires a live
    // spreadsheet window with its sheet.
    static KQSpreadsheetWrapper* wrap(SPREAD_SHEET_class__* spreadsheet);
    static KQSpreadsheetWrapper* wrapWindowRef(WindowRef window);
    // Every visible spreadsheet window, front to back, until stop is set.
    static void eachVisibleSpreadsheet(const std::function<void(KQSpreadsheetWrapper* sheet, bool& stop)>& block);
    // The first visible spreadsheet, front to back: of any type, of the type, a sorter or sorter
    // template; nil when none.
    static KQSpreadsheetWrapper* frontVisibleSpreadsheet();
    static KQSpreadsheetWrapper* frontVisibleSpreadsheetOfType(SInt32 type);
    static KQSpreadsheetWrapper* frontVisibleSorterOrSorterTemplate();
    // A new sheet window of the type with no columns and no rows, hidden unless makeVisible.
    static KQSpreadsheetWrapper* createNewSpreadsheetOfType_makeVisible(SInt32 type, bool makeVisible);
    CFTypeID typeID() const override;

    SPREAD_SHEET_class__* spreadsheet() const { return spreadsheet_; }
    WindowRef windowRef() const;
    SInt32 type() const;
    // The window title's last path component without extension (autoreleased).
    CFStringRef title() const;
    UInt32 rowCount() const;
    UInt32 columnCount() const;
    // Marks the sheet modified and asks for one redraw of its window.
    void noteChanged() const;

    // Every cell, column by column; stop ends the whole walk.
    void eachCell(const std::function<void(KQSpreadsheetCellWrapper* cell, bool& stop)>& block) const;
    KQSpreadsheetRowWrapper* rowAtIndex(NSUInteger index) const;
    KQSpreadsheetColumnWrapper* columnAtIndex(NSUInteger index) const;
    // A separate wrapper for every column, in order (autoreleased).
    std::vector<KQSpreadsheetColumnWrapper*> allColumns() const;
    // A row added to every column; its wrapper.
    KQSpreadsheetRowWrapper* appendRow();
    KQSpreadsheetColumnWrapper* firstColumnOfType(SInt32 columnType) const;
    // A new column of the type, titled and sized for it; nil where the sheet's type refuses it.
    KQSpreadsheetColumnWrapper* appendColumnOfType(SInt32 columnType);
    KQSpreadsheetColumnWrapper* getOrAppendFirstColumnOfType(SInt32 columnType);
    // The first group column titled with the group's name.
    KQSpreadsheetColumnWrapper* columnForLabelGroup(CFStringRef group) const;
    KQSpreadsheetCellWrapper* cellWithUniqueId(CFStringRef uniqueId) const;
    // The cell whose text has the keyboard focus; nil when none has (a focused title is no cell).
    KQSpreadsheetCellWrapper* cellWithKeyboardFocus() const;
    // Every cell deselected, the window redrawn once.
    void deselectAllCells();
    // A new sorter row holding the instance: time reference, code, number, labels by group and
    // without group, note and flags, coloured with the code's colour. Sorters only.
    KQSpreadsheetRowWrapper* appendRowWithInstanceData(const KQInstanceData* data);
    // The rows that have a column of the type whose cell holds a run of the data type: a cell with
    // text has a text run ('TEXT'), a cell with a picture a picture run ('PICT').
    SInt32 numberOfRowsWithColumnsOfType_dataType(SInt32 columnType, OSType dataType) const;
    // Sends the sorter to the owner's online service: its movie (made from the rows when no movie
    // display window was made from them) and the XML of the movie's clips, packed into an archive
    // (objects/fenwy_window_export.cpp).
    void exportSorterAsZipToFenwy();

private:
    explicit KQSpreadsheetWrapper(SPREAD_SHEET_class__* spreadsheet) : spreadsheet_(spreadsheet) {}
    SPREAD_SHEET_class__* spreadsheet_;
};

class KQSpreadsheetColumnWrapper : public NSObject {
public:
    // Autoreleased; unbound (column number 0) when the number is out of range.
    static KQSpreadsheetColumnWrapper* bindToColumnNum_ofSpreadsheet(SInt32 columnNum, SPREAD_SHEET_class__* spreadsheet);
    CFTypeID typeID() const override;

    SInt32 columnNum() const { return columnNum_; }
    SInt32 type() const;
    void setType(SInt32 type);
    // An empty or null title leaves the text as it was; the sheet is marked modified either way.
    void setTitle(CFStringRef title);
    // A negative width is reported and changes nothing.
    void setWidth(SInt32 width);
    // The column's cells, rows 1, 2, ..., until stop is set.
    void eachCell(const std::function<void(KQSpreadsheetCellWrapper* cell, bool& stop)>& block) const;

private:
    KQSpreadsheetColumnWrapper(SPREAD_SHEET_class__* spreadsheet, SInt32 columnNum)
        : spreadsheet_(spreadsheet), columnNum_(columnNum) {}
    SPREAD_SHEET_class__* spreadsheet_;
    SInt32 columnNum_;
};

class KQSpreadsheetRowWrapper : public NSObject {
public:
    static KQSpreadsheetRowWrapper* bindToRowNum_ofSpreadsheet(SInt32 rowNum, SPREAD_SHEET_class__* spreadsheet);
    CFTypeID typeID() const override;

    SPREAD_SHEET_class__* spreadsheet() const { return spreadsheet_; }
    SInt32 rowNum() const { return rowNum_; }
    // Whether a cell of the row is selected; setting selects or deselects every cell and redraws.
    bool containsSelectedCell() const;
    void setSelectedForAllCells(bool selected);
    KQSpreadsheetCellWrapper* cellAtColumn(const KQSpreadsheetColumnWrapper* column) const;
    // The row's cell of the column at the index (from 0); nil outside the sheet.
    KQSpreadsheetCellWrapper* cellAtColumnIndex(NSUInteger index) const;
    // The row's cell in the first column of the type; nil without such a column.
    KQSpreadsheetCellWrapper* cellAtFirstColumnOfType(SInt32 columnType) const;
    // The labels of the row's label, group and flag cells, one a line (empty lines skipped), in
    // column order (autoreleased array).
    CFArrayRef instanceLabels() const;
    // The row read back as instance values (autoreleased), as the instance search reads the row,
    // with the unique id and movie of its time reference and the sheet's id; sorters only.
    KQInstanceData* instanceData() const;

private:
    KQSpreadsheetRowWrapper(SPREAD_SHEET_class__* spreadsheet, SInt32 rowNum) : spreadsheet_(spreadsheet), rowNum_(rowNum) {}
    SPREAD_SHEET_class__* spreadsheet_;
    SInt32 rowNum_;
};

class KQSpreadsheetCellWrapper : public NSObject {
public:
    // Autoreleased; nil when the numbers are outside the sheet.
    static KQSpreadsheetCellWrapper* bindToRowNum_columnNum_spreadsheet(SInt32 rowNum, SInt32 columnNum,
                                                                      SPREAD_SHEET_class__* spreadsheet);
    CFTypeID typeID() const override;

    SPREAD_SHEET_class__* spreadsheet() const { return spreadsheet_; }
    SInt32 rowNum() const { return rowNum_; }
    SInt32 columnNum() const { return columnNum_; }
    KQSpreadsheetRowWrapper* rowWrapper() const;

    // The cell's unique id (autoreleased), given one first when it has none.
    CFStringRef uniqueId() const;
    // The text, autoreleased.
    CFStringRef text() const;
    void setText(CFStringRef text);
    // The movie reference's start and end, in seconds.
    double movieStartTime() const;
    double movieEndTime() const;
    // Empty when the text is only white space; otherwise every line, empty ones kept.
    CFArrayRef linesOfText() const;
    void setLinesOfText(CFArrayRef lines);
    void setBackgroundColor(const NSColor* color);
    // The selected flag; a change redraws without marking the sheet modified.
    bool isSelected() const;
    void setIsSelected(bool selected);
    // A movie reference from start to end (start above 0, end not before it, a movie required),
    // linked to the timeline and instance ids (null: none).
    void makeTimeReferenceCell(double startTime, double endTime, CFStringRef timelineUniqueId,
                               CFStringRef instanceUniqueId, CFURLRef movieURL);
    // Appends the image to the text as a picture and a line end, sets the text size to 12 and
    // another line end, and gives the cell a copy of the drawing as its content drawing. A null image
    // is an assertion failure and changes nothing.
    void makeImageCellWithImage_drawing(CGImageRef image, KQDrawing* drawing);
    // Scrolls the sheet so that the cell shows.
    void scrollIntoView() const;

private:
    KQSpreadsheetCellWrapper(SPREAD_SHEET_class__* spreadsheet, SInt32 rowNum, SInt32 columnNum)
        : spreadsheet_(spreadsheet), rowNum_(rowNum), columnNum_(columnNum) {}
    SPREADSHEET_CELL_class__* record() const;
    SPREAD_SHEET_class__* spreadsheet_;
    SInt32 rowNum_;
    SInt32 columnNum_;
};

class KQPersistentSpreadsheetCell : public NSObject {
public:
    // A new reference (the caller releases it); a null cell is reported and gives nil.
    static KQPersistentSpreadsheetCell* initWithCell(const KQSpreadsheetCellWrapper* cell);
    CFTypeID typeID() const override;

    // The cell, wherever edits have moved it (autoreleased); nil once the window or cell has gone.
    KQSpreadsheetCellWrapper* getCell() const;
    // The unique id the cell is found by.
    CFStringRef cellUniqueId() const { return cellUniqueId_.get(); }

private:
    KQPersistentSpreadsheetCell(WindowRef window, CFStringRef uniqueId);
    WindowRef window_;
    CFRef<CFStringRef> cellUniqueId_;
};
