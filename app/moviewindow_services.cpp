#include "app/moviewindow_services.h"

#include "app/coding_mode_and_tab_keys.h"
#include "documents/movie_save_as.h"
#include "moviewindow/services.h"
#include "timeline/documents/auto_save.h"

void registerMovieWindowServices()
{
    MovieWindowServices& movieWindow = movieWindowServices();
    movieWindow.tabTimeline = KQGetNewWindowForKeyStrokeIfTabbingAndFullScreemMovie;
    movieWindow.autoSaveTimelines = [] { Do_Time_Line_Windows_Auto_Save(1); };
    movieWindow.saveMovieDisplayAs = Save_As_MOVIE_Dialog__v3__1107;
}
