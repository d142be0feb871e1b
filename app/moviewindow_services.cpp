#include "app/moviewindow_services.h"

#include "analysis/matrix/matrix_updates.h"
#include "app/coding_mode_and_tab_keys.h"
#include "codewindow/full_screen_coding.h"
#include "documents/movie_save_as.h"
#include "moviewindow/services.h"
#include "scripting/script_manager.h"
#include "timeline/documents/auto_save.h"
#include "ui/preferences/preference_store.h"

namespace {

void runScriptsAndRecount()
{
    if (!Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Scripts"), CFSTR("manuallyExecute")))
        script_controller_WX::sharedManager().execute_scripts();
    MATRIX__quickly_update_all_windows();
}

}  // namespace

void registerMovieWindowServices()
{
    MovieWindowServices& movieWindow = movieWindowServices();
    movieWindow.tabTimeline = KQGetNewWindowForKeyStrokeIfTabbingAndFullScreemMovie;
    movieWindow.autoSaveTimelines = [] { Do_Time_Line_Windows_Auto_Save(1); };
    movieWindow.saveMovieDisplayAs = Save_As_MOVIE_Dialog__v3__1107;
    movieWindow.endFullScreenCoding = [] { FULL_SCREEN_CODING__Stop(); };
    movieWindow.flagApplied = runScriptsAndRecount;
}
