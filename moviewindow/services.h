// Calls from the movie windows into the folders above them: the timeline windows and documents, the
// document router, the code windows, the scripts and the matrices. Each member starts with a safe default and is set once at start-up by
// registerMovieWindowServices (app/moviewindow_services.h). Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <functional>

struct MovieWindowServices {
    // The timeline window that takes Tab instead of the movie while a movie plays full screen, or
    // null; until set none does.
    std::function<NSWindow*()> tabTimeline = [] { return static_cast<NSWindow*>(nullptr); };
    // Auto-saves the timeline windows at once; nothing until set.
    std::function<void()> autoSaveTimelines = [] {};
    // Save As of a movie display window: it clears needs_Save once the movie is written. Null until
    // set.
    SInt32 (*saveMovieDisplayAs)(NSWindow* window, WindowRef windowRef) = nullptr;
    // Ends full-screen coding as the full-screen movie closes; nothing until set.
    std::function<void()> endFullScreenCoding = [] {};
    // After a flag key flagged an instance: runs the scripts (unless they run only when asked) and
    // recounts the matrices; nothing until set.
    std::function<void()> flagApplied = [] {};
};

// The services of this process.
MovieWindowServices& movieWindowServices();
