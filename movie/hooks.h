#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

// Calls from the movie subsystem into the application above it, set at start-up
// (registerHooks, app/hooks.h). Until then every preference reads as off or 0. Main thread only.
struct MovieHooks {
    // A value of the preference store by pane and key.
    Boolean (*preferenceBool)(CFStringRef pane, CFStringRef key) = [](CFStringRef, CFStringRef) -> Boolean {
        return 0;
    };
    long (*preferenceInteger)(CFStringRef pane, CFStringRef key) = [](CFStringRef, CFStringRef) -> long { return 0; };
    double (*preferenceDouble)(CFStringRef pane, CFStringRef key) = [](CFStringRef, CFStringRef) -> double { return 0; };
    // Small number lists of the preferences folder by name. Load: 0 when all were read.
    SInt32 (*simpleSave)(CFStringRef name, const long* values, SInt32 count) = [](CFStringRef, const long*, SInt32) -> SInt32 {
        return 0;
    };
    SInt32 (*simpleLoad)(CFStringRef name, long* values, SInt32 count) = [](CFStringRef, long*, SInt32) -> SInt32 {
        return -1;
    };
    // Whether a cell of the spreadsheet window holds the keyboard focus (keys then type into it).
    bool (*spreadsheetCellHasFocus)(WindowRef window) = [](WindowRef) { return false; };
    // The selected rows of the spreadsheet window, each as one clips row of the organiser window.
    void (*copySpreadsheetRowsToOrganiser)(WindowRef sheet, WindowRef organiser) = [](WindowRef, WindowRef) {};
    // A navigation key handed to the spreadsheet window: its answer (0 when it did not take it).
    SInt32 (*spreadsheetSpecialKey)(WindowRef window, UInt8 character, UInt32 modifiers) =
        [](WindowRef, UInt8, UInt32) -> SInt32 { return 0; };
};

// The hooks of this process.
MovieHooks& movieHooks();

// Sets the ui hooks that the movie windows implement.
void registerMovieHooks();
