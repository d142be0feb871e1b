// What of a spreadsheet package could not be read: the readers of its files note it, and the
// opener tells the user once and marks the sheet opened in part (its next save asks first).
#pragma once

#include <string>

struct SpreadsheetPackageGaps {
    bool index = false;      // the index ends early or holds records that name no cell
    bool texts = false;      // cell or title texts that could not be placed
    bool settings = false;   // "information.plist": wildcards and movie times
    bool scripts = false;    // the scripts files
    bool drawings = false;   // "cocoa-data": the drawings and pictures of cells

    bool any() const { return index || texts || settings || scripts || drawings; }
};

// "The document "name" could be opened only in part." and a sentence for each part not read;
// nothing when every part was read.
void SPREADSHEET__Tell_Opened_In_Part(const std::string& package, const SpreadsheetPackageGaps& gaps);
