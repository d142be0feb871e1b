// Calls from the code windows into the folders above them: the matrix windows (analysis/matrix/),
// the captures and, for the older code windows, the newer ones. Each member starts with a safe default and is set once at start-up by
// registerCodeWindowServices (app/codewindow_services.h). Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <optional>

struct CodeWindowServices {
    // A new matrix of the code window's buttons; null means the front timeline window: as
    // MATRIX__create2. Until set no matrix opens.
    void (*createMatrix)(WindowRef codeWindow) = [](WindowRef) {};
    // Every matrix recounts: as MATRIX__quickly_update_all_windows. Until set none recounts.
    void (*updateAllMatrices)() = [] {};
    // What a click on "Capture" in an older code window does when no grabber recording runs, after
    // every movie stopped: the capture side's handling of the capture button. Empty until set.
    std::function<void()> captureButtonAction;
    // The coding mode of a window when it is a live code window of the newer kind, else none;
    // until set only the older code windows count.
    std::optional<SInt32> (*codeWindowMode)(NSWindow* window) = [](NSWindow*) -> std::optional<SInt32> {
        return std::nullopt;
    };
    // Whether a capture under way keeps an older code window open when it is asked to close; false
    // until set.
    bool (*keptOpenByCapture)(WindowRef codeWindow) = [](WindowRef) { return false; };
};

// The services of this process.
CodeWindowServices& codeWindowServices();
