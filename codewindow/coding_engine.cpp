// No code window has a controller yet, so every window answers 0.
#include "codewindow/coding_engine.h"

SInt32 CW2__coding_mode_for_window(NSWindow*)
{
    return 0;
}
