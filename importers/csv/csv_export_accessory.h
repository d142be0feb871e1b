// The separator choice of the CSV export: tab or comma, shown as an accessory of its save panel and
// kept in the user default "CSV_import_TAB_delimited" (tab while the key is absent). Main thread.
#pragma once

#include "platform/appkit/controls/prompt.h"

#include <string>

// True (tab) when the key is absent, else its boolean value.
bool User_Defaults__Get_Flag__CSV_export__Tab_or_comma_delimited();
// The accessory: one radio group, "tab delimited" or "comma delimited", set from the user default.
platform::AccessoryView CSV_Export_Accessory_View();
// Stores the choice left in the answered accessory; returns it (true: tab).
bool CSV_Export_Accessory_Store_Choice(const platform::AccessoryView& answered);
// The file extension of the choice: "txt" for tab, "csv" for comma.
const char* CSV_Export_Extension(bool tab);
