// Following a movie's ID text track into the sheet rows it names, and finding
// sheets and cells by unique ID.
#include "linked_cells.h"

#include "package_index.h"
#include "spread_sheet.h"
#include "core/time.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "movie/text_track_layers.h"
#include "platform/media/text_media.h"
#include "ui/windows/front_windows.h"

#include <algorithm>

namespace {

constexpr std::size_t kLongestIdText = 255;
constexpr double kFollowInterval = 0.05;

// Shared by every movie display.
std::string g_last_ID_text;
double g_last_update_time = 0;

// The first cell within rows first to last that matches, row by row (each row's
// columns in order) or column by column.
enum class Order { RowFirst, ColumnFirst };
template <typename Match>
bool findCell(const SPREAD_SHEET_class__& sheet, Order order, SInt32 first, SInt32 last, Match match, SInt32& column,
              SInt32& row)
{
    const SInt32 rows = last - first + 1;
    const SInt32 count = sheet.c_nu_Columns * std::max<SInt32>(rows, 0);
    for (SInt32 i = 0; i < count; ++i) {
        const SInt32 c = order == Order::RowFirst ? 1 + i % sheet.c_nu_Columns : 1 + i / rows;
        const SInt32 r = order == Order::RowFirst ? first + i / sheet.c_nu_Columns : first + i % rows;
        if (const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(c, r); cell && match(*cell)) {
            column = c;
            row = r;
            return true;
        }
    }
    return false;
}

void setRowLinkFocus(SPREAD_SHEET_class__& sheet, SInt32 row, SInt32 value)
{
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c)
        if (SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(c, row))
            cell->c_Movie_Link_Focus = value;
}

}  // namespace

SInt32 SPREAD_SHEET_class__::Get_cell_with_ID(const std::string& id, SInt32& column, SInt32& row) const
{
    column = row = 0;
    findCell(
        *this, Order::ColumnFirst, 1, c_nu_Rows,
        [&id](const SPREADSHEET_CELL_class__& cell) { return cell.Has_Unique_ID(id); }, column, row);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Get_cell_with_ID_Linked_sorter(const std::string& id, SInt32& column, SInt32& row) const
{
    findCell(
        *this, Order::ColumnFirst, 1, c_nu_Rows,
        [&id](const SPREADSHEET_CELL_class__& cell) { return cell.details().c_Linked_Sorter_ID == id; }, column, row);
    return 0;
}

void SPREAD_SHEET_class__::UNIQUE_ID__get_cell_with_unique_ID(const std::string& id, SInt32& column, SInt32& row) const
{
    column = row = 0;
    findCell(
        *this, Order::RowFirst, 1, c_nu_Rows,
        [&id](const SPREADSHEET_CELL_class__& cell) { return cell.Has_Unique_ID(id); }, column, row);
}

SInt32 SPREAD_SHEET_class__::UNIQUE_ID__Get_movie_reference_cell_with_unique_ID(const std::string& id, SInt32& column,
                                                                                SInt32& row)
{
    column = row = 0;
    c_Reference_Lookup_Row = std::max<SInt32>(c_Reference_Lookup_Row, 1);
    const auto match = [&id](const SPREADSHEET_CELL_class__& cell) {
        return cell.c_Movie_Reference && cell.Has_Unique_ID(id);
    };
    if (findCell(*this, Order::RowFirst, c_Reference_Lookup_Row, c_nu_Rows, match, column, row) ||
        findCell(*this, Order::RowFirst, 1, std::min(c_Reference_Lookup_Row, c_nu_Rows), match, column, row)) {
        c_Reference_Lookup_Row = row;
        return 0;
    }
    return 1;
}

WindowRef SPREADSHEET___Get_window_with_unique_ID(const std::string& sheet_id)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
            sheet && sheet->c_Unique_ID == sheet_id)
            return window;
    return nullptr;
}

OSStatus MOVIE_TRACK___Get_pStr_from_Text_Track(Track track, TimeValue track_time, std::string& text)
{
    text.clear();
    track_time = std::max<TimeValue>(track_time, 0);
    if (!track || track_time > GetTrackDuration(track))
        return 0;
    const TimeValue media_time = TrackTimeToMediaTime(track_time, track);
    if (media_time < 0)
        return 0;
    TextSample sample;
    if (const OSErr error = GetTextMediaSample(track, media_time, &sample); error != noErr) {
        ClearMoviesStickyError();
        return error;
    }
    if (sample.data.size() < 2)
        return 0;
    const std::size_t stated = (std::size_t{sample.data[0]} << 8) | sample.data[1];
    const std::size_t length = std::min(stated, sample.data.size() - 2);
    if (length > kLongestIdText)
        return kLinkedCellTextTooLong;
    text.assign(reinterpret_cast<const char*>(sample.data.data() + 2), length);
    return 0;
}

SInt32 SPREADSHEET__Follow_Linked_Cell_Text(const std::string& text)
{
    if (text == g_last_ID_text)
        return 0;
    g_last_ID_text = text;
    SInt32 column = 0;
    SInt32 row = 0;
    std::string sheet_id;
    std::string cell_id;
    Break_text_into_column_row_spreadsheet_ID(text, column, row, sheet_id, cell_id);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(SPREADSHEET___Get_window_with_unique_ID(sheet_id));
    if (!sheet)
        return 0;
    for (SInt32 r = 1; r <= sheet->c_nu_Rows; ++r)
        setRowLinkFocus(*sheet, r, 0);
    sheet->Get_cell_with_ID(cell_id, column, row);
    if (row > 0) {
        setRowLinkFocus(*sheet, row, 1);
        sheet->Scroll_Cell_into_View_if_Necessary(column, row);
    }
    sheet->Draw_Content_();
    return 0;
}

SInt32 SPREADSHEET__scroll_linked_cells_into_view_on_NULL_for_front_playing_TL()
{
    return 0;
}

SInt32 SPREADSHEET__Handle_Update_Linked__Cells(WindowRef movie_window)
{
    const double now = Secs();
    if (now - g_last_update_time < kFollowInterval)
        return 0;
    g_last_update_time = now;
    if (!movie_window || movie_window != Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW))
        return 0;
    Movie movie = MOVIE__Movies_of_Window(movie_window).movie;
    Track track = Find_TEXT_Track_with_LAYER(movie, kTextLayerCellIdentifier);
    if (!track)
        return 0;
    std::string text;
    if (const OSStatus error = MOVIE_TRACK___Get_pStr_from_Text_Track(track, GetMovieTime(movie, nullptr), text))
        return error;
    return SPREADSHEET__Follow_Linked_Cell_Text(text);
}

void SPREADSHEET__Reset_Linked_Cells_State()
{
    g_last_ID_text.clear();
    g_last_update_time = 0;
}
