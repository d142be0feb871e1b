// What a timeline's source movie window holds of its movie: the window, the movie, the movie
// file's name and classic location, and the timeline window it belongs to. Readers below the movie
// windows reach it through the timeline. Main thread.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

struct Source_Movie {
    NSWindow* ns_window = nullptr;
    WindowRef window_ref = nullptr;
    CFRef<QTMovie*> qt_movie;               // the attached movie, retained; null before attaching
    CFRef<QTMovie*> parallel_qt_movie;      // a capture's parallel copy of the movie; null until a part arrives
    CFRef<CFStringRef> movie_file_name;     // name of the movie file
    FSVolumeRefNum movie_vRefNum = 0;       // classic location of the movie file; 0 when it has none
    SInt32 movie_parID = 0;
    WindowRef timeline_window = nullptr;    // the linked timeline's window, looked up before use
    UInt8 c_loop = 0;                       // the movie loops
};

// The source movie of a source movie window; null for any other window, and before the source
// movie windows are set in MovieServices::sourceMovieOfWindow.
Source_Movie* Source_Movie_of_Window(WindowRef window);
