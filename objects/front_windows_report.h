// A developer's look at the front visible spreadsheet and movie organiser through their object
// wrappers: sizes, type, focused cell and selection of the one, rows by type and ticked counts of
// the other. Main thread.
#pragma once

#include <string>

// One line for the sheet, one for the organiser ("No visible ..." when there is none).
std::string DEVELOPER__Front_Sheet_and_Organiser_Report();
