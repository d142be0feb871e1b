// The export of a timeline, sorter or organiser for the owner's online service: a folder with the
// timeline XML, a metadata file and one movie per visible angle, packed into an uncompressed
// ".gzzip" archive beside it; and the XML kept with a movie made from clips for its later export.
// Main thread only.
#pragma once

#include "platform/cf/data.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"

#include <optional>
#include <string>

class PREP_ITEM__Super_Class__;
class QTMovie;
class SPREAD_SHEET_class__;

class FenwyExporter {
public:
    // Every character that cannot stand in a file name (< > : " / \ | ? * ‘ ’ “ ” `) becomes "-".
    static std::string replaceSpecialCharactersInString(const std::string& text);
    // Every character other than A-Z, a-z, 0-9, "_", "-", space, U+200B and U+200C becomes "-".
    static std::string replaceNonAlphanumericCharactersInString(const std::string& text);

    // Whether to go on with an export from the source ("timeline"): true at once when the user
    // suppressed the alert, else whether "Export" was chosen.
    static bool showFenwyCausewayInformationAlertForSource(CFStringRef source);

    // Asks for the export folder's place and name, writes the folder, packs it into the archive
    // and removes the folder. The movie may be null (no movies); an empty session id gets a new one.
    static void createQuillmatchZipFileForWindow(const std::string& fileName, CFDataRef xmlData, QTMovie* movie,
                                                 CFStringRef source, const std::string& exportSessionId);

    // Keeps with the movie display window (null: the front one) the timeline XML of the made
    // movie's clips for the source (movieMakingServices().clipsTimelineXML), a new export session id and
    // the window the clips came from. Nothing without such a window, its movie or the timeline.
    static void saveCausewayXmlToMovieDisplayClassForWindow(WindowRef window, const PREP_ITEM__Super_Class__& list,
                                                            CFStringRef source, WindowRef sourceWindow,
                                                            bool includeInstanceNotes);
};
