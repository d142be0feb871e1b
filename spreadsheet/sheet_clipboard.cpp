// Copy, cut and paste of a sheet: blocks of selected cells as tab- and return-separated text on
// the general clipboard, pasted back over the cells from the first selected cell on as one
// undoable step; without a selection, the focused cell's text.
#include "spread_sheet.h"

#include "core/text/styled_text_objects.h"
#include "core/time.h"
#include "platform/appkit/services/beep.h"
#include "ui/pasteboard_types.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

constexpr char16_t kFieldEnd = u'\t';
constexpr char16_t kLineEnd = u'\r';
constexpr char16_t kInnerLineFeed = u'\n';

void putOnClipboard(const std::u16string& text)
{
    Put_Scrap_Text(SPREADSHEET__String(text).get());
}

// Whether the text is short enough to paste.
bool fitsPaste(const CFRef<CFStringRef>& string)
{
    return string && string->characters().size() <= static_cast<std::size_t>(kSheetMaximumPasteCharacters);
}

// The clipboard's text; false when there is none or it is longer than a paste takes.
bool clipboardText(std::u16string& text)
{
    const CFRef<CFStringRef> string = Copy_Scrap_Text();
    if (!fitsPaste(string))
        return false;
    text = string->characters();
    return true;
}

// A block of cells goes on the emptied pasteboard as UTF-16 text after its byte-order mark.
void putBlockOnClipboard(const std::u16string& text)
{
    if (PASTE_BOARD___Initialise_if_necessary() != noErr)
        return;
    Clear_Scrap_Carbon();
    const CFRef<CFStringRef> string = SPREADSHEET__String(text);
    const CFRange whole = CFRangeMake(0, CFStringGetLength(string.get()));
    CFIndex size = 0;
    CFStringGetBytes(string.get(), whole, kCFStringEncodingUTF16, 0, true, nullptr, 0, &size);
    const std::unique_ptr<char*, void (*)(Handle)> bytes(NewHandle(size), DisposeHandle);
    CFStringGetBytes(string.get(), whole, kCFStringEncodingUTF16, 0, true, reinterpret_cast<UInt8*>(*bytes), size, &size);
    std::ignore = PASTE_BOARD___Copy_into_pasteboard(bytes.get(), CFSTR("public.utf16-plain-text"));
}

// The block pasted into cells: the first item's UTF-16 text; null when there is none or it is longer
// than a paste takes.
CFRef<CFStringRef> clipboardBlock()
{
    CFRef<CFStringRef> string = PASTE_BOARD___Copy_Text_of_first_text_flavor_of_Type(CFSTR("public.utf16-external-plain-text"));
    return fitsPaste(string) ? string : CFRef<CFStringRef>();
}

// The field of a copied cell: its returns, tabs and line feeds become spaces.
std::u16string fieldOf(std::u16string text)
{
    for (char16_t& c : text)
        if (c == kFieldEnd || c == kLineEnd || c == kInnerLineFeed)
            c = u' ';
    return text;
}

}  // namespace

void SPREAD_SHEET_class__::Do_Copy()
{
    if (Any_Cell_Selected()) {
        Do_Copy_Multiple_Cells();
        return;
    }
    const std::u16string selected = Focused_Selection_Text();
    if (!selected.empty())
        putOnClipboard(selected);
}

std::u16string SPREAD_SHEET_class__::Focused_Selection_Text() const
{
    if (!c_Focused_Text)
        return {};
    long start = 0, end = 0;
    TXNGetSelection(c_Focused_Text, &start, &end);
    const std::u16string text = TXNText(c_Focused_Text);
    start = std::clamp<long>(start, 0, static_cast<long>(text.size()));
    end = std::clamp<long>(end, start, static_cast<long>(text.size()));
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

SInt32 SPREAD_SHEET_class__::Do_Copy_Multiple_Cells()
{
    std::u16string text;
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        bool first = true;
        for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
            const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
            if (!cell->c_Selected)
                continue;
            if (!first)
                text += kFieldEnd;
            first = false;
            text += fieldOf(TXNText(cell->c_Text));
        }
        if (!first)
            text += kLineEnd;
    }
    putBlockOnClipboard(text);
    return 0;
}

bool SPREAD_SHEET_class__::Focused_Text_Takes_Typing() const
{
    if (!c_Focused_Text || TXNIsReadOnly(c_Focused_Text))
        return false;
    const SPREADSHEET_COLUMN_class__* column = Get_COLUMN_Ptr(c_Focused_Column);
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(c_Focused_Column, c_Focused_Row);
    return column && !(c_Focused_Row > 0 && column->c_Locked) && !(cell && cell->c_Movie_Reference);
}

void SPREAD_SHEET_class__::Do_Cut()
{
    const std::u16string selected = Focused_Selection_Text();
    if (selected.empty())
        return;
    putOnClipboard(selected);
    if (Focused_Text_Takes_Typing())
        Replace_Focused_Selection({});
}

