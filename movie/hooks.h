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
    // Follows the ID text track of a movie display's movie into the sheet rows it names.
    SInt32 (*followLinkedCells)(WindowRef movieWindow) = [](WindowRef) -> SInt32 { return 0; };
};

// The hooks of this process.
MovieHooks& movieHooks();
