#include "app/diagnostics_services.h"

#include "app/preferences/hotkey_recording.h"
#include "capture/recorder_entry.h"
#include "codewindow/code_area_control.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/legacy/code_input_keys.h"
#include "diagnostics/services.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "platform/appkit/event.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

void registerDiagnosticsServices()
{
    DiagnosticsServices& diagnostics = diagnosticsServices();
    diagnostics.instanceEditMovieSourceType = [] {
        const Quick_Popup_Movie_class__* front = Front_Quick_Popup_Object();
        return front && front->analytics_Source_Type ? CFStringToUTF8(front->analytics_Source_Type.get()) : std::string();
    };
    diagnostics.captureRunning = [] { return RECORDER__timeline_is_capturing(nullptr); };
    diagnostics.codeButtonTakesKey = [](const NSEvent* event) {
        for (NSWindow* window : NSWindow::orderedWindows()) {
            CodeWindowController_XB* controller = KQCodeWindow2ControllerForWindow(window);
            if (controller && controller->p_codeArea() && controller->p_codeArea()->f_cellForHotkeyEvent(event))
                return true;
        }
        return false;
    };
    diagnostics.preferenceHoldingKey = [](const NSEvent* event) {
        CFStringRef description = nullptr;
        const bool available = Quillmatch_Hotkeys::shared()->isKeyCodeAvailable_modifiers_existingDescription(
            event->keyCode(), CODE_INPUT__Classic_Modifiers(event->modifierFlags()), &description);
        const auto holder = CFRef<CFStringRef>::adopt(description);
        return available || !holder ? std::string() : CFStringToUTF8(holder.get());
    };
}
