#include "spread_sheet.h"
#include "ui/controls/ribbon_buttons.h"

#include "cell_script_editor.h"
#include "package_saving.h"

#include "core/text/styled_text_objects.h"
#include "core/time.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "drawing/kq_drawing.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/toolbox/block_pool.h"
#include "ui/accessibility_groups.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/port_accessors.h"
#include "ui/translation.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"
#include "ui/windows/window_zoom.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace {

// The font of the preferences for the whole text, and for the text added to it later.
void givePreferredFont(TXNObject text)
{
    TXN_Set_Text_Font(text, static_cast<SInt16>(FONT__g_PREFERENCE_Font_Type), 0, -1);
}

std::string newUniqueID()
{
    Str255 id{};
    Unique_ID_Time(id);
    return std::string(reinterpret_cast<const char*>(id + 1), id[0]);
}

// Outlive every cell, also those freed at exit.
Block_Pool& cellPool()
{
    static Block_Pool& pool = *new Block_Pool(sizeof(SPREADSHEET_CELL_class__));
    return pool;
}

Block_Pool& detailsPool()
{
    static Block_Pool& pool = *new Block_Pool(sizeof(SPREADSHEET_CELL_Details));
    return pool;
}

std::u16string chars(CFStringRef text)
{
    return text ? text->characters() : std::u16string();
}

CFStringRef newString(const std::u16string& text)
{
    return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.data()),
                                        static_cast<CFIndex>(text.size()));
}

