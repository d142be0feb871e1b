#include "app/codewindow_services.h"

#include "analysis/matrix/matrix_updates.h"
#include "analysis/matrix/matrix_window.h"
#include "capture/capture_timeline.h"
#include "capture/older/grabber_window.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/coding_engine.h"
#include "codewindow/legacy/services.h"
#include "core/window_types.h"
#include "model/capture/legacy_capture_state.h"
#include "ui/windows/window_registry.h"

void registerCodeWindowServices()
{
    CodeWindowServices& codeWindow = codeWindowServices();
    codeWindow.createMatrix = [](WindowRef window) { MATRIX__create2(window); };
    codeWindow.updateAllMatrices = MATRIX__quickly_update_all_windows;
    codeWindow.captureButtonAction = [] { CAPTURE_HD__Handle_Click_in_capture_button_for_CODE_INPUT_Window__906(); };
    codeWindow.codeWindowMode = [](NSWindow* window) -> std::optional<SInt32> {
        if (windowType_FB(window) != CODE_WINDOW_2 || !KQCodeWindow2ControllerForWindow(window))
            return std::nullopt;
        return CW2__coding_mode_for_window(window);
    };
    codeWindow.keptOpenByCapture = [](WindowRef window) {
        return g_CAPTURING && !CAPTURE__Close_Window_if_Allowed_during_capture(window);
    };
}
