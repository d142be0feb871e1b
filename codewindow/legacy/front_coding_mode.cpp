#include "codewindow/legacy/front_coding_mode.h"

#include "model/capture/legacy_capture_state.h"
#include "codewindow/legacy/code_input.h"
#include "core/flags.h"

namespace {

CodeWindowModeLookup& codeWindowModeLookup()
{
    static CodeWindowModeLookup lookup = [](NSWindow*) -> std::optional<SInt32> { return std::nullopt; };
    return lookup;
}

}  // namespace

void setCodeWindowModeLookup(CodeWindowModeLookup lookup)
{
    codeWindowModeLookup() = lookup;
}

SInt32 CODING_MODE__Get_Coding_mode_of_front_Code_Window()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!window->isVisible())
            continue;
        if (const Code_Input_class__* legacy = Code_Input_Object(window->windowRef_()))
            return legacy->c_coding_mode;
        if (const std::optional<SInt32> mode = codeWindowModeLookup()(window))
            return *mode;
    }
    return 0;
}

bool KQIsCapturingAndInCaptureMode()
{
    return g_CAPTURING_HD != 0 && g_CAPTURING == 0 &&
           CODING_MODE__Get_Coding_mode_of_front_Code_Window() == kCodingModeCapture;
}