bool isTrimmed(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

std::u16string trimmed(const std::u16string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isTrimmed(text[first]))
        ++first;
    while (last > first && isTrimmed(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

struct DefaultColumn {
    SInt32 type;
    SInt32 width;
    const char* title;
    SInt32 searchable;
};

// Gives the cell's text object the background unless it has it already; true when set.
bool setCellBackground(SPREADSHEET_CELL_class__& cell, const RGBColor& colour, bool force)
{
    const bool same = cell.c_Private_Colour.red == colour.red && cell.c_Private_Colour.green == colour.green &&
                      cell.c_Private_Colour.blue == colour.blue;
    if (same && !force)
        return false;
    TXNSetBackground(cell.c_Text, colour);
    cell.c_Private_Colour = colour;
    return true;
}

// White text on a dark background, else black.
void setTextColour(SPREADSHEET_CELL_class__& cell)
{
    const RGBColor& b = cell.c_Private_Colour;
    const long sum = long{b.red} + b.green + b.blue;
    TXNSetTextColor(cell.c_Text, sum < 60000 ? kWhite : RGBColor{0, 0, 0});
}

// Keeps a copy of a drawing other than the one held.
void keepCopy(CFRef<KQDrawing*>& held, KQDrawing* drawing)
{
    if (drawing != held.get())
        held = CFRef<KQDrawing*>::adopt(drawing ? drawing->copy() : nullptr);
}

}  // namespace

// ---- Cells and columns ----

Cell_Unique_ID& Cell_Unique_ID::operator=(std::string id)
{
    if (id.empty())
        id_.reset();
    else if (id_)
        *id_ = std::move(id);
    else
        id_ = std::make_unique<std::string>(std::move(id));
    return *this;
}

const std::string& Cell_Unique_ID::str() const
{
    static const std::string none;
    return id_ ? *id_ : none;
}

const std::string& SPREADSHEET_CELL_class__::Unique_ID()
{
    if (c_Unique_ID.empty())
        c_Unique_ID = newUniqueID();
    return c_Unique_ID;
}

void* SPREADSHEET_CELL_class__::operator new(std::size_t size)
{
    return cellPool().allocateObject(size);
}

void SPREADSHEET_CELL_class__::operator delete(void* cell, std::size_t size)
{
    cellPool().releaseObject(cell, size);
}

void* SPREADSHEET_CELL_Details::operator new(std::size_t size)
{
    return detailsPool().allocateObject(size);
}

void SPREADSHEET_CELL_Details::operator delete(void* details, std::size_t size)
{
    detailsPool().releaseObject(details, size);
}

SPREADSHEET_CELL_Details::~SPREADSHEET_CELL_Details()
{
    EDIT_SCRIPT___Cell_Gone(c_Script_Data.get());
    TXNDeleteObject_(c_Paste_Undo_Text);
}

SPREADSHEET_CELL_class__::~SPREADSHEET_CELL_class__()
{
    c_Details.reset();
    TXNDeleteObject_(c_Text);
}

const SPREADSHEET_CELL_Details& SPREADSHEET_CELL_class__::details() const
{
    static const SPREADSHEET_CELL_Details& none = *new SPREADSHEET_CELL_Details;
    return c_Details ? *c_Details : none;
}

SPREADSHEET_CELL_Details& SPREADSHEET_CELL_class__::editDetails()
{
    if (!c_Details)
        c_Details = std::make_unique<SPREADSHEET_CELL_Details>();
    return *c_Details;
}

void SPREADSHEET_CELL_class__::setInstanceDrawing(KQDrawing* drawing)
{
    if (drawing || c_Details)
        keepCopy(editDetails().c_Instance_Drawing, drawing);
}

void SPREADSHEET_CELL_class__::setCellContentDrawing(KQDrawing* drawing)
{
    if (drawing || c_Details)
        keepCopy(editDetails().c_Cell_Content_Drawing, drawing);
}

bool SPREADSHEET_CELL_class__::cell_Is_Empty() const
{
    return !c_Movie_Reference && TXNIsEmpty(c_Text);
}

SPREADSHEET_COLUMN_class__::~SPREADSHEET_COLUMN_class__()
{
    for (TXNObject title : c_Title_Text)
        TXNDeleteObject_(title);
}

void SPREADSHEET_COLUMN_class__::Reset_Colours_to_Type_Defaults()
{
    c_Movie_Text_Colour = {65000, 65000, 65000};
    c_Movie_Text_Background = {5000, 5000, 5000};
    c_Title_Background = {41728, 41728, 41728};
    switch (c_Type) {
    case kColumnTimeReference:
        c_Movie_Text_Background = {55000, 55000, 55000};
        c_Title_Background = {24576, 27904, 32000};
        break;
    case kColumnTranscription:
        c_Movie_Text_Colour = {65000, 65000, 25000};
        break;
    case kColumnSpeaker:
        c_Movie_Text_Colour = {45000, 45000, 65535};
        break;
    case kColumnLabel:
        c_Title_Background = {29952, 38400, 35328};
        break;
    case kColumnGroup:
        c_Title_Background = {33280, 24832, 34560};
        break;
    default:
        break;
    }
    for (TXNObject title : c_Title_Text)
        TXNSetBackground(title, c_Title_Background);
}

// ---- The sheet ----

SPREAD_SHEET_class__::SPREAD_SHEET_class__() : c_Unique_ID(newUniqueID())
{
    c_Last_Save_Check = Secs();
    c_Title_Level_Heights.fill(2 * 3 + 18);
}

SPREAD_SHEET_class__::~SPREAD_SHEET_class__()
{
    TXNDeleteObject_(c_Time_Gap_Text);
    Delete_All_BUTTONv4s(c_Buttons);
    NSNotificationCenter::defaultCenter()->removeObserver(c_Resize_Observer);
    c_Columns.clear();
    if (NSWindow* host = NSWindow::fromWindowRef(window_ref)) {
        host->setDelegate(nullptr);
        host->setNextResponder(nullptr);
        WINDOW_LIST_PRV__Remove_Window(window_ref);
        DisposeWindow(window_ref);
    }
}

SPREAD_SHEET_class__* SPREAD_SHEET_class__::of(WindowRef window)
{
    if (!window || !IsValidWindowPtr(window) || windowType_F(window) != SPREAD_SHEET_WINDOW)
        return nullptr;
    return static_cast<SPREAD_SHEET_class__*>(Object_Ptr(window, SPREAD_SHEET_WINDOW));
}

bool SPREAD_SHEET_class__::Initialise(const Rect& bounds, SInt32 window_type, SInt32 variation)
{
    c_Variation = variation;
    c_Single_Line_Cells = variation == KQSpreadsheetType_LabelsList;
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &bounds, &window_ref);
    NSWindow* host = NSWindow::fromWindowRef(window_ref);
    if (!host) {
        window_ref = nullptr;
        return false;
    }
    host->setDelegate(this);
    host->setNextResponder(&wheel_);
    KQSpreadSheetAccessibilityWindow_Show_Movie_Button(host);
    WINDOW_LIST_PRV__Add_Window(window_ref, BASE_CLASS_WINDOW, this, window_type);
    // A window resized by the user lays out its grid and scroll bars again.
    c_Resize_Observer = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("NSWindowDidResizeNotification"), host, [this](const NSNotification&) {
            Update_Destination_and_View_rects_for_all_MLTE_objects(0, 1);
            Draw_Ribbon();
            Draw_Content_();
        });
    Initialise_Buttons(variation);
    return true;
}

