// The fast conversion of the front movie window's movie: the user picks a file and an HD preset in
// the save panel (fast_export_view.h); an export session writes the movie as a row of the export
// list. For a timeline's source movie the result can be a timeline package: the movie in the
// package's movie folder, a reference movie to it (its tracks' user data cleared and the video
// tracks numbered again, time scale 600, the source's proportions) and the timeline file beside,
// built beside the chosen path and put in its place once whole. What was at the path stays until
// the new file or package replaces it; every failure is told. Overlay text the window shows and
// the drawings of the movie's chapters can be burnt in. Main thread.
#pragma once

#include "export_session.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <memory>
#include <string>
#include <system_error>

class NSWindow;
class QTMovie;

struct KQExportMovie {
    // "Convert movie fast...": the front movie window's movie, or the "No movie found" alert.
    static void exportFrontMovieFast();
    static void exportMovieFast_window(QTMovie* movie, NSWindow* window);
    // Runs the session alone as a new row of the export list, writing to path; the row names
    // shownPath when given (where the file will be once the export is complete), else path. A null
    // session is reported and the handler is never called.
    static void exportSession_exportURL_withCompletionHandler(std::shared_ptr<KQExportSession> session,
                                                              const std::string& path,
                                                              std::function<void(bool)> handler,
                                                              const std::string& shownPath = {},
                                                              std::function<bool()> withdrawn = {});
    // The front visible movie display, instance edit movie or timeline window, and its movie.
    static NSWindow* frontMovieOrTimeline(QTMovie** movie);
    // Makes the package's movie folder (and its parents); its path, or empty with the error.
    static std::string createTimelinePackage(const std::string& package, std::error_code& error);
    // Writes the whole timeline of the window to the path, atomically; false without a timeline.
    static bool createTimelineFile(const std::string& path, WindowRef timelineWindow);
    // The timeline window of a source movie window; null for other windows.
    static WindowRef timelineWindowFromMovieWindow(NSWindow* window);
    // Walks the tracks in order: from the first that held user data, each loses all of it and each
    // video track is numbered again (its position "SP_P" from 1). When anything was removed the
    // grid of positions is chosen again; true then.
    static bool resetUserData(QTMovie* movie);
    // The source's stored proportions, else its first video track's size, stored on the
    // destination movie and its video tracks when both are above 0.
    static void transferMovieProportionsFromSourceMovie_destinationMovie(QTMovie* source, QTMovie* destination);
};
