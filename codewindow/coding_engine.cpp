#include "codewindow/coding_engine.h"

#include "codewindow/code_window_controller.h"
#include "core/cocoa_support.h"
#include "core/window_types.h"
#include "ui/windows/front_windows.h"
#include "core/logging.h"
#include "ui/preferences/preference_store.h"

SInt32 CW2__coding_mode_for_window(NSWindow* window)
{
    auto* controller = window ? dynamic_cast<CodeWindowController_XB*>(NSWindowController::controllerOfWindow(window))
                              : nullptr;
    if (!controller) {
        core::cocoa::assertionFailed("controller && [controller isKindOfClass:[CodeWindowController_XB class]]");
        return 0;
    }
    const SInt32 legacyMode = XBLegacyCodingModeForCodeWindowMode(controller->p_mode());
    if (legacyMode == 0) {
        XBLogWarning("Unrecognised CodeWindowMode_XB %i", static_cast<int>(controller->p_mode()));
        return 3;
    }
    return legacyMode;
}

SInt32 CW2__coding_mode_of_front_code_window()
{
    NSWindow* window = Front_NSWindow_Of_Type(CODE_WINDOW_2);
    return window ? CW2__coding_mode_for_window(window) : 0;
}

bool Key__dont_merge_instances_during_coding()
{
    return !Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("merge_overlapping_instances"));
}