bool SPREAD_SHEET_class__::windowShouldClose(NSWindow*)
{
    return Dispose_Window_with_Save_Dialog_Check(*this);
}

bool SPREAD_SHEET_class__::windowShouldZoom_toFrame(NSWindow*, NSRect)
{
    Do_Zoom_Window(window_ref);
    return false;
}

void SPREAD_SHEET_class__::windowWillClose(NSWindow* window)
{
    window->setNextResponder(nullptr);
    NSNotificationCenter::defaultCenter()->removeObserver(c_Resize_Observer);
    c_Resize_Observer = 0;
    WINDOW_LIST_PRV__Forget_Closing_Window(window, window_ref);
    delete this;
}

void SPREAD_SHEET_class__::makeCellText(SPREADSHEET_CELL_class__& cell)
{
    TXNFrameOptions options = kTXNDontDrawCaretWhenInactiveMask | kTXNDontDrawSelectionWhenInactiveMask;
    if (c_Single_Line_Cells)
        options |= kTXNSingleLineOnlyMask;
    if (TXNCreateObject_(options, &cell.c_Text) != noErr) {
        ++c_Cells_Without_Text;
        return;
    }
    TXNSetBackground(cell.c_Text, cell.c_Background_Colour);
    givePreferredFont(cell.c_Text);
    TXN_Spelling_turn_on_off(cell.c_Text, false);
    cell.c_Private_Colour = cell.c_Background_Colour;
}

SInt32 SPREAD_SHEET_class__::Add_Column(SInt32 untitled)
{
    ++c_nu_Columns;
    auto column = std::make_unique<SPREADSHEET_COLUMN_class__>();
    column->c_Width = 80;
    column->Reset_Colours_to_Type_Defaults();
    for (SInt32 level = 0; level < c_nu_Title_Levels; ++level) {
        TXNObject title = nullptr;
        if (TXNCreateObject_(kTXNSingleLineOnlyMask, &title) != noErr)
            continue;
        TXNSetBackground(title, column->c_Title_Background);
        givePreferredFont(title);
        column->c_Title_Text[level] = title;
    }
    if (!untitled && column->c_Title_Text[0]) {
        const auto word = translatedMessage(CFSTR("Column"));
        std::u16string title = chars(word.get()) + u" ";
        for (char c : std::to_string(c_nu_Columns))
            title += static_cast<char16_t>(c);
        TXNSetTextUTF16(column->c_Title_Text[0], title);
    }
    TXNSetTextColor(column->c_Title_Text[0], kWhite);
    c_Columns.push_back(std::move(column));
    Add_rows_to_column_until_full_quota_is_reached(c_nu_Columns);
    Recalculate_Running_Sums();
    return c_nu_Columns;
}

SInt32 SPREAD_SHEET_class__::Add_Column_of_Type(SInt32 type)
{
    const SInt32 column = Add_Column(0);
    Set_Column_Type(column, type);
    return column;
}

void SPREAD_SHEET_class__::Add_Row_to_ALL_columns(SInt32 skip_layout)
{
    ++c_nu_Rows;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        SInt32 row = 0;
        Add_Row_to_single_column(column, row);
    }
    if (!skip_layout)
        Recalculate_Running_Sums();
}

SInt32 SPREAD_SHEET_class__::Add_Row_to_single_column(SInt32 column, SInt32& new_row)
{
    if (column < 1)
        return -1;
    SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col || static_cast<SInt32>(col->c_Cells.size()) >= c_nu_Rows)
        return -2;
    auto cell = std::make_unique<SPREADSHEET_CELL_class__>();
    makeCellText(*cell);
    col->c_Cells.push_back(std::move(cell));
    new_row = static_cast<SInt32>(col->c_Cells.size());
    return 0;
}

