#include "movie_reference.h"

#include "core/time.h"
#include "core/window_types.h"
#include "movie/movie_handles.h"
#include "platform/media/movie.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "spreadsheet/services.h"
#include "ui/windows/front_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string idOf(ConstStr255Param id)
{
    return std::string(reinterpret_cast<const char*>(id + 1), id[0]);
}

// %XX escapes replaced; "" when an escape is malformed.
std::string unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return {};
        out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
    }
    return out;
}

}  // namespace

std::string SPREADSHEET__Time_Text(double seconds)
{
    if (!(seconds > 0))
        seconds = 0;
    const long long hundredths = std::llround(std::floor((seconds + 1e-7) * 100));
    char text[40];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", hundredths / 360000, hundredths / 6000 % 60,
                  hundredths / 100 % 60, hundredths % 100);
    return text;
}

bool SPREADSHEET__Seconds_from_Time_Text(std::string_view text, double& seconds)
{
    seconds = 0;
    long fields[4] = {0, 0, 0, 0};
    int field = 0;
    bool digits = false;
    for (char c : text) {
        if (c == ':') {
            if (++field > 3)
                return false;
        } else if (isDigit(c)) {
            if (fields[field] > 100000000)
                return false;
            fields[field] = fields[field] * 10 + (c - '0');
            digits = true;
        } else {
            return false;
        }
    }
    if (field != 3 || !digits)
        return false;
    seconds = fields[0] * 3600.0 + fields[1] * 60.0 + fields[2] + fields[3] / 100.0;
    return true;
}

std::string SPREADSHEET__Movie_Reference_Text(const SPREADSHEET_CELL_class__& cell)
{
    return SPREADSHEET__Time_Text(cell.details().c_Movie_Start) + " - " + SPREADSHEET__Time_Text(cell.details().c_Movie_End);
}

std::string SPREADSHEET__Unique_ID_for_Timeline_Window(WindowRef window)
{
    Time_Line__* timeline = window && windowType_F(window) == TIMELINE_WINDOW ? Class_TiLi(window) : nullptr;
    if (!timeline)
        return {};
    if (timeline->unique_ID()[0] == 0)
        timeline->stamp_new_unique_ID();
    return idOf(timeline->unique_ID());
}

WindowRef SPREADSHEET__Timeline_Window_from_ID(const std::string& id)
{
    if (id.size() <= 4)
        return nullptr;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (windowType_F(window) != TIMELINE_WINDOW)
            continue;
        if (Time_Line__* timeline = Class_TiLi(window); timeline && idOf(timeline->unique_ID()) == id)
            return window;
    }
    return nullptr;
}

Movie_Reference_Source Movie_Reference_Source_of(WindowRef timeline_window)
{
    Movie_Reference_Source source{SPREADSHEET__Unique_ID_for_Timeline_Window(timeline_window), std::nullopt};
    if (timeline_window) {
        CFRef<CFMutableStringRef> path;
        FILE__Get_CFURLString_path_for_Source_Movie_from_Timeline(timeline_window, path);
        source.movie_path = CFStringToUTF8(path.get());
    }
    return source;
}

SInt32 Insert_Movie_reference(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row, WindowRef timeline_window,
                              double start, double end)
{
    return Insert_Movie_reference(sheet, column, row, Movie_Reference_Source_of(timeline_window), start, end);
}

SInt32 Insert_Movie_reference(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row,
                              const Movie_Reference_Source& source, double start, double end)
{
    if (column < 1 || row < 1 || column > sheet.c_nu_Columns || row > sheet.c_nu_Rows)
        return 0;
    SPREADSHEET_COLUMN_class__* col = sheet.Get_COLUMN_Ptr(column);
    SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row);
    if (col && col->c_Locked)
        return 0;
    if (!col || !cell)
        return -1;
    if (!TXNIsEmpty(cell->c_Text))
        return -10;
    cell->c_Movie_Reference = 1;
    SPREADSHEET_CELL_Details& details = cell->editDetails();
    details.c_Movie_Start = start;
    details.c_Movie_End = end;
    details.c_Linked_Timeline_ID = source.timeline_ID;
    if (source.movie_path)
        details.c_Movie_Path = *source.movie_path;
    TXNSetReadOnly(cell->c_Text, true);
    return 0;
}

SInt32 Insert_Movie_reference(SPREAD_SHEET_class__& sheet)
{
    if (!sheet.c_Focused_Text || sheet.c_Focused_Row < 1)
        return 0;
    SInt32 column = sheet.Get_First_Column_of_Type(kColumnTimeReference);
    if (!column)
        column = sheet.c_Focused_Column;
    const SPREADSHEET_COLUMN_class__* col = sheet.Get_COLUMN_Ptr(column);
    if (!col || col->c_Locked)
        return 0;
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    const Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    if (!timeline) {
        SPREADSHEET__Message("Could not find a Timeline window.");
        return 0;
    }
    const double a = timeline->c_instance_marker_a_secs();
    const double b = timeline->c_instance_marker_b_secs();
    Insert_Movie_reference(sheet, column, sheet.c_Focused_Row, window, std::min(a, b), std::max(a, b));
    return 0;
}

SInt32 Is_cell_a_MOVIE_Reference(const SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row)
{
    const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row);
    return cell ? cell->c_Movie_Reference : 0;
}

SInt32 Get_Column_of_First_MOVIE_Reference_cell_In_Row(const SPREAD_SHEET_class__& sheet, SInt32 row)
{
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column) {
        if (Is_cell_a_MOVIE_Reference(sheet, column, row))
            return column;
    }
    return 0;
}

