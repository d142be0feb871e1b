// Sheets as plain text: the transcript export (a line per row with a movie reference: time, speaker,
// transcription and the other texts, tab-separated, in UTF-8), the tab-separated export of a whole
// sheet (UTF-16 with a byte-order mark) and the import of a transcription text into a new
// transcription sheet. Files are written whole under a temporary name and renamed; an import is
// read and checked whole before any sheet is made. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>
#include <vector>

class SPREAD_SHEET_class__;

// Bounds of an imported text file.
inline constexpr std::size_t kTranscriptionImportMaximumBytes = 8 * 1024 * 1024;
inline constexpr std::size_t kTranscriptionImportMaximumFieldBytes = 64 * 1024;
inline constexpr long kTranscriptionImportMaximumCells = 20'000;

// The transcript text of the sheet (UTF-8, lines ended by CR, one more CR at the end).
std::string SPREADSHEET__Transcript_Text(SPREAD_SHEET_class__& sheet);
// Writes the transcript to the path. 0; -1 for an empty path or a missing time reference, speaker
// (or code) or transcription column (after the message, nothing written); -2 when the file cannot
// be written (after "Error writing file.").
SInt32 Save_Exported_Data(SPREAD_SHEET_class__& sheet, const std::string& path);
// The transcript of the front visible sheet into a file the user names; with Option held, the
// tab-separated export instead. 0; -1 without a sheet or when cancelled; the writing's error.
SInt32 Export_spreadsheet_data_as_text();

// The tab-separated text of a whole sheet: the title line and one line per row, each field followed
// by TAB, each line by CR; an empty cell is one blank; a movie reference reads "(Time reference)
// start end path" with ten decimals.
class KQExportsImportsSpreadSheet {
public:
    // New strings (the caller releases them).
    static CFMutableStringRef get_spreadsheet_as_mutable_TAB_delimited_str(WindowRef window);   // null: no sheet
    static CFMutableStringRef get_column_Names(const SPREAD_SHEET_class__& sheet);
    static CFMutableStringRef get_TAB_delimited_string_for_row(const SPREAD_SHEET_class__& sheet, SInt32 row);
    // The front visible sheet's text into a file the user names.
    static void export_front_spreadsheet_as_text();
    // Asks for a file and writes the text as UTF-16 with a byte-order mark; false when not written.
    static bool save_string(CFStringRef text);
};

// Asks for a transcription text file and imports it. 0.
SInt32 Open_and_Import_TRANSCRIPTION_A_data();
// Imports the file into a new, shown transcription sheet. When the first line holds a time
// (12:34, 1:02:03:50) every line with a time becomes a row starting there, with the speaker, the
// transcription and the labels that follow in TAB-separated fields; otherwise every line is a row of
// speaker, transcription and plain fields. Lines end with CR. Bytes that are not UTF-8 are read as
// Mac Roman. A file that cannot be read, is too large, holds no data or breaks a bound is refused
// with a message naming it (and the line), and no sheet is made. 0 when imported; -1 otherwise.
SInt32 Open_and_Import_TRANSCRIPTION_A_data(const std::string& path);

// One row read from a transcription text: its time (timed transcripts) and its fields.
struct SpreadsheetImportedRow {
    bool timed = false;
    double start = 0;
    std::vector<std::string> fields;
};
// Why a text was refused: the English message, with "**1**" for the file name and "**2**" for the line.
struct SpreadsheetImportRefusal {
    const char* message = nullptr;
    long line = 0;
};
// The rows of a transcription text (the bytes as read), checked against the bounds; false with the
// refusal when one is broken.
bool SPREADSHEET__Read_Transcription_Text(const std::string& bytes, std::vector<SpreadsheetImportedRow>& rows,
                                          SpreadsheetImportRefusal& refusal);
// Adds the rows to a transcription sheet: time references, speakers, transcriptions, labels and
// plain fields; then drops empty rows and columns and ends each time at the next.
void SPREADSHEET__Fill_Imported_Rows(SPREAD_SHEET_class__& sheet, const std::vector<SpreadsheetImportedRow>& rows);
