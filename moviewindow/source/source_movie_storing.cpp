#include "source_movie_storing.h"

#include "moviewindow/services.h"
#include "source_movie_window.h"
#include "platform/cf/developer_log.h"
#include "platform/media/file_timecode.h"
#include "platform/media/reference_movie.h"
#include "core/files/file_paths.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

void Auto_Save_Timelines_With_Movie()
{
    const CFStringRef kTimelinePane = CFSTR("Timeline");
    const CFStringRef kAutoSaveKey = CFSTR("auto_save_timeline_data");
    const Boolean previous = Quillmatch_Preferences::bool_forPane_withKey(kTimelinePane, kAutoSaveKey);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(kTimelinePane, kAutoSaveKey, true);
    movieWindowServices().autoSaveTimelines();
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(kTimelinePane, kAutoSaveKey, previous);
}

std::string Package_Local_Path(CFStringRef urlString)
{
    if (!urlString || CFStringGetLength(urlString) == 0)
        return {};
    NSString* path = FILE__copy_CFURLString_to_NSString(urlString);
    return path ? CFStringToUTF8(path) : std::string();
}

OSErr KQUpateMovieResource(const std::string& path, Movie movie, QTMovie* qtMovie, bool fallback)
{
    if (qtMovie) {
        qtMovie->setEditable(true);
        if (qtMovie->updateMovieFile())
            return noErr;
    }
    if (!movie)
        return -1;
    // A plain media file keeps its streams and can take only the movie's timecode.
    if (!platform::media::IsReferenceMovieFile(path))
        return platform::media::WriteMovieTimecodeIntoFile(movie, path) == noErr ? noErr : -1;
    return fallback ? platform::media::WriteReferenceMovie(movie, path) : -1;
}

SInt32 MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(WindowRef window, bool allowFallback,
                                                                             bool)
{
    if (!window || windowType_F(window) != SOURCE_MOVIE_WINDOW)
        return 0;
    auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(window, SOURCE_MOVIE_WINDOW));
    QTMovie* qtMovie = source ? source->qt_movie.get() : nullptr;
    Time_Line__* timeline = source && source->timeline_window ? timelineOfWindow(source->timeline_window) : nullptr;
    if (!qtMovie || !timeline || !timeline->linked_movie_path())
        return 0;
    const std::string path = Package_Local_Path(timeline->linked_movie_path().get());
    if (path.empty())
        return 0;
    const OSErr result = KQUpateMovieResource(path, qtMovie->quickTimeMovie(), qtMovie, allowFallback);
    if (result != noErr)
        platform::developerLog(platform::LogLevel::Note, "movie/source_movie_storing", "could not store %s: %d",
                               path.c_str(), result);
    Auto_Save_Timelines_With_Movie();
    return result;
}

SInt32 MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(WindowRef window, bool allowFallback)
{
    return MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(window, allowFallback, true);
}

SInt32 MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie(WindowRef window)
{
    return MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(window, false, true);
}
