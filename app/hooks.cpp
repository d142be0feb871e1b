#include "app/hooks.h"

#include "analysis/hooks.h"
#include "analysis/matrix/matrix_web.h"
#include "spreadsheet/printing.h"
#include "spreadsheet/package_saving.h"
#include "app/application_event_handlers.h"
#include "app/delegate_actions.h"
#include "app/menus/document_commands.h"
#include "importers/synergy_import_window.h"
#include "app/drawing_hooks.h"
#include "app/drawing_tool_use_log.h"
#include "app/event_pumping.h"
#include "app/preferences/flag_hotkey_recorder.h"
#include "app/event_sending.h"
#include "app/mouse_handling.h"
#include "app/preferences/preference_flags.h"
#include "app/quitting.h"
#include "app/preferences/movies_hotkey_pane.h"
#include "app/remote_communication.h"
#include "app/preferences/remote_panes.h"
#include "app/script_runs.h"
#include "app/capture_events.h"
#include "app/coding_mode_and_tab_keys.h"
#include "app/program_switch.h"
#include "app/preferences/standard_preferences_file.h"
#include "app/start_window.h"
#include "app/window_focus_events.h"
#include "capture/capture_timeline.h"
#include "capture/ip/ip_session_manager.h"
#include "capture/older/grabber_window.h"
#include "capture/older/oldest_capture_window.h"
#include "capture/older/oldest_grabber.h"
#include "capture/older/recorder_entry_hooks.h"
#include "capture/older/recorder_wx.h"
#include "capture/recorder_entry.h"
#include "capture/recorder_window_controller.h"
#include "model/capture/legacy_capture_state.h"
#include "model/capture/recorder_state.h"
#include "app/preferences/hotkey_recording.h"
#include "codewindow/code_area_control.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/legacy/code_input_keys.h"
#include "diagnostics/analytics_reporter.h"
#include "platform/appkit/event.h"
#include "platform/appkit/views/window.h"
#include "codewindow/legacy/code_input_ribbon.h"
#include "core/hooks.h"
#include "core/time.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "documents/file_dialog_area.h"
#include "documents/movie_save_as.h"
#include "documents/package_timelines_window.h"
#include "moviemaking/export/export_list_window.h"
#include "moviemaking/export/export_queue.h"
#include "moviemaking/making/conversion_progress.h"
#include "movie/movie_saving.h"
#include "movie/movie_control.h"
#include "moviewindow/keyboard_control.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/registration.h"
#include "objects/fenwy_window_export.h"
#include "objects/presentation_export.h"
#include "platform/appkit/services/notification_center.h"
#include "settings/hooks.h"
#include "settings/remotes/keypad_link.h"
#include "timeline/documents/auto_save.h"
#include "timeline/documents/hooks.h"
#include "timeline/documents/stacked_share.h"
#include "timeline/documents/window_closing.h"
#include "timeline/window/hooks.h"
#include "timeline/window/window_miniaturising.h"
#include "ui/command_targets.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/windows/front_window_closing.h"
#include "ui/hooks.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

namespace {

// The work of the application when ui selects a window or closes the front window.
void observeWindowChanges()
{
    static bool observed = false;
    if (observed)
        return;
    observed = true;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    centre->addObserver(KQWindowSelectedManuallyNotification, nullptr,
                        [](const NSNotification&) { Handle_Event_Click_between_Windows(); });
    centre->addObserver(KQFrontWindowClosedNotification, nullptr,
                        [](const NSNotification&) { KQIntroWindow::showAutomaticallyIfNecessary(); });
}

// Analytics lines say whether a capture runs and what the remote's tag key is assigned to.
void registerAnalyticsLookups()
{
    KQAnalyticsReporter::setCaptureRunningLookup([] { return RECORDER__timeline_is_capturing(nullptr); });
    KQAnalyticsReporter::setCodeButtonHotkeyLookup([](const NSEvent* event) {
        for (NSWindow* window : NSWindow::orderedWindows()) {
            CodeWindowController_XB* controller = KQCodeWindow2ControllerForWindow(window);
            if (controller && controller->p_codeArea() && controller->p_codeArea()->f_cellForHotkeyEvent(event))
                return true;
        }
        return false;
    });
    KQAnalyticsReporter::setPreferenceKeyHolderLookup([](const NSEvent* event) {
        CFStringRef description = nullptr;
        const bool available = Quillmatch_Hotkeys::shared()->isKeyCodeAvailable_modifiers_existingDescription(
            event->keyCode(), CODE_INPUT__Classic_Modifiers(event->modifierFlags()), &description);
        const auto holder = CFRef<CFStringRef>::adopt(description);
        return available || !holder ? std::string() : CFStringToUTF8(holder.get());
    });
}

}  // namespace

