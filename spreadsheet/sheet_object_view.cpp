#include "sheet_object_view.h"

#include "cell_script_editor.h"
#include "spread_sheet.h"
#include "core/cocoa_support.h"
#include "platform/toolbox/windows/window_updates.h"
#include "platform/appkit/text/styled_text.h"

#include <algorithm>

namespace {

constexpr CFTypeID kSheetWindowTypeID = 0x53575358;   // 'SWSX'

NSString* autoreleasedText(CFStringRef made)
{
    return made ? static_cast<NSString*>(const_cast<void*>(CFAutorelease(made))) : nullptr;
}

UInt16 component(CGFloat value)
{
    return static_cast<UInt16>(std::clamp<CGFloat>(value, 0, 1) * 65535 + 0.5);
}

SInt32 number(UInt32 index)
{
    return static_cast<SInt32>(index) + 1;
}

}  // namespace

SheetWindowSpreadsheet_XB* SheetWindowSpreadsheet_XB::initWithWindow(WindowRef window)
{
    return SPREAD_SHEET_class__::of(window) ? new SheetWindowSpreadsheet_XB(window) : nullptr;
}

SPREAD_SHEET_class__* SheetWindowSpreadsheet_XB::sheet() const
{
    return SPREAD_SHEET_class__::of(window_);
}

SPREADSHEET_CELL_class__* SheetWindowSpreadsheet_XB::cell(UInt32 row, UInt32 column) const
{
    SPREAD_SHEET_class__* open = sheet();
    if (!open || number(row) > open->c_nu_Rows || number(column) > open->c_nu_Columns)
        return nullptr;
    return open->Get_CELL_Ptr(number(column), number(row));
}

const void* SheetWindowSpreadsheet_XB::p_underlyingSpreadsheet() const
{
    return sheet();
}

bool SheetWindowSpreadsheet_XB::p_exists() const
{
    return sheet() != nullptr;
}

SInt32 SheetWindowSpreadsheet_XB::p_variantType() const
{
    SPREAD_SHEET_class__* open = sheet();
    return open ? open->c_Variation : 0;
}

UInt32 SheetWindowSpreadsheet_XB::p_numRows() const
{
    SPREAD_SHEET_class__* open = sheet();
    return open ? static_cast<UInt32>(std::max<SInt32>(open->c_nu_Rows, 0)) : 0;
}

UInt32 SheetWindowSpreadsheet_XB::p_numCols() const
{
    SPREAD_SHEET_class__* open = sheet();
    return open ? static_cast<UInt32>(std::max<SInt32>(open->c_nu_Columns, 0)) : 0;
}

NSString* SheetWindowSpreadsheet_XB::p_columnTitle(UInt32 column) const
{
    SPREAD_SHEET_class__* open = sheet();
    return open && number(column) <= open->c_nu_Columns ? autoreleasedText(open->Get_Column_Title(number(column))) : nullptr;
}

bool SheetWindowSpreadsheet_XB::p_columnCanBeSearched(UInt32 column) const
{
    SPREAD_SHEET_class__* open = sheet();
    return open && number(column) <= open->c_nu_Columns && open->Get_COLUMN_Ptr(number(column))->c_Can_Search;
}

NSString* SheetWindowSpreadsheet_XB::p_cellText(UInt32 row, UInt32 column) const
{
    SPREADSHEET_CELL_class__* found = cell(row, column);
    return found ? autoreleasedText(sheet()->Get_Cell_as_cfString(number(column), number(row))) : nullptr;
}

NSString* SheetWindowSpreadsheet_XB::p_cellScript(UInt32 row, UInt32 column) const
{
    SPREADSHEET_CELL_class__* found = cell(row, column);
    if (!found || found->details().c_Script_Text.empty())
        return nullptr;
    return autoreleasedText(CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(found->details().c_Script_Text.data()),
                                                     static_cast<CFIndex>(found->details().c_Script_Text.size())));
}

