// Movie reference cells: a cell that names a stretch of a movie (start and end in seconds, the
// movie's file URL, the timeline it came from and the instance of that timeline). A click takes
// the linked timeline to the stretch and selects the instance; a double click plays it.
#pragma once

#include "spread_sheet.h"

#include <optional>
#include <string>
#include <string_view>

// "HH:MM:SS:hh": hours, minutes, seconds and hundredths; a negative time counts as 0.
std::string SPREADSHEET__Time_Text(double seconds);
// Seconds of a time text with exactly three colons (A:B:C:D = A·3600 + B·60 + C + D/100); false
// for any other text.
bool SPREADSHEET__Seconds_from_Time_Text(std::string_view text, double& seconds);
// "start - end" as time texts.
std::string SPREADSHEET__Movie_Reference_Text(const SPREADSHEET_CELL_class__& cell);

// The timeline window's unique ID (given one when it has none); "" for a window that is not a
// timeline. The timeline window whose ID is this one, or null (IDs of 4 characters or fewer match
// nothing).
std::string SPREADSHEET__Unique_ID_for_Timeline_Window(WindowRef window);
WindowRef SPREADSHEET__Timeline_Window_from_ID(const std::string& id);

// Makes the empty cell a reference to the timeline's movie from start to end: 0 when made, also 0
// (nothing done) outside the sheet or in a locked column; -1 for a missing cell; -10 when the cell
// holds text.
SInt32 Insert_Movie_reference(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row, WindowRef timeline_window,
                              double start, double end);
// The same with the timeline's ID and movie path as they are read once for many references; a
// cell keeps its movie path when there is no timeline window.
struct Movie_Reference_Source {
    std::string timeline_ID;
    std::optional<std::string> movie_path;
};
Movie_Reference_Source Movie_Reference_Source_of(WindowRef timeline_window);
SInt32 Insert_Movie_reference(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row,
                              const Movie_Reference_Source& source, double start, double end);
// Into the focused cell's row (its time reference column, else its own column) from the front
// timeline's red markers; "Could not find a Timeline window." without one. 0.
SInt32 Insert_Movie_reference(SPREAD_SHEET_class__& sheet);
SInt32 Is_cell_a_MOVIE_Reference(const SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row);
SInt32 Get_Column_of_First_MOVIE_Reference_cell_In_Row(const SPREAD_SHEET_class__& sheet, SInt32 row);
// The first row from the top with a selected cell and a reference, and its first reference column:
// 0; (0, 0) and -1 when none.
SInt32 Get_First_Movie_Reference_from_first_selected_row(const SPREAD_SHEET_class__& sheet, SInt32& column,
                                                          SInt32& row);
// The movie of the first reference of every selected row, in row order, is found: 0; otherwise
// "Could not find movie data for row **1**." and the lookup's error for the first row not found.
SInt32 MOVIE_REFERENCE__Check_All_selected_rows_have_valid_movie_reference_cells(SPREAD_SHEET_class__& sheet);
// The focused cell when it is a reference: 0; (0, 0) and -1 otherwise.
SInt32 Get_first_selected_Movie_Reference_Cell(const SPREAD_SHEET_class__& sheet, SInt32& column, SInt32& row);
// The click: the linked timeline's markers go to the stretch and its instance is selected; with
// play and a double click, the timeline's movie plays the stretch. 0; -2 when the linked window
// has no timeline.
SInt32 Handle_Left_Click_in_MOVIE_REFERENCE_Cell(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row, bool play,
                                                 UInt32 clicks);
// The sheet's file path, beside which the search for moved movies looks (movie/movie_link_search.h):
// an autoreleased string; null for a window without a sheet or a sheet never saved.
CFStringRef SPREADSHEET__Movie_Link_Document(WindowRef window);

// A movie path from a package is used only as a local file: the local path of a file URL or an
// absolute path; "" for anything else (another scheme, a remote host).
std::string SPREADSHEET__Local_Movie_Path(std::string_view stored);
// The position of the first run of digits and colons that holds a colon, in text[start..end],
// normalised to "HH:MM:SS:hh" (1:05 -> 00:01:05:00); false when the run is shorter than 3.
bool Get_Next_Movie_Time_in_pStr_v2(std::string_view text, std::size_t start, std::size_t end, std::string& time,
                                    std::size_t& last);
