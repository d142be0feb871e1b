// Calls from the sheets into the folders above them. Each member starts with a safe default and is
// set once at start-up by registerSpreadsheetServices (app/spreadsheet_services.h). Main thread
// only.
#pragma once

#include "core/logging.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/window_ref.h"

#include <functional>
#include <string>

class Time_Line__;

struct SpreadsheetServices {
    // The save panel that names a sheet's package, given the proposed name: the chosen package's
    // path, empty when cancelled. Unset, every save is cancelled.
    std::function<std::string(CFStringRef proposedName)> packageSavePanel;
    // Sizes a movie window for a placement state (2 to 5; 1 leaves the movie as it is) within the
    // area (MOVIE_RESIZE__Size_Movie_for_Sheet_Placement); null until set: placing a sheet then
    // leaves the movie windows as they are.
    void (*sizePlacementMovie)(WindowRef movieWindow, SInt32 state, const Rect& area) = nullptr;
    // The clock (Secs) of the last mouse or key event, which the sheets' auto-save tick waits on;
    // empty until set: the tick does not start (SPREADSHEET__Start_Auto_Save_Timer).
    std::function<double()> lastUserEvent;
    // Writes the failure of an import into a sheet to the logs, as the importers write theirs
    // (IMPORT__Log_Failure); until set, to the developer log only.
    std::function<void(CFStringRef message)> logImportFailure = [](CFStringRef message) {
        XBLogWarning("Import failed: %@", message);
    };

    // ---- The timeline window's tab strip (timeline/window/tab_strip.h), as the sheets and the
    // matrices ask it; until set each call does nothing ----
    struct TimelineTabStrip {
        // The view zooms to the red markers, the movie goes back inside the loop, the strip is drawn.
        std::function<void(Time_Line__&)> show_red_markers = [](Time_Line__&) {};
        std::function<void(Time_Line__&)> draw = [](Time_Line__&) {};
        // Sets the tick; the strip is redrawn when it changed.
        std::function<void(Time_Line__&, SInt32 state)> set_tick = [](Time_Line__&, SInt32) {};
        // The marker steps of the tab keys (a step below 0 goes backwards): the black markers, the
        // black markers widening the red ones, the red markers, a nudge of the red markers.
        std::function<void(Time_Line__&, SInt32 step)> tab_black_markers = [](Time_Line__&, SInt32) {};
        std::function<void(Time_Line__&, SInt32 step)> tab_black_markers_widening_red = [](Time_Line__&, SInt32) {};
        std::function<void(Time_Line__&, SInt32 step)> tab_red_markers = [](Time_Line__&, SInt32) {};
        std::function<void(Time_Line__&, SInt32 step)> nudge_red_markers = [](Time_Line__&, SInt32) {};
        // The red markers stepped on by a loop of the length (seconds).
        std::function<void(Time_Line__&, double length)> red_markers_for_loop_time = [](Time_Line__&, double) {};
    };
    TimelineTabStrip timelineTabStrip;
};

// The services of this process.
SpreadsheetServices& spreadsheetServices();
