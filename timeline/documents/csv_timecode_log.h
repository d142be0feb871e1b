// The CSV timecode log: the selected instances of a timeline in order of start, each as one
// record of its start and end timecodes (from the source movie's timecode track), row name, label
// paths and free text. Fields are quoted and separated by commas, or separated by tabs, as the
// user chose. The file is Unicode text (UTF-16 with a byte-order mark). Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"

#include <string>

class Time_Line__;

// The menu command: asks for the file and writes the front timeline's log there; the user is told
// when there is nothing to log or the file cannot be written.
void CSV_Timecode_Log__DoMenu();

// The log of the timeline's selected instances; a new string (the caller releases it), or null
// when the window has no timeline or the timeline no source movie. With tab, fields are separated
// by tabs (a tab inside a value becomes a space); otherwise every value is in double quotes, a
// double quote inside doubled, and the fields separated by commas. Line breaks inside values
// become spaces; each record ends with a tab, a space and a carriage return. A time without a
// timecode adds nothing, not even its separator. The movie is left where it stands.
CFMutableStringRef CSV_Timecode_Log__make_string_of_TimeCodes_codes_Labels_and_freetext(WindowRef window, bool tab);

// The save panel of the log: proposed name, title and message, with the tab-or-comma accessory,
// opened in the folder remembered for the general panels (stored again when it closes), and asked
// again while the name holds a character file names may not have; the chosen path (its extension
// that of the separator chosen) and tab set, or empty when cancelled.
std::string FILE__SAVE_PANEL__CSV_Timecode_Log__1104(CFStringRef name, CFStringRef title, CFStringRef message,
                                                     bool& tab);
