// Calls from the matrices and the rest of analysis into the folders above them. Each member starts
// with a safe default and is set once at start-up by registerAnalysisServices
// (app/analysis_services.h). Main thread only.
#pragma once

#include <functional>

struct AnalysisServices {
    // Whether capture is behind live (continuous publications wait until it catches up); false
    // until set.
    std::function<bool()> captureBehindLive = [] { return false; };
};

// The services of this process.
AnalysisServices& analysisServices();
