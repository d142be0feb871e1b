// Movies that lead back to sheet rows: a movie's ID text track names one cell
// of one open sheet at every moment, and the row of that cell is highlighted
// while the movie plays. Also the lookups of sheets and cells by unique ID.
// Main thread only.
#pragma once

#include "platform/media/movie.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// The front spreadsheet window whose sheet has the unique ID; null when none.
WindowRef SPREADSHEET___Get_window_with_unique_ID(const std::string& sheet_id);

// The raw text of the sample of the text track at the track time (a negative
// time counts as 0). 0, with text empty beyond the track; the reading error;
// -89734 for a text of 256 bytes or more.
constexpr OSStatus kLinkedCellTextTooLong = -89734;
[[nodiscard]] OSStatus MOVIE_TRACK___Get_pStr_from_Text_Track(Track track, TimeValue track_time, std::string& text);

// Acts on one ID text ("<CID>column/row/sheet/cell/"): the named sheet's
// highlights are cleared and the row of the cell with the ID highlighted and
// scrolled into view. A text equal to the last one acted on does nothing. 0.
SInt32 SPREADSHEET__Follow_Linked_Cell_Text(const std::string& text);

// For the front movie display: reads its ID text track (layer 12288) at the
// current time and follows it; does nothing within 0.05 s of the last time. 0,
// or the error of reading the track.
SInt32 SPREADSHEET__Handle_Update_Linked__Cells(WindowRef movie_window);

// Playback following by linked cells is done by the ID text track alone: the null-event pass's
// entry point changes nothing and answers 0.
SInt32 SPREADSHEET__scroll_linked_cells_into_view_on_NULL_for_front_playing_TL();

// Forgets the last ID text and time, so that the next call acts.
void SPREADSHEET__Reset_Linked_Cells_State();
