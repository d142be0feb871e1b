#include "app/coding_mode_and_tab_keys.h"

#include "app/event_pumping.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_modes.h"
#include "core/input_state.h"
#include "core/window_types.h"
#include "movie/playing.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr UInt8 kUpArrowCharacter = 30;
constexpr UInt8 kDownArrowCharacter = 31;

bool optionHeld()
{
    return g_EventRef && (g_EventRef->carbonModifiers & optionKey);
}

bool legacyCodeWindowHasKeys()
{
    NSWindow* key = NSWindow::keyWindow();
    return key && Code_Input_Object(key->windowRef_());
}

}  // namespace

SInt32 Handle_Start_Stop_CODE_MODE_for_CIW_with_Option_Key(UInt8 character)
{
    if (character != kUpArrowCharacter && character != kDownArrowCharacter)
        return 0;
    if (!optionHeld() || !legacyCodeWindowHasKeys())
        return 0;
    if (!CODE_INPUT__Step_Coding_Mode(character == kDownArrowCharacter ? 1 : -1))
        return 0;
    Handle_Pending_Events();
    return 1;
}

NSWindow* KQGetNewWindowForKeyStrokeIfTabbingAndFullScreemMovie()
{
    NSWindow* fullScreen = KQGetFrontFullScreenMovieWindow();
    if (!fullScreen)
        return nullptr;
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (window == fullScreen)
            continue;
        switch (windowType_FB(window)) {
        case MOVIE_DISPLAY_WINDOW:
        case INSTANCE_EDIT_POPUP_MOVIE_WINDOW: return nullptr;
        case TIMELINE_WINDOW: return window;
        default: break;
        }
    }
    return nullptr;
}