void SPREAD_SHEET_class__::Reserve_Rows(SInt32 more)
{
    for (auto& column : c_Columns)
        column->c_Cells.reserve(static_cast<std::size_t>(c_nu_Rows) + static_cast<std::size_t>(std::max<SInt32>(more, 0)));
}

void SPREAD_SHEET_class__::Add_rows_to_column_until_full_quota_is_reached(SInt32 column)
{
    if (SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column))
        col->c_Cells.reserve(static_cast<std::size_t>(std::max<SInt32>(c_nu_Rows, 0)));
    SInt32 row = 0;
    while (Add_Row_to_single_column(column, row) == 0) {
    }
}

void SPREAD_SHEET_class__::Add_Columns_for_window_Variation_Type()
{
    static const DefaultColumn kSorter[] = {
        {kColumnTimeReference, 200, "Time reference", 1}, {kColumnCode, 80, "Row name", 1},
        {kColumnGroup, 80, "Group 1", 1},                 {kColumnGroup, 80, "Group 2", 1},
        {kColumnGroup, 80, "Group 3", 1},                 {kColumnLabel, 80, "No group", 1},
        {kColumnTranscription, 400, "Instance note", 1},
    };
    static const DefaultColumn kTranscription[] = {
        {kColumnTimeReference, 175, "Time reference", 0},
        {kColumnSpeaker, 70, "Speaker", 0},
        {kColumnTranscription, 450, "Transcription", 1},
        {kColumnLabel, 100, "Labels", 0},
    };
    static const DefaultColumn kLabels[] = {{kColumnLabel, 175, "Label", 0}};
    std::span<const DefaultColumn> columns;
    if (c_Variation == KQSpreadsheetType_Sorter)
        columns = kSorter;
    else if (c_Variation == KQSpreadsheetType_Transcription)
        columns = kTranscription;
    else if (c_Variation == KQSpreadsheetType_LabelsList)
        columns = kLabels;
    for (const DefaultColumn& made : columns) {
        const SInt32 column = Add_Column_of_Type(made.type);
        Set_Column_Width_to(column, made.width);
        Set_Can_search_flag(column, made.searchable);
        const auto english = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(made.title));
        Set_Column_Title(column, translatedMessage(english.get()).get());
    }
}

TXNObject SPREAD_SHEET_class__::Add_TXNObject_Level(SInt32 column, SInt32 level)
{
    SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col || level < 0 || level >= kMaximumTitleLevels)
        return nullptr;
    if (!col->c_Title_Text[level] && TXNCreateObject_(kTXNSingleLineOnlyMask, &col->c_Title_Text[level]) == noErr) {
        TXNSetBackground(col->c_Title_Text[level], col->c_Title_Background);
        givePreferredFont(col->c_Title_Text[level]);
    }
    return col->c_Title_Text[level];
}

SInt32 SPREAD_SHEET_class__::Set_Column_Width_to(SInt32 column, SInt32 width)
{
    SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col)
        return -1;
    col->c_Width = std::max<SInt32>(0, width);
    Recalculate_Running_Sums();
    return 0;
}

void SPREAD_SHEET_class__::Set_Column_Type(SInt32 column, SInt32 type)
{
    if (SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column)) {
        col->c_Type = type;
        col->Reset_Colours_to_Type_Defaults();
    }
}

void SPREAD_SHEET_class__::Set_Can_search_flag(SInt32 column, SInt32 value)
{
    if (SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column))
        col->c_Can_Search = value ? 1 : 0;
}

SInt32 SPREAD_SHEET_class__::Get_Column_TYPE(SInt32 column) const
{
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    return col ? col->c_Type : 0;
}

void SPREAD_SHEET_class__::Recalculate_Running_Sums()
{
    if (c_Running_Sums_Deferred)
        return;
    SInt32 right = 0;
    for (auto& column : c_Columns) {
        right += column->c_Width;
        column->c_Right = right;
    }
    // Row by row: a row's cells lie side by side in memory, a column's far apart.
    std::vector<SInt32> bottoms(c_Columns.size(), 0);
    for (std::size_t row = 0;; ++row) {
        Prefetch_Row_Ahead(static_cast<SInt32>(row + 1));
        bool any = false;
        for (std::size_t c = 0; c < c_Columns.size(); ++c) {
            const auto& cells = c_Columns[c]->c_Cells;
            if (row >= cells.size())
                continue;
            any = true;
            bottoms[c] += cells[row]->c_Height;
            cells[row]->c_Bottom = bottoms[c];
        }
        if (!any)
            break;
    }
}

