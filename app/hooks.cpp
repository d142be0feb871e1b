#include "app/hooks.h"

#include "analysis/hooks.h"
#include "app/analysis_services.h"
#include "app/application_event_handlers.h"
#include "app/capture_services.h"
#include "app/codewindow_services.h"
#include "app/core_services.h"
#include "app/diagnostics_services.h"
#include "app/documents_services.h"
#include "app/drawing_services.h"
#include "app/event_sending.h"
#include "app/importer_services.h"
#include "app/menus/document_commands.h"
#include "app/model_services.h"
#include "app/mouse_handling.h"
#include "app/movie_services.h"
#include "app/moviemaking_services.h"
#include "app/moviewindow_services.h"
#include "app/preferences/flag_hotkey_recorder.h"
#include "app/quitting.h"
#include "app/remote_communication.h"
#include "app/spreadsheet_services.h"
#include "app/script_runs.h"
#include "app/settings_services.h"
#include "app/start_window.h"
#include "app/timeline_services.h"
#include "app/ui_services.h"
#include "app/window_focus_events.h"
#include "capture/older/grabber_window.h"
#include "capture/older/oldest_capture_window.h"
#include "capture/recorder_entry.h"
#include "codewindow/code_window_keys.h"
#include "core/cocoa_extensions.h"
#include "core/window_calls.h"
#include "movie/movie_control.h"
#include "movie/movie_saving.h"
#include "moviemaking/export/export_list_window.h"
#include "moviemaking/making/conversion_progress.h"
#include "moviewindow/registration.h"
#include "objects/presentation_export.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "settings/remotes/keypad_link.h"
#include "spreadsheet/package_saving.h"
#include "timeline/documents/auto_save.h"
#include "timeline/documents/window_closing.h"
#include "timeline/window/hooks.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/windows/front_window_closing.h"
#include "ui/windows/window_existence.h"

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
    // However a window with a title bar closes (its close box, the window manager, a command), the
    // start window comes back once no document window is left: asked once the window has gone.
    centre->addObserver(NSWindowWillCloseNotification, nullptr, [](const NSNotification& closing) {
        const auto* window = static_cast<const NSWindow*>(closing.object());
        if (NSWindow::isLive(window) && (window->styleMask() & NSWindowStyleMaskTitled))
            dispatch_async_main([] { KQIntroWindow::showAutomaticallyIfNecessary(); });
    });
}

// What quitting does in the subsystems.
void setQuitSteps()
{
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
        KQRemovePrivateTemporaryFolders();
    };
    quit.closeKeypadConnection = [] { PALISADE_XL__Close_connection(); };
    quit.terminateCompanionProcess = KQPresentationExportHandler::terminatePresentationProcess;
    quit.selectCaptureWindow = [] {
        if (NSWindow* capture = RECORDER__window())
            WINDOW__SelectWindow(capture, nullptr);
    };
}

}  // namespace

void registerHooks()
{
    // The services of the lower groups, low to high.
    registerCoreServices();
    registerUiServices();
    registerModelServices();
    registerMovieServices();
    registerDrawingServices();
    registerDiagnosticsServices();
    registerRemoteServices();
    registerMovieMakingServices();
    registerImporterServices();
    registerSpreadsheetServices();
    registerCodeWindowServices();
    registerAnalysisServices();
    registerMovieWindowServices();
    registerTimelineServices();
    registerCaptureServices();
    registerSettingsServices();
    registerDocumentsServices();

    // The subsystems' window kinds, observers and registries.
    Floating_Dialog_Register_Window_Kind();
    registerTimelineHooks();
    registerMovieHooks();
    registerAnalysisHooks();
    registerCodeWindowKeys();
    GRABBER__Register_Window_Kind();
    OLDEST_CAPTURE__Register_Window_Kind();
    registerScriptRuns();
    registerRemoteCommunication();
    registerFlagHotkeyRecorder();
    SPREADSHEET__Start_Auto_Save_Timer();
    observeWindowChanges();
    EVENT__Observe_Moved_Windows();
    EVENT_HANDLER__Observe_Focus_Events();
    EVENT_HANDLER_INSTALL__Application_Handlers__912();
    setQuitSteps();
    // The export list window shows every export.
    KQExportListWindowController::showForExports();
}
