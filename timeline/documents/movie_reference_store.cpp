#include "timeline/documents/movie_reference_store.h"

#include "moviewindow/source_movie_window.h"
#include "platform/cf/developer_log.h"
#include "platform/media/qtmovie.h"
#include "timeline/documents/auto_save.h"
#include "model/timeline/window_timeline.h"
#include "ui/preference_store.h"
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
    const CFStringRef pane = CFSTR("Timeline");
    const CFStringRef key = CFSTR("auto_save_timeline_data");
    const Boolean autoSave = Quillmatch_Preferences::bool_forPane_withKey(pane, key);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(pane, key, true);
    Do_Time_Line_Windows_Auto_Save(1);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(pane, key, autoSave);
    return result;
}
