// The custom playback-rate timer of movie display windows: a movie made from instances plays each
// stretch at the rate stored for it.
#include "movie_display.h"

#include "core/error_log.h"
#include "movie/instance_text_tracks.h"
#include "movie/movie_info.h"
#include "platform/appkit/services/timer.h"

namespace {

constexpr double kCustomPlaybackInterval = 0.2;
constexpr double kRateTolerance = 0.01;

}  // namespace

SInt32 Movie_Display_Cocoa_Class::Timer__SETUP_custom_playback(Movie_Display_Class__& display)
{
    stopPlaybackTimer();
    playback_timer = MOVIE_DISPLAY__Schedule_Repeating_Timer(display, kCustomPlaybackInterval, Timer_custom_playback_rate);
    return 0;
}

SInt32 Movie_Display_Cocoa_Class::Timer_custom_playback_rate(Movie_Display_Class__& display)
{
    Movie movie = display.q_Movie_MD;
    if (display.terminating || !movie)
        return 0;
    const double rate = Fix2X(GetMovieRate(movie));
    if (rate <= 0)
        return 0;
    double target = TEXT_TRACK__Get_Custom_Playback_Rate_at_time__1002(GetMovieTime_Seconds(movie), movie);
    if (target == 0)
        target = 1.0;
    if (target > 0 && (rate < target - kRateTolerance || rate > target + kRateTolerance))
        SetMovieRate(movie, X2Fix(target));
    return 0;
}

SInt32 Movie_Display_Class__::Timer_custom_playback_rate_start()
{
    if (terminating || !NSWindow::isLive(c_ns_Window_MD))
        return -1;
    if (!c_Cocoa_MD) {
        Bug(CFSTR("Movie display: no timer companion"));
        return -1;
    }
    return c_Cocoa_MD->Timer__SETUP_custom_playback(*this);
}
