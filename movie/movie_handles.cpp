// Movie handles, loading and time.
#include "movie/movie_handles.h"

#include "core/error_log.h"
#include "core/files/file_paths.h"
#include "core/main_thread.h"
#include "movie/movie_info.h"
#include "movie/movie_control.h"
#include "platform/cf/number.h"
#include "platform/media/movie_files.h"
#include "ui/windows/window_registry.h"

#include <cmath>
#include <limits>

namespace {

bool showsMovies(long type)
{
    return type == MOVIE_DISPLAY_WINDOW || type == SOURCE_MOVIE_WINDOW || type == INSTANCE_EDIT_POPUP_MOVIE_WINDOW;
}

CFTypeRef boolean(bool value)
{
    return value ? kCFBooleanTrue : kCFBooleanFalse;
}

}  // namespace

QTMovie* QTMOVIE__Open_Movie_from_Disk(CFStringRef path, bool loops, bool, bool deinterlace)
{
    CFRef<CFMutableDictionaryRef> attributes = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    if (path) {
        CFDictionarySetValue(attributes, QTMovieFileNameAttribute, path);
        CFDictionarySetValue(attributes, QTMovieLoopsAttribute, boolean(loops));
        CFDictionarySetValue(attributes, QTMovieOpenForPlaybackAttribute, kCFBooleanFalse);
        CFDictionarySetValue(attributes, QTMovieOpenAsyncOKAttribute, kCFBooleanFalse);
        CFDictionarySetValue(attributes, QTMovieIsActiveAttribute, kCFBooleanTrue);
        CFDictionarySetValue(attributes, QTMovieAskUnresolvedDataRefsAttribute, kCFBooleanTrue);
        CFDictionarySetValue(attributes, QTMovieFrameImageHighQuality, kCFBooleanTrue);
        CFDictionarySetValue(attributes, QTMovieFrameImageDeinterlaceFields, boolean(deinterlace));
    }
    OSErr error = noErr;
    QTMovie* movie = QTMovie::initWithAttributes_error(attributes, &error);
    if (error != noErr)
        Bug(CFSTR("QTMOVIE__Open_Movie_from_Disk - the file holds no movie"), error);
    if (movie)
        movie->setIdling(false);
    return movie;
}

QTMovie* QTMOVIE__New_Movie(bool unused)
{
    return QTMOVIE__Open_Movie_from_Disk(nullptr, false, unused, false);
}

SInt32 QTMOVIE__Wait_until_fully_loaded(QTMovie* movie)
{
    if (!movie)
        return -1;
    double state = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(movie->attributeForKey(QTMovieLoadStateAttribute)), kCFNumberDoubleType,
                     &state);
    return state >= static_cast<double>(QTMovieLoadStateComplete) ? 0 : -1;
}

void KQWaitForAMaximumOf10SecondsWhileTryingToLoadMovie(QTMovie* movie)
{
    if (movie)
        movie->setIdling(false);
}

Movie Open_Movie_from_Disk(const FSSpec* file, SInt16* fileRefNum, SInt16* resId)
{
    SInt16 number = 0, id = 0;
    if (fileRefNum)
        *fileRefNum = 0;
    if (resId)
        *resId = 0;
    FSRef ref{};
    if (!file || FSpMakeFSRef(file, &ref) != noErr || OpenMovieFile(file, &number, fsRdPerm) != noErr)
        return nullptr;
    Movie movie = nullptr;
    if (NewMovieFromFile(&movie, number, &id, nullptr, 0, nullptr) != noErr || !movie) {
        std::ignore = CloseMovieFile(number);
        return nullptr;
    }
    SetMovieActive(movie, false);
    if (CloseMovieFile(number) != noErr)
        return nullptr;
    if (fileRefNum)
        *fileRefNum = number;
    if (resId)
        *resId = id;
    return movie;
}

Movie Open_Movie_from_Disk(const FSSpec* file)
{
    return Open_Movie_from_Disk(file, nullptr, nullptr);
}

