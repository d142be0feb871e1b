#include "capture/hooks.h"

#include "capture/recorder_state.h"
#include "core/hooks.h"

void registerCaptureHooks()
{
    coreHooks().Uncollapse_Capture_Window = Uncollapse_Capture_Window;
}