void registerHooks()
{
    registerUiHooks();
    registerSettingsHooks();
    registerTimelineHooks();
    registerTimelineDocumentHooks();
    // While a grabber recording runs, the timeline it records into stays open: its close box and
    // the close command are ignored.
    WINDOW__Set_Type_Closer(TIMELINE_WINDOW, [](WindowRef window) -> SInt32 {
        if (g_CAPTURING && !CAPTURE__Close_Window_if_Allowed_during_capture(window))
            return 0;
        return TIMELINE__Close_Window_with_Save_Check(window);
    });
    // Nor does the older code window close while a grabber recording runs.
    WINDOW__Set_Type_Closer(CODE_INPUT_WINDOW, [](WindowRef window) -> SInt32 {
        return g_CAPTURING && !CAPTURE__Close_Window_if_Allowed_during_capture(window) ? 0 : -1;
    });
    registerMovieHooks();
    EVENT_HANDLER__Register_Capture_Update(Do_Windows_Update_during_CAPTURING);
    FILE_DIALOG__Register_Disk_Space_Drawing(Draw_default_Location_disk_space_in_Nav_Services_Custom_Rect);
    FILE_DIALOG__Register_Event_Keeper([](UInt16 what, UInt32 when, Point where, UInt16 modifiers) {
        g_TheEvent = EventRecord{what, 0, when, where, modifiers};
    });
    KEYBOARD_CONTROL__Tab_Timeline() = KQGetNewWindowForKeyStrokeIfTabbingAndFullScreemMovie;
    setMovieDisplaySaveAs(Save_As_MOVIE_Dialog__v3__1107);
    registerAnalysisHooks();
    registerFenwyWindowExports();
    registerDrawingHooks();
    registerDrawingToolUseLog();
    registerCodeWindowKeys();
    CODE_INPUT__Capture_Button_Action() = [] { CAPTURE_HD__Handle_Click_in_capture_button_for_CODE_INPUT_Window__906(); };
    GRABBER__Register_Window_Kind();
    registerOlderRecorderEntry();
    registerIPRecorderEntry();
    OLDEST_CAPTURE__Register_Window_Kind();
    GRABBER__Video_Standard() = {[] { return g_PREFERENCE_options_default_VIDEO_FORMAT; }, [](SInt32 standard) {
                                     g_PREFERENCE_options_default_VIDEO_FORMAT = standard;
                                     Save_Standard_Preferences_File();
                                 }};
    registerScriptRuns();
    registerRemotePreferencePanes();
    registerRemoteCommunication();
    registerMoviesHotkeyPane();
    registerFlagHotkeyRecorder();

    CoreHooks& core = coreHooks();
    core.Handle_Pending_Events = [] { return Handle_Pending_Events(); };
    core.Idle_ = [] { Idle_(); };
    core.Handle_Event__Get_and_Send_EVENT = [](double seconds) { return Handle_Event__Get_and_Send_EVENT(seconds); };
    core.Handle_Event_during_capturing = Handle_Event_during_capturing;
    core.Get_PageFormat_for_Printing = Get_PageFormat_for_Printing;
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

    // A timeline window brought back from minimising keeps its movie window hidden while a capture
    // records into it.
    TIMELINE__Capture_Records_Into_Test() = [](const Time_Line__* timeline) {
        return RECORDER__timeline_is_capturing(timeline);
    };
    // A stacked share's poll yields while the user moves the mouse over a timeline, right-clicks
    // or scrolls.
    TIMELINE_SHARE_STACKED__User_Busy_Test() = [] {
        const double now = Secs();
        NSWindow* moved = NSWindow::windowWithWindowNumber(EVENT__g_last_NSWindow_mouse_moved);
        return (now - EVENT__g_last_time_mouse_moved < 0.5 && moved && windowType_FB(moved) == TIMELINE_WINDOW) ||
               now - EVENT__g_last_time_RIGHT_mouse_down < 1 || now - EVENT__g_last_time_mouse_scrolled < 2;
    };

    SPREADSHEET__Start_Auto_Save_Timer(
        [] { return std::max(EVENT__g_last_time_ANY_mouse_event, EVENT__g_last_time_key_down_or_up); });
    observeWindowChanges();
    EVENT__Observe_Moved_Windows();
    EVENT_HANDLER__Observe_Focus_Events();
    EVENT_HANDLER_INSTALL__Application_Handlers__912();

    KQTerminationSteps& quit = KQTermination_Steps();
    quit.reviewUnsavedDocuments = KQReviewUnsavedDocuments;
    quit.stopAllMovies = [] { MOVIE__Stop_All_Movies(); };
    quit.closeDocumentWindows = [] { NSApp_terminate___Save_Handle_Files_At_Quit_Message(); };
    quit.saveDocumentsWithoutAsking = [] {
        Auto_Save_Every_Changed_Timeline();
        SPREADSHEET__Auto_Save_Every_Sheet();
    };
    quit.emptyTemporaryFolders = [] {
        Delete_All__files_in_TEMPORARY_application_Folder();
        Delete_All__files_in_iTunes_temporary_Folder();
    };
    quit.closeKeypadConnection = [] { PALISADE_XL__Close_connection(); };
    quit.terminateCompanionProcess = KQPresentationExportHandler::terminatePresentationProcess;

    clipwright_controller_WX::setCaptureLiveExport([](UInt32 exportId, const std::string& package, const std::string& target) {
        return KQRecorderWindowController::takeLiveExport(exportId, package, target) ||
               Recorder_WX::takeLiveExport(exportId, package, target);
    });
    clipwright_controller_WX::setCapturePartAdded([](const std::string& package, SInt32 part) {
        if (const auto reference = capturePackageReference(package))
            TIMELINE_SHARE__Write_timeline_share_info_into_package_during_capture(&*reference, part);
    });
    MATRIX__capture_calls().capturing_and_behind = RECORDER__capturing_and_behind;
    CAPTURE_HD__Set_Part_Update_Signal(CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part);
    CAPTURE_HD__Set_Capture_Time_Source(RECORDER__capture_time);
    CAPTURE__Set_Timeline_Recording_Time_Source(RECORDER__timeline_time);

    KQOpenTimelinesInPackage_StartWindowCalls() = {[] { KQIntroWindow::finishUpIntroWindow(false); },
                                                   [] { KQIntroWindow::showAutomaticallyIfNecessary(); }};

    KQSynergyImportWindowController::setPackageOpener([](const std::string& package, const std::string& xml) {
        KQApplicationDelegateActions::shared()->openGZPkg_importQuillmatchXML(package, xml);
    });

    // The export list window shows every export.
    KQExportListWindowController::showForExports();

    registerAnalyticsLookups();
}
