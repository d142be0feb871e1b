// Calls from the importers into the folders above them. Each member starts with a safe default
// and is set once at start-up by registerImporterServices (app/importer_services.h). Main thread
// only.
#pragma once

#include "platform/toolbox/window_ref.h"

#include "platform/cf/types.h"

#include <functional>
#include <string>

class Time_Line__;

struct ImporterServices {
    // Stores the timeline's changed source movie (a timecode added by the import) into its movie
    // file: 0, or -1 when the movie could not be written into its file. Until set it stores nothing
    // and answers 0.
    std::function<SInt32(Time_Line__& timeline)> storeSourceMovie = [](Time_Line__&) { return 0; };
    // Asks the user to link a movie to one of the import's new timelines, its window selected first;
    // nothing is asked until set.
    std::function<void(WindowRef timelineWindow)> askToLinkMovie = [](WindowRef) {};
    // Opens the package and imports the XML file into its timeline, deleting the file; nothing
    // until set.
    std::function<void(const std::string& package, const std::string& xml)> openPackageImportingXML;
    // "NHL XML": asks for a league game file and reads it into a new, the front or a chosen timeline
    // window; nothing until set.
    std::function<void()> importNHLXML = [] {};
};

// The services of this process.
ImporterServices& importerServices();