// ---- Lookups ----

SPREADSHEET_COLUMN_class__* SPREAD_SHEET_class__::Get_COLUMN_Ptr(SInt32 column) const
{
    if (column < 1 || column > static_cast<SInt32>(c_Columns.size()))
        return nullptr;
    return c_Columns[static_cast<std::size_t>(column - 1)].get();
}

void SPREAD_SHEET_class__::Prefetch_Row_Ahead(SInt32 row) const
{
    constexpr SInt32 kRowsAhead = 4;
    const auto index = static_cast<std::size_t>(row - 1 + kRowsAhead);
    for (const auto& column : c_Columns) {
        if (index < column->c_Cells.size())
            __builtin_prefetch(column->c_Cells[index].get(), 1);
    }
}

SPREADSHEET_CELL_class__* SPREAD_SHEET_class__::Get_CELL_Ptr(SInt32 column, SInt32 row) const
{
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col || row < 1 || row > c_nu_Rows || row > static_cast<SInt32>(col->c_Cells.size()))
        return nullptr;
    return col->c_Cells[static_cast<std::size_t>(row - 1)].get();
}

script_data_cell_WX* SPREAD_SHEET_class__::Get_CELL_Script_Data(SInt32 column, SInt32 row)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell)
        return nullptr;
    if (!cell->details().c_Script_Data) {
        cell->editDetails().c_Script_Data = CFRef<script_data_cell_WX*>::adopt(script_data_cell_WX::init());
        cell->details().c_Script_Data->setScript_code(std::u16string_view(cell->details().c_Script_Text));
        const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
            nullptr, reinterpret_cast<const UniChar*>(cell->details().c_Script_Title.data()), CFIndex(cell->details().c_Script_Title.size())));
        cell->details().c_Script_Data->setScript_title(title.get());
    }
    cell->details().c_Script_Data->set_cell_row_column_spreadsheet_wPtr(row, column, window_ref);
    return cell->details().c_Script_Data.get();
}

void SPREAD_SHEET_class__::Set_CELL_Script(SInt32 column, SInt32 row, std::u16string_view script)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell)
        return;
    cell->editDetails().c_Script_Text = script_data_WX::removeSmartQuotes(script);
    if (cell->details().c_Script_Data)
        cell->details().c_Script_Data->setScript_code(std::u16string_view(cell->details().c_Script_Text));
}

SInt32 SPREAD_SHEET_class__::Get_Nth_Colum_with_Some_Width(SInt32 n) const
{
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        if (Get_COLUMN_Ptr(column)->c_Width > 0 && --n == 0)
            return column;
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::Get_Nth_Column_of_Type(SInt32 n, SInt32 type) const
{
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        if (Get_Column_TYPE(column) == type && --n == 0)
            return column;
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::Get_First_Column_of_Type(SInt32 type) const
{
    return Get_Nth_Column_of_Type(1, type);
}

SInt32 SPREAD_SHEET_class__::Count_Columns_of_Type(SInt32 type) const
{
    SInt32 count = 0;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column)
        count += Get_Column_TYPE(column) == type;
    return count;
}

SInt32 SPREAD_SHEET_class__::Get_First_Column_with_Title(CFStringRef title) const
{
    if (!title)
        return 0;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        if (TXNText(Get_COLUMN_Ptr(column)->c_Title_Text[0]) == title->characters())
            return column;
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::Get_First_Empty_Row(SInt32 from) const
{
    for (SInt32 row = std::max<SInt32>(from, 1); row <= c_nu_Rows; ++row) {
        bool empty = true;
        for (SInt32 column = 1; column <= c_nu_Columns && empty; ++column) {
            const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
            empty = !cell || cell->cell_Is_Empty();
        }
        if (empty && c_nu_Columns > 0)
            return row;
    }
    return 0;
}

// ---- Cell texts ----

CFStringRef SPREAD_SHEET_class__::Get_Cell_as_cfString(SInt32 column, SInt32 row) const
{
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    return cell ? Get_CFString_from_TXNObject(cell->c_Text) : nullptr;
}

std::u16string SPREAD_SHEET_class__::Get_Cell_Text(SInt32 column, SInt32 row) const
{
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    return cell ? TXNText(cell->c_Text) : std::u16string();
}

CFStringRef SPREAD_SHEET_class__::Get_Cell_as_cfString_CACHED_ptr(SInt32 column, SInt32 row)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell)
        return nullptr;
    if (!cell->c_Cache_Valid) {
        cell->c_Cached_String = CFRef<CFStringRef>::adopt(TXNCopyText(cell->c_Text));
        cell->c_Cache_Valid = 1;
    }
    return cell->c_Cached_String.get();
}