SInt32 MOVIE_REFERENCE__Check_All_selected_rows_have_valid_movie_reference_cells(SPREAD_SHEET_class__& sheet)
{
    for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row) {
        const SInt32 column = sheet.Is_Row_Selected(row) ? Get_Column_of_First_MOVIE_Reference_cell_In_Row(sheet, row) : 0;
        if (!column)
            continue;
        FSRef movie{};
        if (const SInt32 error = sheet.FILE__Get_Movie_FSRef_for_playback_object_710(column, row, &movie)) {
            const auto number = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(row)));
            SPREADSHEET__Message("Could not find movie data for row **1**.", number.get());
            return error;
        }
    }
    return 0;
}

SInt32 Get_First_Movie_Reference_from_first_selected_row(const SPREAD_SHEET_class__& sheet, SInt32& column,
                                                          SInt32& row)
{
    for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r) {
        if (!sheet.Is_Row_Selected(r))
            continue;
        if (const SInt32 c = Get_Column_of_First_MOVIE_Reference_cell_In_Row(sheet, r)) {
            column = c;
            row = r;
            return 0;
        }
    }
    column = row = 0;
    return -1;
}

SInt32 Get_first_selected_Movie_Reference_Cell(const SPREAD_SHEET_class__& sheet, SInt32& column, SInt32& row)
{
    if (sheet.c_Focused_Text && Is_cell_a_MOVIE_Reference(sheet, sheet.c_Focused_Column, sheet.c_Focused_Row)) {
        column = sheet.c_Focused_Column;
        row = sheet.c_Focused_Row;
        return 0;
    }
    column = row = 0;
    return -1;
}

SInt32 Handle_Left_Click_in_MOVIE_REFERENCE_Cell(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row, bool play,
                                                 UInt32 clicks)
{
    SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row);
    if (!cell || !cell->c_Movie_Reference || CFArrayGetCount(cell->details().c_Movie_Times.get()) > 0)
        return 0;
    WindowRef window = SPREADSHEET__Timeline_Window_from_ID(cell->details().c_Linked_Timeline_ID);
    if (!window)
        return 0;
    Time_Line__* timeline = Class_TiLi(window);
    if (!timeline)
        return -2;
    timeline->set_c_loop_marker_a_secs(cell->details().c_Movie_Start + 0.005);
    timeline->set_c_instance_marker_a_secs(timeline->c_loop_marker_a_secs());
    timeline->set_c_loop_marker_b_secs(cell->details().c_Movie_End - 0.005);
    timeline->set_c_instance_marker_b_secs(timeline->c_loop_marker_b_secs());
    spreadsheetServices().timelineTabStrip.show_red_markers(*timeline);
    timeline->Deselect_all_instances(0);
    if (cell->details().c_Linked_Instance_ID.size() > 5 && cell->details().c_Linked_Instance_ID.size() < 256) {
        Str255 id{};
        id[0] = static_cast<UInt8>(cell->details().c_Linked_Instance_ID.size());
        std::copy(cell->details().c_Linked_Instance_ID.begin(), cell->details().c_Linked_Instance_ID.end(), id + 1);
        SInt32 found_row = 0;
        SInt32 instance = 0;
        timeline->Find_Instance_with_Unique_ID(id, found_row, instance);
        if (instance > 0) {
            timeline->Set_Instance_Selection(found_row, instance, 1);
            timeline->Scroll_Row_into_View_as_required(found_row);
        }
    }
    timeline->Note_Selection_Changed();
    if (play && clicks >= 2) {
        cell->c_Selected = 1;
        if (Movie movie = timeline->Get_Source_QuickTime_Movie()) {
            MOVIE__SetMovieTimeValue_Seconds(nullptr, movie, cell->details().c_Movie_Start);
            StartMovie(movie);
        }
    }
    return 0;
}

std::string SPREADSHEET__Local_Movie_Path(std::string_view stored)
{
    if (!stored.empty() && stored.front() == '/')
        return std::string(stored);
    constexpr std::string_view kLocal = "file://localhost/";
    constexpr std::string_view kFile = "file:///";
    std::string_view rest;
    if (stored.substr(0, kFile.size()) == kFile)
        rest = stored.substr(kFile.size() - 1);
    else if (stored.substr(0, kLocal.size()) == kLocal)
        rest = stored.substr(kLocal.size() - 1);
    else
        return {};
    std::string path = unescaped(rest);
    if (path.find('\0') != std::string::npos)
        return {};
    return path;
}

bool Get_Next_Movie_Time_in_pStr_v2(std::string_view text, std::size_t start, std::size_t end, std::string& time,
                                    std::size_t& last)
{
    last = start;
    if (text.empty() || end < start || start >= text.size())
        return false;
    end = std::min(end, text.size() - 1);
    std::size_t anchor = start;
    if (text[start] != ':') {
        anchor = text.find(':', start + 1);
        if (anchor == std::string_view::npos || anchor > end)
            return false;
    }
    const auto inRun = [&](std::size_t i) { return isDigit(text[i]) || text[i] == ':'; };
    std::size_t first = anchor;
    while (first > start && inRun(first - 1))
        --first;
    std::size_t final = anchor;
    while (final < end && inRun(final + 1))
        ++final;
    last = final;
    if (final - first < 2)
        return false;
    time.assign(text.substr(first, final - first + 1));
    if (time.size() < 9)
        time += ":00";
    if (time.size() < 11)
        time.insert(0, std::string("00:00:00:00").substr(0, 11 - time.size()));
    return true;
}
