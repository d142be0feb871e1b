// What the spreadsheets need from the application layer, set at start-up. Unset members answer
// their defaults.
#pragma once

#include "platform/cf/array.h"

#include <functional>

struct SpreadsheetHooks {
    // The flagging preference: dictionaries with "flag" and "color" ({"red", "green", "blue"} 0..1).
    std::function<CFArrayRef()> flaggingArray;
    // The "Spreadsheet" preferences.
    std::function<bool()> autoSave;          // auto_save_spreadsheet, default true
    std::function<long()> numberOfBackups;   // number_of_spreadsheet_backups, default 10
};
SpreadsheetHooks& spreadsheetHooks();
