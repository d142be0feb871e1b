#include "moviewindow/movie_reference_store.h"

#include "moviewindow/source_movie_storing.h"
#include "moviewindow/source_movie_window.h"
#include "platform/cf/developer_log.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/window_timeline.h"
#include "ui/window_registry.h"

SInt32 MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(WindowRef window, long)
{
    Source_Movie_Class__* source = nullptr;
    if (!window || !Get_Window_Object_Ptr(window, &source))
        return 0;
    QTMovie* movie = source ? source->qt_movie.get() : nullptr;
    if (!movie || !timelineOfWindow(window, TimelineReach::partners))
        return 0;
    SInt32 result = 0;
    if (movie->canUpdateMovieFile()) {
        movie->setEditable(true);
        if (!movie->updateMovieFile()) {
            platform::developerLog(platform::LogLevel::Warning, "timeline", "Could not update movie.");
            result = -1;
        }
    }
    Auto_Save_Timelines_With_Movie();
    return result;
}
