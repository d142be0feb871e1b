#include "codewindow/front_coding_mode.h"

#include "capture/legacy_capture_state.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/coding_engine.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "ui/front_windows.h"

SInt32 CODING_MODE__Get_Coding_mode_of_front_Code_Window()
{
    NSWindow* window = Front_Visible_NSWindow_Of_Type(CODE_WINDOW_2);
    return KQCodeWindow2ControllerForWindow(window) ? CW2__coding_mode_for_window(window) : 0;
}

bool KQIsCapturingAndInCaptureMode()
{
    return g_CAPTURING_HD != 0 && g_CAPTURING == 0 &&
           CODING_MODE__Get_Coding_mode_of_front_Code_Window() == kCodingModeCapture;
}
