#include "app/codewindow_services.h"

#include "analysis/matrix/matrix_updates.h"
#include "analysis/matrix/matrix_window.h"
#include "capture/capture_timeline.h"
#include "codewindow/legacy/services.h"

void registerCodeWindowServices()
{
    CodeWindowServices& codeWindow = codeWindowServices();
    codeWindow.createMatrix = [](WindowRef window) { MATRIX__create2(window); };
    codeWindow.updateAllMatrices = MATRIX__quickly_update_all_windows;
    codeWindow.captureButtonAction = [] { CAPTURE_HD__Handle_Click_in_capture_button_for_CODE_INPUT_Window__906(); };
}