void SPREAD_SHEET_class__::Clear_All_cached_TXN_as_cfStr()
{
    for (auto& column : c_Columns) {
        for (auto& cell : column->c_Cells) {
            cell->c_Cached_String = CFRef<CFStringRef>();
            cell->c_Cache_Valid = 0;
        }
    }
}

CFStringRef
SPREAD_SHEET_class__::Get_Cell_as_cfString___but_if_EMPTY_then_search_upwards_in_column_until_a_cell_with_text_is_found(
    SInt32 column, SInt32 row)
{
    if (row < 1 || row > c_nu_Rows)
        return nullptr;
    for (; row >= 1; --row) {
        CFStringRef text = Get_Cell_as_cfString_CACHED_ptr(column, row);
        if (text && CFStringGetLength(text) > 0)
            return CFStringCreateCopy(nullptr, text);
    }
    return nullptr;
}

void SPREAD_SHEET_class__::Set_Cell_To_CFString(SInt32 column, SInt32 row, CFStringRef text)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell || !text || Clear_Cell(column, row) != 0 || Get_COLUMN_Ptr(column)->c_Locked)
        return;
    TXNSetText(cell->c_Text, text);
}

void SPREAD_SHEET_class__::Append_to_Cell(SInt32 column, SInt32 row, CFStringRef text)
{
    if (SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row); cell && text)
        TXN_Print(cell->c_Text, text);
}

SInt32 SPREAD_SHEET_class__::Clear_Cell(SInt32 column, SInt32 row)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell)
        return -1;
    if (Get_COLUMN_Ptr(column)->c_Locked)
        return 0;
    cell->c_Movie_Reference = 0;
    CFArrayRemoveAllValues(cell->details().c_Movie_Times.get());
    TXNSetTextUTF16(cell->c_Text, {});
    TXNSetReadOnly(cell->c_Text, false);
    return 0;
}

CFArrayRef SPREAD_SHEET_class__::labelsInCell(SInt32 column, SInt32 row) const
{
    CFMutableArrayRef labels = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    const std::u16string text = trimmed(Get_Cell_Text(column, row));
    if (text.empty())
        return labels;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(u'\n', start);
        const auto line = CFRef<CFStringRef>::adopt(newString(text.substr(start, end - start)));
        CFArrayAppendValue(labels, line.get());
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
    return labels;
}

CFStringRef SPREAD_SHEET_class__::Get_Column_Title(SInt32 column, SInt32 level) const
{
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col || level < 0 || level >= kMaximumTitleLevels)
        return nullptr;
    return TXNCopyText(col->c_Title_Text[level]);
}

void SPREAD_SHEET_class__::Set_Column_Title(SInt32 column, CFStringRef title)
{
    if (TXNObject object = Add_TXNObject_Level(column, 0))
        TXNSetText(object, title);
}

SInt32 SPREAD_SHEET_class__::TXN_Set_Object_Background_Colour(SInt32 column, SInt32 row, SInt32 level, RGBColor colour,
                                                              SInt32 force, SInt32& changed)
{
    changed = 0;
    if (level > 19)
        return -1;
    if (row == 0) {
        TXNSetBackground(Add_TXNObject_Level(column, level), colour);
        return 0;
    }
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (cell)
        changed = setCellBackground(*cell, colour, force) ? 1 : 0;
    return 0;
}

// ---- Scratch flags and row colours ----

