// Calls from movie making into the folders above it: the database export of timeline documents,
// the object wrappers' exports for the owner's online service, the instance edit movies and the
// captures. Each member starts
// with a safe default and is set once at start-up by registerMovieMakingServices
// (app/moviemaking_services.h). Main thread only.
#pragma once

#include "platform/appkit/event.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <optional>
#include <string>

class Movie_Organiser_Class__;
class PREP_ITEM__Super_Class__;
struct OutputSection;
struct OutputTableCell;
struct VideoCaptureDeviceFacts;

struct MovieMakingServices {
    // ---- The database export (timeline/documents/database_from_list.h, database_export.h) ----
    // The user's choice of the database timeline to export to: 0, nonzero when none was chosen.
    // Until set none is chosen.
    SInt32 (*chooseDatabaseTarget)(FSRef* target) = [](FSRef*) -> SInt32 { return -1; };
    // The export of the filled list into the database whose timeline file is target: as
    // DATABASE__MASTER__SAVE_Timeline_and_Movie_Data_in_PREP_ITEMs_to_package__1003. Until set
    // nothing is exported.
    SInt32 (*exportListToDatabase)(PREP_ITEM__Super_Class__& list, const FSRef* target) =
        [](PREP_ITEM__Super_Class__&, const FSRef*) -> SInt32 { return 0; };

    // ---- The online service's exports (objects/fenwy_window_export.h) ----
    // The timeline XML, for the source, of the list's clips laid into a new hidden timeline with
    // the time scale, which is closed again (the XML may be null); none when no timeline could be
    // made. Until set no clips give XML.
    std::optional<CFRef<CFStringRef>> (*clipsTimelineXML)(const PREP_ITEM__Super_Class__& list, long timeScale,
                                                          CFStringRef source, bool includeInstanceNotes) =
        [](const PREP_ITEM__Super_Class__&, long, CFStringRef, bool) -> std::optional<CFRef<CFStringRef>> {
        return std::nullopt;
    };
    // The export of the movie organiser of the window, with the movie made from its rows. Until
    // set the export button does nothing.
    void (*exportOrganiser)(WindowRef window) = [](WindowRef) {};

    // ---- The instance edit movie window (moviewindow/instance_edit/instance_edit_movie.h), as
    // the organisers open it; until set nothing opens ----
    // "Instance edit": the selection of the front timeline, organiser or spreadsheet.
    void (*openFront)() = [] {};
    // The clip of the organiser: 0 or -1.
    SInt32 (*openOrganiserClip)(Movie_Organiser_Class__& organiser, SInt32 row, SInt32 clip) =
        [](Movie_Organiser_Class__&, SInt32, SInt32) -> SInt32 { return -1; };

    // ---- The captures (capture/) ----
    // A live export of a package being captured: the way to the recorder that records into the
    // package, which takes the export and queues the package's parts into the target as they
    // complete; false when no recorder records into it. Empty until set.
    std::function<bool(UInt32 exportId, const std::string& package, const std::string& target)> captureLiveExport;
    // Records the last movie part added to a package's timeline. Empty until set.
    std::function<void(const std::string& package, SInt32 part)> capturePartAdded;
    // What the older capture tells of its video capture device (moviemaking/outputs/output_producers.h,
    // OLDER_RECORDER__Video_Capture_Device). Null until set: the device is not found.
    VideoCaptureDeviceFacts (*videoCaptureDevice)() = nullptr;

    // ---- The code matrix organisers (analysis/matrix/organised_matrix_table.h) ----
    // A click and a double click into an organised code matrix table of the output window; null
    // until set: such clicks do nothing.
    void (*organisedTableClick)(const OutputSection& section, const OutputTableCell& cell,
                                NSEventModifierFlags modifiers) = nullptr;
    void (*organisedTableDoubleClick)(const OutputSection& section, const OutputTableCell& cell,
                                      NSEventModifierFlags modifiers) = nullptr;
};

// The services of this process.
MovieMakingServices& movieMakingServices();
