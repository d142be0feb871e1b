#include "app/hooks.h"

#include "analysis/hooks.h"
#include "app/application_events.h"
#include "app/event_pumping.h"
#include "app/quitting.h"
#include "app/preference_store.h"
#include "capture/hooks.h"
#include "core/hooks.h"
#include "drawing/hooks.h"
#include "movie/hooks.h"
#include "movie/movie_saving.h"
#include "timeline/hooks.h"
#include "ui/hooks.h"

void registerHooks()
{
    registerUiHooks();
    registerTimelineHooks();
    registerMovieHooks();
    registerAnalysisHooks();
    registerCaptureHooks();
    registerDrawingHooks();

    MovieHooks& movie = movieHooks();
    movie.preferenceBool = Quillmatch_Preferences::bool_forPane_withKey;
    movie.preferenceInteger = Quillmatch_Preferences::integer_forPane_withKey;

    CoreHooks& core = coreHooks();
    core.Create_QmEV_Event = Create_QmEV_Event;
    core.Handle_Pending_Events = [] { return Handle_Pending_Events(); };
    core.Handle_Event__Get_and_Send_EVENT = [](double seconds) { return Handle_Event__Get_and_Send_EVENT(seconds); };

    KQTermination_Steps().emptyTemporaryFolders = [] { Delete_All__files_in_TEMPORARY_application_Folder(); };
}
