// The object view of a sheet window (Spreadsheet_XB): it looks the sheet up in its window at every
// call, so it reads nothing and changes nothing once the window has closed. The sheet windows,
// front to back, are what Spreadsheet_XB lists once registerVisibleSpreadsheets and
// registerOpenSpreadsheets have run (at start-up). Main thread only.
#pragma once

#include "spreadsheet/spreadsheet_wrappers.h"

class SPREAD_SHEET_class__;
enum class Sheet_Cell_Field;

class SheetWindowSpreadsheet_XB final : public Spreadsheet_XB {
public:
    // A new view of the window (the caller releases it); null when the window holds no sheet.
    static SheetWindowSpreadsheet_XB* initWithWindow(WindowRef window);

    const void* p_underlyingSpreadsheet() const override;
    WindowRef p_windowRef() const override { return window_; }
    bool p_exists() const override;
    SInt32 p_variantType() const override;
    UInt32 p_numRows() const override;
    UInt32 p_numCols() const override;
    NSString* p_columnTitle(UInt32 column) const override;
    // Columns marked searchable; not movie references.
    bool p_columnCanBeSearched(UInt32 column) const override;
    NSString* p_cellText(UInt32 row, UInt32 column) const override;
    NSString* p_cellScript(UInt32 row, UInt32 column) const override;
    void f_clearFormatting(UInt32 row, UInt32 column) override;
    void f_setFormattingForRange(UInt32 row, UInt32 column, CFRange range, bool underline, bool bold,
                                 const NSColor* colour) override;
    bool p_markedForPlaying(UInt32 row, UInt32 column) const override;
    void setP_markedForPlaying(UInt32 row, UInt32 column, bool marked) override;
    bool p_selected(UInt32 row, UInt32 column) const override;
    void setP_selected(UInt32 row, UInt32 column, bool selected) override;
    void f_focusCell(UInt32 row, UInt32 column) override;
    void f_focusCellText(UInt32 row, UInt32 column) override;
    NSString* p_cellScriptTitle(UInt32 row, UInt32 column) const override;
    void f_setCellText(UInt32 row, UInt32 column, CFStringRef text, UInt64 run) override;
    void f_setCellScript(UInt32 row, UInt32 column, CFStringRef script, UInt64 run) override;
    void f_setCellScriptTitle(UInt32 row, UInt32 column, CFStringRef title, UInt64 run) override;
    SInt32 p_columnType(UInt32 column) const override;
    void setP_rowSelected(UInt32 row, bool selected) override;
    bool p_cellBackgroundColor(UInt32 row, UInt32 column, RGBColor& colour) const override;
    void setP_cellBackgroundColor(UInt32 row, UInt32 column, const RGBColor& colour) override;
    // A movie reference cell of some height.
    bool p_cellTimeReference(UInt32 row, UInt32 column, double& start, double& end) const override;
    void f_actuallyDirty() override;
    void f_dirtySpreadsheetModel() override;
    CFTypeID typeID() const override;

protected:
    bool f_addRowToAllColumns() override;
    SInt32 f_addColumnOfType(SInt32 type) override;
    void f_copyRowToEnd(WindowRef source, UInt32 row) override;

private:
    explicit SheetWindowSpreadsheet_XB(WindowRef window) : window_(window) {}
    SPREAD_SHEET_class__* sheet() const;
    void replace(UInt32 row, UInt32 column, Sheet_Cell_Field field, CFStringRef value, UInt64 run);
    // The cell at the indexes (from 0) while the sheet is open; null otherwise.
    class SPREADSHEET_CELL_class__* cell(UInt32 row, UInt32 column) const;

    WindowRef window_;   // compared, and looked up before use
};

// Spreadsheet_XB lists the visible sheet windows from now on.
void registerVisibleSpreadsheets();
// Spreadsheet_XB lists every sheet window, hidden ones included, and makes new sheet windows
// (shown, without default columns) from now on.
void registerOpenSpreadsheets();