void SPREAD_SHEET_class__::Do_Paste()
{
    if (Any_Cell_Selected()) {
        Do_Paste_into_multiple_cells();
        return;
    }
    std::u16string pasted;
    if (!Focused_Text_Takes_Typing())
        return;
    if (!clipboardText(pasted)) {
        Paste_Picture_into_Focused_Text();
        return;
    }
    // A title is one line.
    if (c_Focused_Row == 0 || c_Single_Line_Cells)
        for (char16_t& c : pasted)
            if (c == kLineEnd || c == kInnerLineFeed)
                c = u' ';
    Replace_Focused_Selection(pasted);
}

bool SPREAD_SHEET_class__::Paste_Picture_into_Focused_Text()
{
    if (!PASTE_BOARD___Does_TYPE_exist(CFSTR("com.apple.pict")))
        return false;
    PicHandle picture = nullptr;
    if (PASTE_BOARD_NS__Copy_TIFF_in_Pasteboard_To_PicHandle(picture) != 0)
        return false;
    TXN_Print_Picture(c_Focused_Text, picture, 1);
    KillPicture(picture);
    Remove_unsupported_data_TypesIF_NECESSARY(c_Focused_Text);
    Focused_Cell_Text_Changed();
    return true;
}

bool SPREAD_SHEET_class__::Any_Cell_Selected() const
{
    for (const auto& column : c_Columns)
        for (const auto& cell : column->c_Cells)
            if (cell->c_Selected)
                return true;
    return false;
}

SInt32 SPREAD_SHEET_class__::Get_Origin_cell_for_pasting(SInt32& column, SInt32& row) const
{
    for (column = 1; column <= c_nu_Columns; ++column)
        for (row = 1; row <= c_nu_Rows; ++row)
            if (Get_CELL_Ptr(column, row)->c_Selected)
                return 0;
    column = row = 0;
    return 0;
}

SInt32 SPREAD_SHEET_class__::UNDO_prepare_cells_for_paste_into_multiple_cells()
{
    Prepare_Undo(kSheetUndoPaste, window_ref);
    for (auto& column : c_Columns)
        for (auto& cell : column->c_Cells) {
            cell->c_Paste_Undo_Flag = 0;
            if (SPREADSHEET_CELL_Details* details = cell->existingDetails()) {
                TXNDeleteObject_(details->c_Paste_Undo_Text);
                details->c_Paste_Undo_Text = nullptr;
            }
        }
    return 0;
}

SInt32 SPREAD_SHEET_class__::Do_Paste_into_multiple_cells()
{
    UNDO_prepare_cells_for_paste_into_multiple_cells();
    SInt32 origin_column = 0;
    SInt32 origin_row = 0;
    Get_Origin_cell_for_pasting(origin_column, origin_row);
    const CFRef<CFStringRef> block = origin_column == 0 ? CFRef<CFStringRef>() : clipboardBlock();
    if (!block || block->characters().empty()) {
        Draw_Content_();
        return 0;
    }
    // Lines end at returns or at the end of the text (a line feed stays inside its field), fields
    // at tabs.
    std::u16string_view rest(block->characters());
    for (SInt32 row = origin_row; !rest.empty() && row <= c_nu_Rows; ++row) {
        const std::size_t end = rest.find(kLineEnd);
        std::u16string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end + 1);
        for (SInt32 column = origin_column; column <= c_nu_Columns; ++column) {
            const std::size_t tab = line.find(kFieldEnd);
            Paste_Field(column, row, std::u16string(line.substr(0, tab)));
            if (tab == std::u16string_view::npos)
                break;
            line.remove_prefix(tab + 1);
        }
    }
    c_Editing_Now = 1;
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    c_Editing_Now = 0;
    Dirty_linked_windows_if_menu_list();
    return 0;
}

void SPREAD_SHEET_class__::Paste_Field(SInt32 column, SInt32 row, std::u16string field)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    // Movie references are read-only: a paste would lose their link for good.
    if (!cell || !cell->c_Text || Get_COLUMN_Ptr(column)->c_Locked || cell->c_Movie_Reference)
        return;
    SPREADSHEET_CELL_Details& details = cell->editDetails();
    if (TXNCreateObject_(0, &details.c_Paste_Undo_Text) != noErr)
        return;
    TXNSetTextUTF16(details.c_Paste_Undo_Text, TXNText(cell->c_Text));
    TXNSetTextColor(details.c_Paste_Undo_Text, TXNGetTextColor(cell->c_Text));
    cell->c_Paste_Undo_Flag = 1;
    TXNSetTextUTF16(cell->c_Text, std::move(field));
    c_Dirty = 1;
    c_Last_Change = Secs();
}

SInt32 SPREAD_SHEET_class__::UNDO_paste_into_multiple_cells()
{
    for (auto& column : c_Columns)
        for (auto& cell : column->c_Cells) {
            if (!cell->c_Text || !cell->c_Paste_Undo_Flag || !cell->details().c_Paste_Undo_Text)
                continue;
            TXNSetTextUTF16(cell->c_Text, TXNText(cell->details().c_Paste_Undo_Text));
            TXNSetTextColor(cell->c_Text, TXNGetTextColor(cell->details().c_Paste_Undo_Text));
            cell->c_Paste_Undo_Flag = 0;
        }
    c_Dirty = 1;
    return 0;
}