Movie Open_Movie_from_Disk(const FSRef* file)
{
    FSSpec spec{};
    if (!file || FSRef_to_FFSpec(file, &spec) != 0)
        return nullptr;
    return Open_Movie_from_Disk(&spec);
}

bool KQQTMovie_is_Movie_Valid_401(QTMovie* movie)
{
    return movie != nullptr;
}

void QTMOVIE__StepForward_and_BackWard_to_redraw_movie(NSView*, SInt32) {}

QTMovie* QTMOVIE__get_partner_from_class(Movie movie, NSView** movieView)
{
    if (movieView)
        *movieView = nullptr;
    if (!movie)
        return nullptr;
    for (NSWindow* window : NSWindow::windows()) {
        if (!showsMovies(windowType_F(window)))
            continue;
        const MovieWindowMovies shown = MOVIE__Movies_of_Window(window->windowRef_());
        if (shown.movie == movie)
            return shown.qtMovie;
    }
    return nullptr;
}

QTMovie* QTMOVIE__get_partner_from_class(Movie movie)
{
    return QTMOVIE__get_partner_from_class(movie, nullptr);
}

double KQMovieGetDuration(QTMovie* movie)
{
    return movie ? MOVIE__Get_seconds_from_QTTime(movie->duration()) : 0;
}

double KQQTMovieGetDurationSeconds(QTMovie* movie)
{
    return KQMovieGetDuration(movie);
}

double KQMovieGetCurrentTime(QTMovie* movie)
{
    return movie ? MOVIE__Get_seconds_from_QTTime(movie->currentTime()) : 0;
}

double KQQTMovieGetCurrentSeconds(QTMovie* movie)
{
    return KQMovieGetCurrentTime(movie);
}

double MOVIE__Get_Current_Time_Seconds(QTMovie* qtMovie, Movie movie)
{
    return qtMovie ? KQMovieGetCurrentTime(qtMovie) : MOVIE__Get_Current_Time_Seconds(movie);
}

double MOVIE__Get_Current_Time_Seconds(Movie movie)
{
    if (!movie)
        return 0;
    TimeRecord record;
    GetMovieTime(movie, &record);
    return record.scale > 0 ? static_cast<double>(record.value) / record.scale : 0;
}

double Get_Movie_time_seconds(Movie movie)
{
    return MOVIE__Get_Current_Time_Seconds(movie);
}

double GetMovie_current_time_In_seconds(Movie movie)
{
    return GetMovieTime_Seconds(movie);
}

double MOVIE__Set_Movie_Time(Movie movie, double seconds)
{
    return SetMovieTime_Seconds(movie, seconds);
}

void MOVIE__SetMovieTimeValue_Seconds(QTMovie* qtMovie, Movie movie, double seconds)
{
    if (qtMovie) {
        QTTime now = qtMovie->currentTime();
        now.timeValue = static_cast<long long>(std::trunc(now.timeScale * seconds + 0.5));
        qtMovie->setCurrentTime(now);
    } else if (movie) {
        const double value = std::trunc(GetMovieTimeScale(movie) * seconds + 0.5);
        SetMovieTimeValue(movie, static_cast<TimeValue>(
                                     std::clamp(value, 0.0, double(std::numeric_limits<TimeValue>::max()))));
    }
}

void NSLog_Movie_Error_Clear_Sticky_Value(OSErr code)
{
    if (GetMoviesStickyError() == code)
        ClearMoviesStickyError();
}

SInt32 NSLog_Movie_Error(CFStringRef)
{
    return 0;
}

void MoviesTask_(Movie movie, long)
{
    if (!movie)
        return;
    if (!core::isMainThread()) {
        Bug(CFSTR("windowType_F called from background thread"));   // the window list is the main thread's
        return;
    }
    MoviesTask(movie, 0);
    NSLog_Movie_Error(CFSTR("MT 3"));
}

void Movie_Tasks(long) {}

SInt32 MCIdle_(void* movieController)
{
    return movieController ? 0 : -1;
}

SInt32 MCIdle_(SInt32, void* movieController)
{
    return MCIdle_(movieController);
}

SInt32 LoadMovieIntoRam_forward(Movie, double, long)
{
    return 0;
}
