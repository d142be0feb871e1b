// The front transcription spreadsheet written as a speech-annotation XML document ("trans-13.dtd"):
// a speaker table, one section with one turn per row (its times, speakers and texts), and the
// research project's inline marks turned into events. Names and texts are escaped for XML; the
// save panel confirms the name with its ".xml" ending. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <string>
#include <vector>

class SPREAD_SHEET_class__;

// One spreadsheet row: its start and end times, its speakers and its texts, in column order.
struct TranscriberRow {
    std::vector<std::string> times;
    std::vector<std::string> speakers;
    std::vector<std::string> transcriptions;
};

// One entry of the event symbol table.
struct TranscriberSymbol {
    const char* code;
    const char* description;
    const char* type;
    const char* extent;
};
// The 55 entries in matching order.
const std::vector<TranscriberSymbol>& Transcriber_Event_Symbols();

class transcriberExport {
public:
    // The rows of the sheet, 0; 1 when a column is missing (with its message).
    static SInt32 extractInformationFromSpreadsheetWindowIntoArrayOfArrays(const SPREAD_SHEET_class__& sheet,
                                                                        std::vector<TranscriberRow>& rows);
    // The speaker table (names and "spk<n>" in order of first appearance); speakers become their ids.
    static void createArrayOfSubstitutedNames(std::vector<std::string>& names, std::vector<std::string>& ids,
                                              std::vector<TranscriberRow>& rows);
    // The whole document of the rows for a window of that title.
    static std::string transfer_quenby_data_from_array_of_arrays_into_xml(std::vector<TranscriberRow> rows,
                                                                         const std::string& title);
    // One transcription text with its marks as events (the language state kept across the turn).
    static std::string convertText(const std::string& text, bool& language_met);
};

// Export > "Transcriber XML file...": the front spreadsheet window through the save panel. 0.
SInt32 Export_XML_Transcriber();