void SheetWindowSpreadsheet_XB::f_clearFormatting(UInt32 row, UInt32 column)
{
    if (SPREADSHEET_CELL_class__* found = cell(row, column))
        TXNRemoveRangeStyles(found->c_Text, true, true, true);
}

void SheetWindowSpreadsheet_XB::f_setFormattingForRange(UInt32 row, UInt32 column, CFRange range, bool underline,
                                                        bool bold, const NSColor* colour)
{
    SPREADSHEET_CELL_class__* found = cell(row, column);
    if (!found || range.length <= 0)
        return;
    TXNRangeStyle style{range.location, range.location + range.length, colour != nullptr, {}, underline, bold};
    if (colour)
        style.colour = {component(colour->redComponent()), component(colour->greenComponent()),
                        component(colour->blueComponent())};
    TXNAddRangeStyle(found->c_Text, style);
}

bool SheetWindowSpreadsheet_XB::p_markedForPlaying(UInt32 row, UInt32 column) const
{
    SPREADSHEET_CELL_class__* found = cell(row, column);
    return found && found->c_Marked_For_Play > 0;
}

void SheetWindowSpreadsheet_XB::setP_markedForPlaying(UInt32 row, UInt32 column, bool marked)
{
    if (SPREADSHEET_CELL_class__* found = cell(row, column); found && found->c_Marked_For_Play >= 0)
        found->c_Marked_For_Play = marked ? 1 : 0;
}

bool SheetWindowSpreadsheet_XB::p_selected(UInt32 row, UInt32 column) const
{
    SPREADSHEET_CELL_class__* found = cell(row, column);
    return found && found->c_Selected;
}

void SheetWindowSpreadsheet_XB::setP_selected(UInt32 row, UInt32 column, bool selected)
{
    SPREADSHEET_CELL_class__* found = cell(row, column);
    if (!found || (found->c_Selected != 0) == selected)
        return;
    found->c_Selected = selected ? 1 : 0;
    sheet()->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(0);
}

void SheetWindowSpreadsheet_XB::f_focusCell(UInt32 row, UInt32 column)
{
    if (!cell(row, column))
        return;
    EDIT_SCRIPT___Switch_front_Edit_Script_Window_to(window_, number(column), number(row));
    sheet()->Scroll_Cell_into_View_if_Necessary(number(column), number(row));
    sheet()->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    SelectWindow(window_);
}

void SheetWindowSpreadsheet_XB::f_focusCellText(UInt32 row, UInt32 column)
{
    if (cell(row, column))
        sheet()->Set_Focus(number(column), number(row));
}

NSString* SheetWindowSpreadsheet_XB::p_cellScriptTitle(UInt32 row, UInt32 column) const
{
    SPREADSHEET_CELL_class__* found = cell(row, column);
    if (!found || found->details().c_Script_Title.empty())
        return nullptr;
    return autoreleasedText(CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(found->details().c_Script_Title.data()),
                                                         static_cast<CFIndex>(found->details().c_Script_Title.size())));
}

void SheetWindowSpreadsheet_XB::f_setCellText(UInt32 row, UInt32 column, CFStringRef text, UInt64 run)
{
    replace(row, column, Sheet_Cell_Field::text, text, run);
    if (cell(row, column))
        sheet()->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
}

void SheetWindowSpreadsheet_XB::f_setCellScript(UInt32 row, UInt32 column, CFStringRef script, UInt64 run)
{
    replace(row, column, Sheet_Cell_Field::script, script, run);
}

void SheetWindowSpreadsheet_XB::f_setCellScriptTitle(UInt32 row, UInt32 column, CFStringRef title, UInt64 run)
{
    replace(row, column, Sheet_Cell_Field::script_title, title, run);
}

void SheetWindowSpreadsheet_XB::replace(UInt32 row, UInt32 column, Sheet_Cell_Field field, CFStringRef value, UInt64 run)
{
    if (cell(row, column))
        sheet()->Replace_Cell_Field(number(column), number(row), field, value ? value->characters() : std::u16string(), run);
}

