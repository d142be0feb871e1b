#include "app/core_services.h"

#include "app/capture_events.h"
#include "app/event_pumping.h"
#include "app/program_switch.h"
#include "app/start_window.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_editing.h"
#include "core/services.h"
#include "core/text/bytestrings.h"
#include "core/window_calls.h"
#include "moviemaking/organiser/organiser_window.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "moviewindow/movie_segments.h"
#include "spreadsheet/printing.h"
#include "timeline/window/label_edit_undo.h"
#include "timeline/window/labels_master_list_editor.h"
#include "timeline/window/timeline_edit_undo.h"
#include "ui/command_targets.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/dialogs/messages.h"
#include "ui/list_organiser.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

void registerCoreServices()
{
    CoreServices& core = coreServices();
    core.windowType_F = [](WindowRef window) { return windowType_F(window); };
    core.windowType_F_of_NSWindow = [](NSWindow* window) { return windowType_F(window); };
    core.WINDOW_LIST_PRV__Remove_Window = [](WindowRef window) { return WINDOW_LIST_PRV__Remove_Window(window); };
    core.WINDOW_LIST_PRV__Remove_NSWindow = [](NSWindow* window) { return WINDOW_LIST_PRV__Remove_Window(window); };
    core.Msg = [](ConstStr255Param text, ConstStr255Param insert1) {
        if (insert1)
            Copy_(g_Msg_REPLACE_1, insert1);
        return Msg(text);
    };
    core.Handle_Pending_Events = [] { return Handle_Pending_Events(); };
    core.Idle_ = [] { Idle_(); };
    core.Handle_Event__Get_and_Send_EVENT = [](double seconds) { return Handle_Event__Get_and_Send_EVENT(seconds); };
    core.Handle_Event_during_capturing = Handle_Event_during_capturing;
    core.Get_PageFormat_for_Printing = Get_PageFormat_for_Printing;
    core.closeByKind = [](SInt32 type, WindowRef window) { return WINDOW__Kind(type).close(window); };
    core.Do_program_switch_IN_and_common = [] {
        Do_program_switch_IN();
        Do_program_switch_in_and_out_common();
    };
    core.WINDOW__After_Close = [](bool reselect) {
        if (reselect) {
            if (NSWindow* front = WINDOW__front_visible_ns_window__Not_TOOLBAR())
                WINDOW__SelectWindow(front, front->windowRef_());
            Dim_Hilite_EVERYTHING();
            Reset_Speed_Control_to_remembered_value_for_FRONT_TIMELINE();
        }
        KQIntroWindow::showAutomaticallyIfNecessary();
    };
    for (const Undo_Kinds& owned : {timeline::timelineEditUndoKinds(), timeline::labelUndoKinds(), labelsMasterListUndoKinds(),
                                    CODE_INPUT__Coding_Undo_Kinds(), CODE_INPUT__Edit_Undo_Kinds(), movieSegmentUndoKinds(),
                                    instanceEditMovieUndoKinds(), organiserUndoKinds(), LIST_ORGANISER__Undo_Kinds()})
        core.undoKinds.insert(owned.begin(), owned.end());
}
