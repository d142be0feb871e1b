// Calls from the timeline model and the capture state into the folders above them. Each member
// starts with a safe default and is set once at start-up by registerModelServices
// (app/model_services.h). Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <functional>

class Time_Line__;

struct ModelServices {
    // Stores the timeline's changed source movie into its movie file: 0, or -1 when the movie could
    // not be written into its file. Until set it stores nothing and answers 0.
    std::function<SInt32(Time_Line__& timeline)> storeSourceMovie = [](Time_Line__&) { return 0; };

    // ---- The recorders (capture/), as model/capture/recorder_state.h answers them; null until set ----
    // The HD recorder's total capture time in seconds (RECORDER__capture_time).
    double (*captureTime)() = nullptr;
    // The recorders' part-update signal (CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part).
    SInt32 (*partUpdateSignal)(SInt32 force) = nullptr;
    // The recording time of the recorder that captures into the timeline (RECORDER__timeline_time).
    double (*timelineRecordingTime)(const Time_Line__* timeline) = nullptr;
};

// The services of this process.
ModelServices& modelServices();
