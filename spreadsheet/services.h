// Calls from the sheets into the folders above them. Each member starts with a safe default and is
// set once at start-up by registerSpreadsheetServices (app/spreadsheet_services.h). Main thread
// only.
#pragma once

#include "core/logging.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/window_ref.h"

#include <functional>
#include <string>

class PREP_ITEM__Super_Class__;
class SPREAD_SHEET_class__;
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

    // ---- The instance edit movie window (moviewindow/instance_edit/instance_edit_movie.h), as
    // the sheets open it; until set nothing opens and no window shows a sheet cell ----
    // "Instance edit": the selection of the front timeline, organiser or spreadsheet.
    void (*openFront)() = [] {};
    // The movie reference cell of the sheet, without reopening the row shown in front when reuse is
    // set: 0, -1, or the error of the movie file lookup.
    SInt32 (*openSheetCell)(WindowRef sheet, SInt32 column, SInt32 row, SInt32 reuse) =
        [](WindowRef, SInt32, SInt32, SInt32) -> SInt32 { return -1; };
    // The column and movie cell ID of the front instance edit movie when it shows a cell of the sheet
    // window; false otherwise.
    bool (*shownSheetCell)(WindowRef sheet, SInt32& column, std::string& movieCellID) =
        [](WindowRef, SInt32&, std::string&) { return false; };

    // ---- The database export (timeline/documents/database_from_list.h, database_export.h) ----
    // The user's choice of the database timeline to export to: 0, nonzero when none was chosen.
    // Until set none is chosen.
    SInt32 (*chooseDatabaseTarget)(FSRef* target) = [](FSRef*) -> SInt32 { return -1; };
    // The export of the filled list into the database whose timeline file is target. Until set
    // nothing is exported.
    SInt32 (*exportListToDatabase)(PREP_ITEM__Super_Class__& list, const FSRef* target) =
        [](PREP_ITEM__Super_Class__&, const FSRef*) -> SInt32 { return 0; };
    // The export of the sorter with the movie made from its rows (objects/fenwy_window_export.h).
    // Until set the export button does nothing.
    void (*exportSorter)(SPREAD_SHEET_class__& sheet) = [](SPREAD_SHEET_class__&) {};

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