void SPREAD_SHEET_class__::Temp_Flags__Set_ALL_Cells_to(SInt32 value)
{
    for (auto& column : c_Columns)
        for (auto& cell : column->c_Cells)
            cell->c_Temp_Flag = value;
}

void SPREAD_SHEET_class__::Temp_Flags__Set_All_Cells_Colours_To_Prexisting_Cells__or_Fill_with_new_row_Colours(
    SInt32 marker)
{
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        Prefetch_Row_Ahead(row);
        const SPREADSHEET_CELL_class__* first = Get_CELL_Ptr(1, row);
        if (!first)
            continue;
        const RGBColor colour = first->c_Background_Colour;
        const auto index = static_cast<std::size_t>(row - 1);
        for (auto& column : c_Columns) {
            if (index >= column->c_Cells.size())
                continue;
            SPREADSHEET_CELL_class__& cell = *column->c_Cells[index];
            if (cell.c_Temp_Flag == marker)
                continue;
            cell.c_Background_Colour = colour;
            setCellBackground(cell, colour, false);
            setTextColour(cell);
        }
    }
}

void SPREAD_SHEET_class__::Set_Background_Colour_for_all_CELLS_in_Row(SInt32 row, const RGBColor& colour)
{
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
        if (!cell)
            continue;
        cell->c_Background_Colour = colour;
        SInt32 changed = 0;
        TXN_Set_Object_Background_Colour(column, row, 0, colour, 1, changed);
        Set_Text_Colour_for_Cell(column, row);
    }
}

SInt32 SPREAD_SHEET_class__::Get_First_Unflagged_Column_of_Type_or_Unflagged_blank_column_in_ROW(SInt32 type,
                                                                                              SInt32 row) const
{
    SInt32 any = 0;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
        if (!cell || cell->c_Temp_Flag)
            continue;
        if (Get_Column_TYPE(column) == type)
            return column;
        if (!any)
            any = column;
    }
    return any;
}

void SPREAD_SHEET_class__::Set_Text_Colour_for_Cell(SInt32 column, SInt32 row)
{
    if (SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row))
        setTextColour(*cell);
}

// ---- Making sheet windows ----

CFStringRef SPREADSHEET__Variation_Title(SInt32 variation)
{
    switch (variation) {
    case KQSpreadsheetType_LabelsList:
        return CFSTR("Labels tree");
    case KQSpreadsheetType_Sorter:
        return CFSTR("Sorter");
    case KQSpreadsheetType_SorterTemplate:
        return CFSTR("Sorter template");
    case KQSpreadsheetType_Transcription:
        return CFSTR("Transcription");
    default:
        return CFSTR("Statistics");
    }
}

namespace {

constexpr SInt16 kMinimumSheetHeight = 150;

// Whether a sheet window's content starts within the distance of the point (the window manager
// may have moved a sheet a little from where it was asked to go).
bool sheetStartsNear(SInt16 top, SInt16 left, SInt32 distance)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        Rect content{};
        if (SPREAD_SHEET_class__::of(window) && GetWindowBounds(window, kWindowContentRgn, &content) == noErr &&
            std::abs(content.top - top) < distance && std::abs(content.left - left) < distance)
            return true;
    }
    return false;
}

// A new sheet goes at the right of the main screen, under the front timeline window when there is
// room below it, and one title bar lower and further left than any sheet already in that place.
Rect newSheetBounds(SInt32 variation)
{
    const Rect screen = Get_Available_Window_Position_Rect_Main_Screen();
    const SInt16 width = variation == KQSpreadsheetType_Sorter           ? 1070
                         : variation == KQSpreadsheetType_SorterTemplate ? 850
                         : variation == KQSpreadsheetType_Transcription  ? 1000
                                                                         : 700;
    const WindowRef timeline = Front_Window_Of_Type(TIMELINE_WINDOW);
    constexpr SInt32 kTitleBar = 22;
    const SInt32 title_bar = timeline ? std::max(kTitleBar, WINDOW__Get_Title_Bar_Height(timeline)) : kTitleBar;
    // Content bounds: the title bar stays on the screen.
    Rect bounds{static_cast<SInt16>(screen.top + title_bar),
                static_cast<SInt16>(std::max<int>(screen.left, screen.right - width)), 0, screen.right};
    Rect frame{};
    if (timeline && GetWindowBounds(timeline, kWindowStructureRgn, &frame) == noErr &&
        frame.bottom + title_bar + 2 + kMinimumSheetHeight <= screen.bottom)
        bounds.top = static_cast<SInt16>(std::max<int>(bounds.top, frame.bottom + title_bar + 2));
    while (sheetStartsNear(bounds.top, bounds.left, title_bar) &&
           bounds.top + title_bar + kMinimumSheetHeight <= screen.bottom && bounds.left - title_bar >= screen.left) {
        bounds.top = static_cast<SInt16>(bounds.top + title_bar);
        bounds.left = static_cast<SInt16>(bounds.left - title_bar);
        bounds.right = static_cast<SInt16>(bounds.right - title_bar);
    }
    bounds.bottom = static_cast<SInt16>(std::min<int>(bounds.top + 600, screen.bottom));
    return bounds;
}

}  // namespace

