#include "presenting.h"

#include "core/input_state.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "diagnostics/activity_log.h"
#include "made_movie_texts.h"
#include "movie_cache.h"
#include "movie/movie_display_state.h"
#include "movie/remembered_windows.h"
#include "movie/text_tracks.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/media/qtmovie.h"
#include "platform/media/reference_movie.h"
#include "platform/toolbox/events.h"
#include "ui/windows/best_screen.h"
#include "ui/preferences/preference_store.h"

namespace {

constexpr OSType kInsertedClipsKey = 0x555F494E;   // 'U_IN'
constexpr OSType kSpacingKey = 0x53504143;         // 'SPAC'
constexpr SInt32 kMostHalvings = 9;
constexpr double kFadeSteps[] = {0.1, 0.5, 1.0};
constexpr double kFadeDelay = 0.01;
constexpr double kFadeStepInterval = 0.01;
constexpr double kTidyDelay = 0.05;

void logStep(CFStringRef line)
{
    KQLogActivity::KQLogToFile(line);
}

// The i-th sound track of non-zero duration (from 0) takes entry i of the list's states.
void enableSoundTracks(const PREP_ITEM__Super_Class__& list, Movie movie)
{
    const SInt32 count = Count_Number_of_Tracks_of_type_in_Movie(movie, SoundMediaType, 1);
    for (SInt32 i = 0; i < count && i < static_cast<SInt32>(list.c_number_of_sound_tracks) &&
                       i < static_cast<SInt32>(list.c_sound_track_enabled.size());
         ++i)
        SetTrackEnabled(Get_Nth_Track_of_Type(movie, SoundMediaType, i + 1, 1), list.c_sound_track_enabled[i] != 0);
}

void copySpacing(Movie from, Movie to)
{
    CFStringRef spacing = nullptr;
    if (USER_DATA_TEXT__Get_Movie_Text_cf(from, kSpacingKey, &spacing) == 0 && spacing) {
        USER_DATA_TEXT__Set_Movie_Text(to, kSpacingKey, spacing);
        CFRelease(spacing);
    }
}

// The box covers the picture and the text band below it, so that neither is squeezed; the chapter
// track, left out of the measure, is enabled again.
void applyBoxWithText(const MadeMovie& made)
{
    const Rect box = PREP_ITEM__Get___MOVIE_BOX___for_new_Movie_with_TEXT_tracks_given_original_source_movie(
        nullptr, nullptr, made.firstSource, made.made, nullptr);
    if (box.right > box.left && box.bottom > box.top)
        SetMovieBox(made.made, &box);
    if (const Track chapters = Find_TEXT_Track_with_LAYER(made.made, kTextLayerChapter))
        SetTrackEnabled(chapters, true);
}

// False when no screen suits the window.
bool fitToBestScreen(NSWindow* window, Movie movie)
{
    SInt32 screen = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(window);
    if (screen < 0)
        return false;
    const NSRect area = q_SCREEN__Get_Available_Screen_NSRect(screen);
    Rect box{};
    GetMovieBox(movie, &box);
    if (PREP_ITEM__Fit_Movie_Box_to_Area(box, area.size.width, area.size.height) > 0)
        SetMovieBox(movie, &box);
    return true;
}

// After the fade-in: the older window of the same clips goes (unless Shift is held) and the movie
// starts unless told not to. The window count was kept to the preference before the window was made.
void tidyAndStart(WindowRef windowRef)
{
    if (!Shift_Key_Real_Time())
        MOVIE_DISPLAY___Dispose_BOTTOM_Movie_Display_window_with_the_same_Movie_PROFILE(windowRef);
    Movie_Display_State* display = Movie_Display_State_of_Window(windowRef);
    if (display && display->qt_Movie_MD && !display->dont_Auto_Play)
        display->qt_Movie_MD->play();
}

void fadeIn(NSWindow* window, bool autoPlay, size_t step = 0)
{
    const NSInteger number = window->windowNumber();
    NSTimer::scheduledTimerWithTimeInterval(step == 0 ? kFadeDelay : kFadeStepInterval, false,
                                            [number, autoPlay, step](NSTimer*) {
        NSWindow* host = NSWindow::windowWithWindowNumber(number);
        if (!host)
            return;
        KQ_Set_alphas_for_movie(host, kFadeSteps[step]);
        if (step + 1 < std::size(kFadeSteps)) {
            fadeIn(host, autoPlay, step + 1);
            return;
        }
        if (autoPlay)
            NSTimer::scheduledTimerWithTimeInterval(kTidyDelay, false, [number](NSTimer*) {
                if (NSWindow* live = NSWindow::windowWithWindowNumber(number))
                    tidyAndStart(live->windowRef_());
            });
    });
}

}  // namespace

