// Calls from the timeline windows and documents into the folders above them. Each member starts
// with a safe default and is set once at start-up by registerTimelineServices
// (app/timeline_services.h). Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <functional>

class NSWindow;
class Time_Line__;

struct TimelineServices {
    // Whether a capture records into the timeline, from its start until its completion (a timeline
    // window brought back from minimising then keeps its movie window hidden, and the timeline's
    // window does not close); false until set.
    std::function<bool(const Time_Line__* timeline)> captureRecordsInto = [](const Time_Line__*) { return false; };
    // The capture window shown, of any recorder; null when none shows (until set).
    NSWindow* (*captureWindow)() = [] { return static_cast<NSWindow*>(nullptr); };
    // The capture that records into the timeline lets it go, saved, so that its window can close
    // while the recording goes on; nothing until set.
    void (*releaseCapture)(const Time_Line__* timeline) = [](const Time_Line__*) {};
    // Whether the user is busy with the windows (a stacked share's poll then yields a tick); false
    // until set.
    std::function<bool()> userBusy = [] { return false; };
    // The close of a timeline window (its close box, the close command): one that a capture under
    // way does not allow to close stays open (0); else it closes with its save check
    // (timeline/documents/window_closing.h). -1 (closed as a plain window) until set.
    SInt32 (*closeWindow)(WindowRef window) = [](WindowRef) -> SInt32 { return -1; };
};

// The services of this process.
TimelineServices& timelineServices();
