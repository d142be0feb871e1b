#include "codewindow/front_coding_mode.h"

#include "model/capture/legacy_capture_state.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/coding_engine.h"
#include "codewindow/legacy/code_input.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "platform/appkit/window.h"
#include "ui/window_registry.h"

SInt32 CODING_MODE__Get_Coding_mode_of_front_Code_Window()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!window->isVisible())
            continue;
        if (const Code_Input_class__* legacy = Code_Input_Object(window->windowRef_()))
            return legacy->c_coding_mode;
        if (windowType_FB(window) == CODE_WINDOW_2 && KQCodeWindow2ControllerForWindow(window))
            return CW2__coding_mode_for_window(window);
    }
    return 0;
}

bool KQIsCapturingAndInCaptureMode()
{
    return g_CAPTURING_HD != 0 && g_CAPTURING == 0 &&
           CODING_MODE__Get_Coding_mode_of_front_Code_Window() == kCodingModeCapture;
}
