#include "codewindow/legacy/front_coding_mode.h"

#include "model/capture/legacy_capture_state.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/services.h"
#include "core/flags.h"

SInt32 CODING_MODE__Get_Coding_mode_of_front_Code_Window()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!window->isVisible())
            continue;
        if (const Code_Input_class__* legacy = Code_Input_Object(window->windowRef_()))
            return legacy->c_coding_mode;
        if (const std::optional<SInt32> mode = codeWindowServices().codeWindowMode(window))
            return *mode;
    }
    return 0;
}

bool KQIsCapturingAndInCaptureMode()
{
    return g_CAPTURING_HD != 0 && g_CAPTURING == 0 &&
           CODING_MODE__Get_Coding_mode_of_front_Code_Window() == kCodingModeCapture;
}
