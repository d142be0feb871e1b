// Calls from the code windows into the matrix windows (analysis/matrix/), which lie above them. The
// analysis windows set the hooks once at start-up (registerAnalysisHooks); until then no matrix
// opens and none recounts. Main thread only.
#pragma once

#include "platform/toolbox/windows/window.h"

struct CodeWindowMatrixHooks {
    // A new matrix of the code window's buttons; null means the front timeline window: as
    // MATRIX__create2.
    void (*create)(WindowRef codeWindow) = [](WindowRef) {};
    // Every matrix recounts: as MATRIX__quickly_update_all_windows.
    void (*updateAll)() = [] {};
};

// The hooks of this process.
CodeWindowMatrixHooks& codeWindowMatrixHooks();
