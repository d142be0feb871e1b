// The fast conversion of the front movie window's movie: the user picks a file and an HD preset in
// the save panel (fast_export_view.h); an export session writes the movie as a row of the export
// list. For a timeline's source movie the result can be a timeline package: the movie in the
// package's movie folder, a reference movie to it and the timeline file beside. Overlay text the
// window shows and the drawings of the movie's chapters can be burnt in. Main thread.
#pragma once

#include "export_session.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <memory>
#include <string>

class NSWindow;
class QTMovie;

struct KQExportMovie {
    // "Convert movie fast...": the front movie window's movie, or the "No movie found" alert.
    static void exportFrontMovieFast();
    static void exportMovieFast_window(QTMovie* movie, NSWindow* window);
    // Runs the session alone as a new row of the export list; a null session is reported and
    // the handler is never called.
    static void exportSession_exportURL_withCompletionHandler(std::shared_ptr<KQExportSession> session,
                                                              const std::string& path,
                                                              std::function<void(bool)> handler);
    // The front visible movie display, instance edit movie or timeline window, and its movie.
    static NSWindow* frontMovieOrTimeline(QTMovie** movie);
    // Makes the package's movie folder (and its parents); its path, or empty (logged).
    static std::string createTimelinePackage(const std::string& package);
    // Writes the whole timeline of the window to the path, atomically; false without a timeline.
    static bool createTimelineFile(const std::string& path, WindowRef timelineWindow);
    // The timeline window of a source movie window; null for other windows.
    static WindowRef timelineWindowFromMovieWindow(NSWindow* window);
};