WindowRef Create_New_MULTICELL_Window(SInt32 columns, SInt32 rows, Rect bounds, SInt32 keep_hidden, SInt32 show,
                                      SInt32 variation, SInt32 no_default_columns)
{
    if (bounds.left == bounds.right)
        bounds = newSheetBounds(variation);
    auto* sheet = new SPREAD_SHEET_class__;
    if (!sheet->Initialise(bounds, SPREAD_SHEET_WINDOW, variation)) {
        delete sheet;
        return nullptr;
    }
    CFStringRef title = TRANSLATE_v2__MESSAGE(SPREADSHEET__Variation_Title(variation));
    Create_Unique_Window_Name(title);
    std::ignore = SetWindowTitleWithCFString(sheet->window_ref, title);
    if (title)
        CFRelease(title);
    if (!no_default_columns) {
        sheet->Add_Columns_for_window_Variation_Type();
        for (SInt32 i = 0; i < columns; ++i)
            sheet->Add_Column(0);
        for (SInt32 i = 0; i < rows; ++i)
            sheet->Add_Row_to_ALL_columns(0);
    }
    if (!keep_hidden && show)
        ShowWindow(sheet->window_ref);
    if (show)
        NSNotificationCenter::defaultCenter()->postNotificationName(spreadsheetCreatedNoticeName(),
                                                                    NSWindow::fromWindowRef(sheet->window_ref));
    sheet->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return sheet->window_ref;
}

CFStringRef spreadsheetCreatedNoticeName()
{
    return CFSTR("spreadsheet_created");
}

WindowRef SPREADSHEET__Get_front_Window_of_Variation(SInt32 variation)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window); sheet && sheet->c_Variation == variation)
            return window;
    }
    return nullptr;
}

WindowRef SPREADSHEET__Front_Visible_Window()
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (SPREAD_SHEET_class__::of(window) && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

WindowRef SPREADSHEET__Window_at_Global_Point(Point where)
{
    const WindowRef window = Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows(where);
    return windowType_F(window) == SPREAD_SHEET_WINDOW ? window : nullptr;
}

void TXN_Set_Text_Font_for_Spreadsheet_Cell(WindowRef window, SInt32 column, SInt32 row)
{
    if (const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
        if (const SPREADSHEET_CELL_class__* cell = sheet->Get_CELL_Ptr(column, row))
            givePreferredFont(cell->c_Text);
}

void SPREADSHEET__Message(const char* english, CFStringRef insert, CFStringRef insert2)
{
    Str255 text{};
    const std::size_t n = std::min<std::size_t>(255, std::char_traits<char>::length(english));
    text[0] = static_cast<UInt8>(n);
    std::copy(english, english + n, text + 1);
    if (insert)
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, insert);
    if (insert2)
        Set_Message_Insert(g_Msg_REPLACE_2_cfMut, insert2);
    MSG_trans(text);
}

CFRef<CFStringRef> SPREADSHEET__String(const std::u16string& text)
{
    return CFRef<CFStringRef>::adopt(newString(text));
}

std::vector<std::u16string> SPREADSHEET__Lines(const std::u16string& text)
{
    std::vector<std::u16string> lines;
    std::u16string line;
    for (char16_t c : text + u'\n') {
        if (c != u'\r' && c != u'\n') {
            line += c;
        } else if (!line.empty()) {
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}
