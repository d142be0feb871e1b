// Calls from the capture entry and the older grabber into the folders above them: the older
// capture windows (capture/older/), the IP recorder (capture/ip/) and the application's
// preferences. Each member starts with a safe default and is set once at start-up by
// registerCaptureServices (app/capture_services.h); until then none of those windows is open.
// Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <optional>

struct CaptureServices {
    // ---- The older capture windows and the IP recorder, for the entry (capture/recorder_entry.h) ----
    // Opens the grabber window (it starts nothing).
    void (*openGrabber)() = [] {};
    // Opens the grabber window (when it can), then starts the recording of the front grabber window.
    void (*openGrabberAndRecord)() = [] {};
    // A quick capture under the name, the other computers told to record first: in the grabber
    // window, or in a recorder window when those are in use.
    void (*quickCapture)(CFStringRef name) = [](CFStringRef) {};
    // Opens the older recorder window.
    void (*openOlderRecorder)() = [] {};
    // The movie time of the first older recorder whose window shows or is minimised; none without one.
    std::optional<double> (*olderRecorderTime)() = [] { return std::optional<double>(); };
    // Updates the shown older recorder's movie when it records, unpaused, and may update (or
    // ignoreMinimum); false, doing nothing, while its camera is busy.
    bool (*updateOlderRecorder)(bool ignoreMinimum) = [](bool) { return true; };
    // For the shown older recorder when it is the front window: takes the proportion code 1 to 8
    // and answers true; false for any other front window.
    bool (*scaleOlderRecorderPreview)(WindowRef front, SInt32 size) = [](WindowRef, SInt32) { return false; };
    // The duration recorded by the current IP recording window; none without one.
    std::optional<double> (*ipRecordedDuration)() = [] { return std::optional<double>(); };

    // ---- The application's video standard, for the older grabber (capture/older/oldest_grabber.h) ----
    // The standard ('PAL ', 'NTSC', 'SCAM') and its change, saved with the standard preferences.
    // Until set, a value of this process, 'PAL ' at first.
    SInt32 (*videoStandard)() = [] { return standardUntilSet; };
    void (*setVideoStandard)(SInt32 standard) = [](SInt32 standard) { standardUntilSet = standard; };

    static inline SInt32 standardUntilSet = 0x50414C20;
};

// The services of this process.
CaptureServices& captureServices();
