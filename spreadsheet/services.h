// Calls from the sheets into the folders above them. Each member starts with a safe default and is
// set once at start-up by registerSpreadsheetServices (timeline/documents/hooks.h). Main thread
// only.
#pragma once

#include "platform/cf/string.h"

#include <functional>
#include <string>

struct SpreadsheetServices {
    // The save panel that names a sheet's package, given the proposed name: the chosen package's
    // path, empty when cancelled. Unset, every save is cancelled.
    std::function<std::string(CFStringRef proposedName)> packageSavePanel;
};

// The services of this process.
SpreadsheetServices& spreadsheetServices();
