#include "app/hooks.h"

#include "analysis/hooks.h"
#include "analysis/spreadsheet/linked_cells.h"
#include "analysis/spreadsheet/package_saving.h"
#include "analysis/spreadsheet/spreadsheet_hooks.h"
#include "app/application_events.h"
#include "app/document_commands.h"
#include "app/event_pumping.h"
#include "app/mouse_handling.h"
#include "app/preference_store.h"
#include "app/preferences_folder.h"
#include "app/quitting.h"
#include "app/script_runs.h"
#include "app/start_window.h"
#include "capture/hooks.h"
#include "codewindow/code_window_keys.h"
#include "core/hooks.h"
#include "movie/export/export_list_window.h"
#include "movie/hooks.h"
#include "movie/movie_saving.h"
#include "movie/player/movie_control.h"
#include "movie/registration.h"
#include "platform/appkit/notification_center.h"
#include "timeline/hooks.h"
#include "timeline/window_closing.h"
#include "ui/front_window_closing.h"
#include "ui/hooks.h"
#include "ui/window_existence.h"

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

}  // namespace

void registerHooks()
{
    registerUiHooks();
    registerTimelineHooks();
    registerMovieHooks();
    registerAnalysisHooks();
    registerCaptureHooks();
    registerCodeWindowKeys();
    registerScriptRuns();

    MovieHooks& movie = movieHooks();
    movie.preferenceBool = Quillmatch_Preferences::bool_forPane_withKey;
    movie.preferenceInteger = Quillmatch_Preferences::integer_forPane_withKey;
    movie.preferenceDouble = Quillmatch_Preferences::double_forPane_withKey;
    movie.simpleSave = APPLICATION_PREFERENCES__Simple_Save__DEP;
    movie.simpleLoad = APPLICATION_PREFERENCES__Simple_LOAD__DEP;
    movie.followLinkedCells = SPREADSHEET__Handle_Update_Linked__Cells;

    CoreHooks& core = coreHooks();
    core.Create_QmEV_Event = Create_QmEV_Event;
    core.Handle_Pending_Events = [] { return Handle_Pending_Events(); };
    core.Handle_Event__Get_and_Send_EVENT = [](double seconds) { return Handle_Event__Get_and_Send_EVENT(seconds); };

    SpreadsheetHooks& sheets = spreadsheetHooks();
    sheets.flaggingArray = [] { return static_cast<CFArrayRef>(Quillmatch_Preferences::sharedQuillmatch_Preferences()->flagging_array()); };
    sheets.autoSave = [] { return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Spreadsheet"), CFSTR("auto_save_spreadsheet")); };
    sheets.numberOfBackups = [] {
        return static_cast<long>(Quillmatch_Preferences::integer_forPane_withKey(CFSTR("Spreadsheet"), CFSTR("number_of_spreadsheet_backups")));
    };
    SPREADSHEET__Start_Auto_Save_Timer();
    observeWindowChanges();

    KQTerminationSteps& quit = KQTermination_Steps();
    quit.reviewUnsavedDocuments = KQReviewUnsavedDocuments;
    quit.stopAllMovies = [] { MOVIE__Stop_All_Movies(); };
    quit.closeDocumentWindows = [] { NSApp_terminate___Save_Handle_Files_At_Quit_Message(); };
    quit.emptyTemporaryFolders = [] { Delete_All__files_in_TEMPORARY_application_Folder(); };

    // The export list window shows every export.
    KQExportListWindowController::showForExports();
}
