#include "track_editing_commands.h"

#include "core/text/string_conversions.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "movie/track_editing.h"
#include "movie/track_offsets.h"
#include "movie/track_queries.h"
#include "movie_resizing.h"
#include "movie_window_sizes.h"
#include "moviewindow/source/source_movie_storing.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/simple_input_panel.h"
#include "ui/translation.h"
#include "ui/windows/window_registry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kNormalVolume = 100;
constexpr double kLargestMultiply = 1000;

struct FrontMovie {
    WindowRef window = nullptr;
    Movie movie = nullptr;
    bool playing = false;
};

// The front movie window with its movie, all movies stopped; playing tells whether it played.
FrontMovie stoppedFrontMovie()
{
    FrontMovie front;
    Get_Front_Movie_Window_and_Movie(front.window, front.movie);
    if (front.movie) {
        front.playing = GetMovieRate(front.movie) != 0;
        MOVIE__Stop_All_Movies();
    }
    return front;
}

void finish(const FrontMovie& front)
{
    UpdateMovie(front.movie);
    if (front.playing)
        StartMovie(front.movie);
}

// The translated text with the window's title for "**1**", with the buttons of the kind.
SInt32 askWithTitle(SInt32 kind, CFStringRef english, WindowRef window)
{
    NSWindow* host = NSWindow::fromWindowRef(window);
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, host ? host->title() : CFSTR(""));
    return Msg_cf(kind, static_cast<CFStringRef>(KQTranslate(english, nullptr)));
}

}  // namespace

SInt32 Nudge_sound_track_right_left(SInt32 direction)
{
    const FrontMovie front = stoppedFrontMovie();
    if (!front.movie)
        return 0;
    const TimeValue step = TRACK__Nudge_Step(front.movie, 1);
    TRACK__Nudge_Sound(front.movie, direction == 1 ? step : -step);
    MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(front.window, false);
    finish(front);
    return 0;
}

SInt32 Stretch_Movie_Sound(double factor)
{
    const FrontMovie front = stoppedFrontMovie();
    if (!front.movie)
        return 0;
    switch (TRACK__Stretch_Sound_Step(front.movie, factor, 1.0)) {
    case SoundStretch::manyVideoTracks:
        Msg_cf2(CFSTR("This procedure is limited to movie with 1 video track."));
        return 0;
    case SoundStretch::manySoundTracks:
        Msg_cf2(CFSTR("This procedure is limited to movie with 1 audio track."));
        return 0;
    case SoundStretch::noSoundTrack:
        return 0;
    case SoundStretch::stretched:
        break;
    }
    MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(front.window, false, true);
    finish(front);
    return 0;
}

SInt32 Do_Menu__Remove_tracks_except_video_and_audio()
{
    WindowRef window = nullptr;
    Movie movie = nullptr;
    Get_Front_Movie_Window_and_Movie(window, movie);
    if (!movie)
        return 0;
    TRACK__Remove_tracks_except_video_and_audio(movie);
    MOVIE_RESIZE__to_Natural_Bounds(window);
    if (GetCurrentKeyModifiers() & optionKey)
        MOVIE_RESIZE__front_Movie_to_NATIVE_Source_Dimensions();
    UpdateMovie(movie);
    return 0;
}

SInt32 DoMenu_Equalize_Track_Times()
{
    WindowRef window = nullptr;
    Movie movie = nullptr;
    Get_Front_Movie_Window_and_Movie(window, movie);
    if (!movie)
        return 0;
    if (const SInt32 videos = TRACK__get_Number_of_Video_Tracks_in_Movie(movie); videos != 1) {
        if (videos == 0) {
            Msg_cf2(CFSTR("There are no video tracks in this movie."));
        } else {
            const CFRef<CFStringRef> count = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(videos)));
            Set_Message_Insert(g_Msg_REPLACE_1_cfMut, count.get());
            Msg_cf(static_cast<CFStringRef>(KQTranslate(
                CFSTR("There are **1** video tracks in this movie.  Only movies with one video track can be equalized."), nullptr)));
        }
        return 0;
    }
    Equalise_all_movie_track_durations(movie);
    UpdateMovie(movie);
    if (windowType_F(window) != SOURCE_MOVIE_WINDOW) {
        askWithTitle(0, CFSTR("The tracks for movie '**1**' have been temporarily equalized while this movie is open."), window);
        return 0;
    }
    if (askWithTitle(kMsgKindYesNo,
                     CFSTR("The tracks for movie '**1**' have been temporarily equalized.  Do you wish to make these changes permanent?"),
                     window)
        != 1)
        return 0;
    if (MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(window, false) == 0)
        askWithTitle(0, CFSTR("Movie track times have been permanently modified for '**1**'."), window);
    return 0;
}

AudioMultiplyAnswer MOVIE_AUDIO__Read_Multiply_Answer(const std::string& text, double& setting)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value) || value <= 0)
        return AudioMultiplyAnswer::notANumber;
    if (value > kLargestMultiply)
        return AudioMultiplyAnswer::tooLarge;
    setting = value;
    return value < kNormalVolume ? AudioMultiplyAnswer::takenBelowNormal : AudioMultiplyAnswer::taken;
}

double g_PREFERENCE_audio_multiply = 100.0;

SInt32 Boost_all_Movie_Audio_Tracks_if_Necessary(double percentage)
{
    for (NSWindow* window : NSWindow::windows()) {
        const SInt32 type = windowType_BASE(window->windowRef_());
        if (type == MOVIE_DISPLAY_WINDOW || type == SOURCE_MOVIE_WINDOW || type == INSTANCE_EDIT_POPUP_MOVIE_WINDOW)
            if (const Movie movie = MOVIE__Movies_of_Window(window->windowRef_()).movie)
                Boost_Movie_Audio_Tracks(movie, percentage);
    }
    return 0;
}

SInt32 Do_Menu_Boost_audio(double& setting)
{
    char current[32];
    std::snprintf(current, sizeof current, "%.2f", setting);
    std::string offered = current;
    for (;;) {
        Str255 value{};
        Copy_CFString_to_pStr(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(offered)).get(), value);
        if (Get_Simple_Dialog_Input(PSTR("Multiply audio"), 0, value, PSTR(""), 0, Point{}) != kSimpleInputOK)
            break;
        const std::string answer(reinterpret_cast<const char*>(value + 1), value[0]);
        offered = answer;   // a refused answer is offered again
        const AudioMultiplyAnswer read = MOVIE_AUDIO__Read_Multiply_Answer(answer, setting);
        if (read == AudioMultiplyAnswer::tooLarge) {
            Msg_cf(static_cast<CFStringRef>(KQTranslate(CFSTR("The maximum value can be 1000."), nullptr)));
            continue;
        }
        if (read == AudioMultiplyAnswer::notANumber)
            continue;
        if (read == AudioMultiplyAnswer::takenBelowNormal)
            Msg_cf2(CFSTR("This value will reduce the volume below normal."));
        break;
    }
    Boost_all_Movie_Audio_Tracks_if_Necessary(setting);
    return 0;
}
