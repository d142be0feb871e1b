// Spreadsheet_XB and SpreadsheetCell_XB: the object views of spreadsheet windows and their cells,
// as far as searching uses them. Spreadsheet_XB is abstract: the spreadsheet windows give one per
// window and list the visible ones through a provider set at start-up; without a provider there
// are no spreadsheets. A cell view holds its sheet's view and its indexes (from 0); every call on
// a cell whose sheet window has gone, or whose indexes are out of range, does nothing and reads
// nil, NO or an empty text. Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/window.h"

#include <functional>
#include <vector>

class Spreadsheet_XB : public NSObject {
public:
    // The visible spreadsheets, front to back (each autoreleased or held elsewhere).
    using Provider = std::function<std::vector<Spreadsheet_XB*>()>;
    static void setVisibleSpreadsheetsProvider(Provider provider);
    static std::vector<Spreadsheet_XB*> f_allVisibleOpenSpreadsheets();
    static Spreadsheet_XB* f_visibleSpreadsheetAtFront();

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
    NSString* p_columnTitle() const;
    void f_clearFormatting();
    void f_setFormattingForRange_underline_bold_colour(CFRange range, bool underline, bool bold, const NSColor* colour);
    bool p_markedForPlaying() const;
    void setP_markedForPlaying(bool marked);
    bool p_selected() const;
    void setP_selected(bool selected);
    void f_focusCell();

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
