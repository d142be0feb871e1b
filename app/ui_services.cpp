#include "app/ui_services.h"

#include "app/capture_events.h"
#include "app/event_sending.h"
#include "app/window_positions.h"
#include "codewindow/code_buttons_on_screen.h"
#include "documents/file_dialog_area.h"
#include "settings/control_layout.h"
#include "timeline/window/row_name_panel.h"
#include "timeline/window/timeline_window.h"
#include "ui/services.h"

void registerUiServices()
{
    UiServices& ui = uiServices();
    ui.translateAndResizeView = translate_and_resize_HIViewRef;
    ui.openRowNamePanel = [](NSWindow* window, SInt32 row) {
        Floating_Dialog__Create_Window_to_Edit_Row__v2_1011(window, window->windowRef_(), row);
    };
    ui.drawDiskSpace = Draw_default_Location_disk_space_in_Nav_Services_Custom_Rect;
    ui.keepDialogEvent = [](UInt16 what, UInt32 when, Point where, UInt16 modifiers) {
        g_TheEvent = EventRecord{what, 0, when, where, modifiers};
    };
    ui.updateWindowDuringCapture = Do_Windows_Update_during_CAPTURING;
    // Every closing document window is stored, while the registry still knows its type.
    ui.windowClosing = [](NSWindow* window) { Saved_Window_Position___Store_Info_for_A_window_in_class(window, nullptr); };
    ui.codingAreas = Coding_Areas_On_Screen;
    ui.newTimelineWindow = [] {
        NSWindow* host = nullptr;
        return Create_new_TIMELINE_Window(0, host);
    };
}
