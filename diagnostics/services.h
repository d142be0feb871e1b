// Calls from the diagnostics into the windows and preferences above them, for the analytics lines.
// Each member starts with a safe default and is set once at start-up by registerDiagnosticsServices
// (app/diagnostics_services.h). Main thread only.
#pragma once

#include <string>

class NSEvent;

struct DiagnosticsServices {
    // The analytics source type of the front instance edit movie; none until set.
    std::string (*instanceEditMovieSourceType)() = [] { return std::string(); };
    // Whether a capture runs; false until set.
    bool (*captureRunning)() = [] { return false; };
    // Whether a code button takes the event's key; false until set.
    bool (*codeButtonTakesKey)(const NSEvent* event) = [](const NSEvent*) { return false; };
    // The description of the preference that holds the event's key and modifiers, empty when free
    // and until set.
    std::string (*preferenceHoldingKey)(const NSEvent* event) = [](const NSEvent*) { return std::string(); };
};

// The services of this process.
DiagnosticsServices& diagnosticsServices();