SInt32 SheetWindowSpreadsheet_XB::p_columnType(UInt32 column) const
{
    SPREAD_SHEET_class__* open = sheet();
    return open && number(column) <= open->c_nu_Columns ? open->Get_Column_TYPE(number(column)) : 0;
}

void SheetWindowSpreadsheet_XB::setP_rowSelected(UInt32 row, bool selected)
{
    for (UInt32 column = 0, count = p_numCols(); column < count; ++column)
        if (SPREADSHEET_CELL_class__* found = cell(row, column))
            found->c_Selected = selected ? 1 : 0;
}

bool SheetWindowSpreadsheet_XB::p_cellBackgroundColor(UInt32 row, UInt32 column, RGBColor& colour) const
{
    SPREADSHEET_CELL_class__* found = cell(row, column);
    if (found)
        colour = found->c_Background_Colour;
    return found != nullptr;
}

void SheetWindowSpreadsheet_XB::setP_cellBackgroundColor(UInt32 row, UInt32 column, const RGBColor& colour)
{
    if (SPREADSHEET_CELL_class__* found = cell(row, column))
        found->c_Background_Colour = colour;
}

bool SheetWindowSpreadsheet_XB::p_cellTimeReference(UInt32 row, UInt32 column, double& start, double& end) const
{
    SPREADSHEET_CELL_class__* found = cell(row, column);
    if (!found || !found->c_Movie_Reference || found->c_Height <= 0)
        return false;
    start = found->details().c_Movie_Start;
    end = found->details().c_Movie_End;
    return true;
}

void SheetWindowSpreadsheet_XB::f_actuallyDirty()
{
    if (SPREAD_SHEET_class__* open = sheet()) {
        const Rect content = open->Get_Content_Display_Rect();
        std::ignore = InvalWindowRect(window_, &content);
    }
}

void SheetWindowSpreadsheet_XB::f_dirtySpreadsheetModel()
{
    if (SPREAD_SHEET_class__* open = sheet())
        open->c_Dirty = 1;
}

bool SheetWindowSpreadsheet_XB::f_addRowToAllColumns()
{
    SPREAD_SHEET_class__* open = sheet();
    if (!open)
        return false;
    const SInt32 before = open->c_nu_Rows;
    open->Add_Row_to_ALL_columns(0);
    return open->c_nu_Rows > before;
}

SInt32 SheetWindowSpreadsheet_XB::f_addColumnOfType(SInt32 type)
{
    SPREAD_SHEET_class__* open = sheet();
    return open ? open->Add_Column_of_Type(type) : 0;
}

void SheetWindowSpreadsheet_XB::f_copyRowToEnd(WindowRef source, UInt32 row)
{
    SPREADSHEET__Copy_Row_from_and_append_to(source, number(row), window_);
}

CFTypeID SheetWindowSpreadsheet_XB::typeID() const
{
    return kSheetWindowTypeID;
}

namespace {

std::vector<Spreadsheet_XB*> sheetWindows(bool visibleOnly)
{
    std::vector<Spreadsheet_XB*> sheets;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (!visibleOnly || IsWindowVisible(window))
            if (SheetWindowSpreadsheet_XB* view = SheetWindowSpreadsheet_XB::initWithWindow(window))
                sheets.push_back(core::cocoa::autoreleased(view));
    return sheets;
}

}  // namespace

void registerVisibleSpreadsheets()
{
    Spreadsheet_XB::setVisibleSpreadsheetsProvider([] { return sheetWindows(true); });
}

void registerOpenSpreadsheets()
{
    Spreadsheet_XB::setOpenSpreadsheetsProvider([] { return sheetWindows(false); });
    Spreadsheet_XB::setNewSpreadsheetMaker([](SInt32 variation) -> Spreadsheet_XB* {
        const WindowRef window = Create_New_MULTICELL_Window(0, 0, Rect{0, 0, 0, 0}, 0, 1, variation, 1);
        SheetWindowSpreadsheet_XB* view = window ? SheetWindowSpreadsheet_XB::initWithWindow(window) : nullptr;
        return view ? core::cocoa::autoreleased(view) : nullptr;
    });
}
