// Clipboard texts of patient simulators into timelines: the event log of a METI simulator (the
// older layout "h:mm:ss" and the 2007 layout "hh:mm:ss") and the debrief log of a Laerdal
// simulator. Each import cleans the text, cuts it into rows of words (split at single spaces),
// takes title rows out, validates, fills an imported items list and writes it into the front or a
// new timeline window. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <memory>
#include <string>
#include <vector>

class generic_IMPORT_class;

using Pasted_Row = std::vector<std::u16string>;
using Pasted_Rows = std::vector<Pasted_Row>;

// Main-menu commands: 0 done, 1 the data were not valid, -1 no text on the clipboard.
SInt32 IMPORT__Paste_METI_data();
SInt32 IMPORT__Paste_METI_data_07();
SInt32 IMPORT__Paste_Laerdal_data_Step1();
SInt32 IMPORT__Paste_Laerdal_data();

// The steps of the text into a list (1 filled, 0 invalid); the METI forms also give the title. An
// older METI text that is valid but keeps no row gives 1 with no list: the 2007 layout then reads it.
SInt32 IMPORT__METI_Fill_Import_Class(std::u16string text, std::unique_ptr<generic_IMPORT_class>& list,
                                      std::u16string& title);
SInt32 IMPORT__METI_Fill_Import_Class_07(std::u16string text, std::unique_ptr<generic_IMPORT_class>& list,
                                         std::u16string& title);
SInt32 IMPORT__Laerdal_Fill_Import_Class(std::u16string text, std::unique_ptr<generic_IMPORT_class>& list);

void IMPORT__METI_Clean_String(std::u16string& text);
void IMPORT__METI_Clean_String_07(std::u16string& text);
void IMPORT__Laerdal_Clean_String(std::u16string& text);
// Lines at carriage returns, words at single spaces (two spaces make an empty word).
void IMPORT__METI_Convert_To_Array(Pasted_Rows& rows, const std::u16string& text);

// Seconds of a time word: 1, or 0 with -1000 when the word is no such time.
SInt32 IMPORT___METI___get_instance_time(const std::u16string& word, double& seconds);      // h:mm:ss
SInt32 IMPORT___METI___get_instance_time_07(const std::u16string& word, double& seconds);   // hh:mm:ss

// Words first .. end-1 joined by single spaces (a range beyond the row is cut to it).
std::u16string Pasted_Join(const Pasted_Row& row, std::size_t first, std::size_t end);