SInt32 PREP_ITEM__Fit_Movie_Box_to_Area(Rect& box, double areaWidth, double areaHeight)
{
    SInt32 halvings = 0;
    while (halvings < kMostHalvings) {
        const SInt32 width = box.right - box.left;
        const SInt32 height = box.bottom - box.top;
        if (!((width > 200 && width > areaWidth) || (height > 100 && height > areaHeight)))
            break;
        box.right = static_cast<SInt16>(box.left + width / 2);
        box.bottom = static_cast<SInt16>(box.top + height / 2);
        ++halvings;
    }
    return halvings;
}

void KQ_Set_alphas_for_movie(NSWindow* window, double alpha)
{
    if (!window)
        return;
    window->setAlphaValue(alpha);
    for (NSWindow* child : window->childWindows())
        child->setAlphaValue(alpha);
}

SInt32 PREP_ITEM__Present_Made_Movie(MadeMovie& made, double& buildEnd)
{
    PREP_ITEM__Super_Class__& list = made.list;
    logStep(CFSTR("MO00016 set movie text info for movie proportions"));
    double width = 0, height = 0;
    if (USER_DATA_TEXT__Get_Movie_Proportions_Info(made.firstSource, &width, &height) == 0 && width > 0 && height > 0)
        USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(nullptr, made.made, width, height);
    copySpacing(made.firstSource, made.made);
    made.insertedClips += "</SOURCE_INSTANCE_ID_and_insert_times>";
    const auto inserted = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(made.insertedClips));
    USER_DATA_TEXT__Set_Movie_Text(made.made, kInsertedClipsKey, inserted.get());

    logStep(CFSTR("MO00017 resize movie"));
    KQSetTextBoxSizeInMovieToMaxiumNumberOfLines(made.made);
    CFStringRef title = nullptr;
    list.PREP_ITEM__Get_Window_Name_given_movie_preparation_info(&title);
    const auto ownedTitle = CFRef<CFStringRef>::adopt(title);
    WINDOW__Set_Window_Title(made.window, made.windowRef, ownedTitle.get());
    applyBoxWithText(made);
    Adjust_Movie_Box_to_remembered_Height(made.made);
    Move_Window_to_remembered_Position(made.windowRef);
    const bool onScreen = fitToBestScreen(made.window, made.made);
    std::ignore = platform::media::WriteReferenceMovie(made.made, made.file);

    Movie_Display_State* display = Movie_Display_State_of_Window(made.windowRef);
    const auto qtMovie = CFRef<QTMovie*>::adopt(new QTMovie(made.made, made.file));
    list.PREP_ITEM__Attach_Chapter_Drawings(qtMovie.get());
    if (!display || display->QTMOVIE__Attach_Movie_to_Window(qtMovie.get(), made.made, 1, 1, nullptr) != 0) {
        buildEnd = GetCurrentEventTime();
        return -1;
    }
    if (onScreen) {
        WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(made.window, made.windowRef);
        PREFERENCE__save_Position_of_last_Window_TYPE(made.window, made.windowRef);
    }

    logStep(CFSTR("MO00018 clear overlay checks"));
    if (!made.dontShow)
        WINDOW__ShowWindow(made.window, made.windowRef);
    enableSoundTracks(list, made.made);
    logStep(CFSTR("MO00019 activate movie"));
    SetMovieActive(made.made, true);
    display->drawCustomMovieControllerWithChapterMarkersAndThumb();

    logStep(CFSTR("MO00020 finishing up"));
    if (!made.dontShow)
        made.window->makeKeyAndOrderFront();
    if (Find_TEXT_Track_with_LAYER(made.made, kTextLayerPlaybackRate))
        display->Timer_custom_playback_rate_start();
    logStep(CFSTR("MO00040 kick movie"));
    qtMovie->gotoEnd();
    qtMovie->gotoBeginning();
    const bool autoPlay = Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("auto_play_movies_created"));
    buildEnd = GetCurrentEventTime();

    logStep(CFSTR("MO00060 set alphas"));
    display->dont_Auto_Play = list.c_dont_start_playing != 0;
    fadeIn(made.window, autoPlay);
    logStep(CFSTR("MO00070 -end- create movie from parts"));
    return 0;
}
