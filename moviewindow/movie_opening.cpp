// Opening movie files into movie display windows.
#include "movie_opening.h"

#include "core/error_log.h"
#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "movie/front_movie_start.h"
#include "movie/movie_box.h"
#include "movie/qtmovie_files.h"
#include "movie/text_track_layers.h"
#include "movie/user_data_text.h"
#include "movie_display.h"
#include "platform/cf/url.h"
#include "ui/dialogs/messages.h"
#include "ui/port_accessors.h"

#include <cmath>

namespace {

constexpr OSType kOverlayTextKey = 0x4F565458;   // 'OVTX'

// A track to play, and pictures that decode.
bool isPlayable(Movie movie)
{
    const SInt32 tracks = MOVIE_DISPLAY___Get_Number_of_Valid_Track_of_Type(movie, VideoMediaType)
                          + MOVIE_DISPLAY___Get_Number_of_Valid_Track_of_Type(movie, MPEGMediaType)
                          + MOVIE_DISPLAY___Get_Number_of_Valid_Track_of_Type(movie, SoundMediaType);
    return tracks > 0 && MovieFirstPicturesDecode(movie);
}

// The last component of a POSIX path; null for none.
CFStringRef copyFileName(CFStringRef path)
{
    const CFRef<CFURLRef> url =
        CFRef<CFURLRef>::adopt(path ? CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false) : nullptr);
    return url ? CFURLCopyLastPathComponent(url.get()) : nullptr;
}

// A movie whose window would not fit on the largest screen (the picture with its ribbon, controller,
// menu bar and the window's place from the screen's corner) is shown at half its size, or less, in
// memory only.
void fitToScreen(Movie movie)
{
    constexpr SInt32 kWindowWidthParts = 40;
    constexpr SInt32 kWindowHeightParts = 110;
    const Rect screen = Get_Biggest_Screen_Rect();
    Rect box{};
    GetMovieBox_(movie, &box);
    Rect fitted = box;
    while (fitted.bottom - fitted.top >= 100
           && (fitted.right - fitted.left + kWindowWidthParts > screen.right - screen.left
               || fitted.bottom - fitted.top + kWindowHeightParts > screen.bottom - screen.top)) {
        fitted.right = static_cast<SInt16>(fitted.left + (fitted.right - fitted.left) / 2);
        fitted.bottom = static_cast<SInt16>(fitted.top + (fitted.bottom - fitted.top) / 2);
    }
    if (fitted.right != box.right || fitted.bottom != box.bottom)
        SetMovieBox_(movie, &fitted);
}

void tellNotAMovie(CFStringRef name)
{
    if (g_Msg_REPLACE_1_cfMut)
        CFRelease(g_Msg_REPLACE_1_cfMut);
    g_Msg_REPLACE_1_cfMut = CFStringCreateMutableCopy(nullptr, 0, name ? name : CFSTR(""));
    const CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(
        nullptr, 0,
        KQTranslate(CFSTR("“**1**” could not be opened as a movie. The file may be damaged, or its format cannot be played."),
                    CFSTR("message"))));
    Msg_cf(text.get());
}

}  // namespace

Movie Open_Movie_with_Window_Using_FSRef(const FSRef* movieFSRef, double activeStartSecs, double activeEndSecs,
                                         WindowRef* returnWindow, long, QTMovie** qtMovieOut)
{
    *returnWindow = nullptr;
    if (qtMovieOut)
        *qtMovieOut = nullptr;
    if (!movieFSRef || !FILE__Copy_FSRef_to_NSString(movieFSRef)) {
        Bug(CFSTR("Open_Movie_with_Window_Using_FSRef: the file does not exist"));
        return nullptr;
    }
    QTMovie* qtMovie = QTMOVIE__Open_Movie_from_Disk(movieFSRef, 1);
    if (!qtMovie || !isPlayable(qtMovie->quickTimeMovie()))
        return nullptr;
    Movie movie = qtMovie->quickTimeMovie();

    NSWindow* host = nullptr;
    WindowRef window = nullptr;
    if (MOVIE__Create_new_Movie_Display_Class_Window(host, window, 0) != 0)
        return nullptr;
    const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(copyFileName(FILE__Copy_FSRef_to_NSString(movieFSRef)));
    WINDOW__Set_Window_Title(host, window, name.get());
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display)
        return nullptr;
    FSRef_to_FFSpec(movieFSRef, &display->movie_FSSpec);
    display->strip_Height = 0;
    fitToScreen(movie);
    display->QTMOVIE__Attach_Movie_to_Window(qtMovie, movie, 0, 1, nullptr);
    double overlayTextOff = 0;
    if (USER_DATA_TEXT__Get_Movie_Double(movie, kOverlayTextKey, &overlayTextOff) == 0)
        display->overlay_Text_Off = static_cast<SInt32>(overlayTextOff);
    if (Find_TEXT_Track_with_LAYER(movie, kTextLayerPlaybackRate))
        display->Timer_custom_playback_rate_start();
    qtMovie->setEditable(true);
    if (activeStartSecs != 0 || activeEndSecs != 0) {
        const double scale = GetMovieTimeScale(movie);
        const auto start = static_cast<TimeValue>(std::trunc(scale * activeStartSecs));
        const auto length = static_cast<TimeValue>(std::trunc((activeEndSecs - activeStartSecs) * scale));
        SetMovieActiveSegment(movie, start, length);
        qtMovie->setCurrentTime(QTMakeTime(start, static_cast<long>(scale)));
    }
    SetMovieActive(movie, true);
    MOVIE__Set_Play_Hints__(movie);
    *returnWindow = window;
    if (qtMovieOut)
        *qtMovieOut = qtMovie;
    return movie;
}

Movie Open_Movie_with_Window_Using_FSRef(const FSRef* movieFSRef, double activeStartSecs, double activeEndSecs,
                                         WindowRef* returnWindow, long dontRepair)
{
    return Open_Movie_with_Window_Using_FSRef(movieFSRef, activeStartSecs, activeEndSecs, returnWindow, dontRepair,
                                              nullptr);
}

Movie Open_Movie_with_Window_Using_FSSpec(const FSSpec* movieFSSpec, double activeStartSecs, double activeEndSecs,
                                          WindowRef* returnWindow, long dontRepair)
{
    *returnWindow = nullptr;
    FSRef ref{};
    if (!movieFSSpec || FSSpec_to_FSRef(movieFSSpec, &ref) != 0)
        return nullptr;
    return Open_Movie_with_Window_Using_FSRef(&ref, activeStartSecs, activeEndSecs, returnWindow, dontRepair);
}

WindowRef openMovieFileInNewDisplayWindow(CFStringRef posixPath)
{
    FSRef ref{};
    WindowRef window = nullptr;
    if (FILE__Copy_NSString_to_FSRef(posixPath, &ref) != 0 || !Open_Movie_with_Window_Using_FSRef(&ref, 0, 0, &window, 0)) {
        const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(copyFileName(posixPath));
        tellNotAMovie(name.get());
    }
    return window;
}
