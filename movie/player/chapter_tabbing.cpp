#include "movie/player/chapter_tabbing.h"

#include "core/console.h"
#include "movie/playing.h"
#include "movie/movie_display_state.h"
#include "movie/movie_control.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie_chapters.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kMostChapters = 10000;
constexpr double kTenthSecond = 0.1;
constexpr double kLeastInterestingStep = 0.01;
constexpr double kShiftTabWithoutChaptersSeconds = 10.0;
constexpr int kMostFramesSearched = 10;

std::vector<SInt64> chapterStarts(Movie movie)
{
    std::vector<SInt64> starts;
    for (const MovieChapter& chapter : GetMovieChapters(movie)) {
        if (starts.size() == kMostChapters)
            break;
        starts.push_back(chapter.start);
    }
    return starts;
}

// The next visual sample start from start in direction; start when the answer lies on the wrong
// side of it (or there is none).
TimeValue nextFrameStart(Movie movie, TimeValue start, SInt32 direction)
{
    const OSType video = VideoMediaType;
    TimeValue next = -1;
    GetMovieNextInterestingTime(movie, nextTimeMediaSample | nextTimeEdgeOK | nextTimeIgnoreActiveSegment, 1, &video,
                                start, direction >= 0 ? fixed1 : -fixed1, &next, nullptr);
    if (direction >= 0 ? next < start : next > start)
        return start;
    return next;
}

TimeValue clampedStart(Movie movie, double units)
{
    return static_cast<TimeValue>(std::clamp<double>(units, 0, GetMovieDuration(movie)));
}

double searchedSeconds(Movie movie, double seconds, SInt32 direction, bool advance)
{
    const TimeScale scale = GetMovieTimeScale(movie);
    const double base = std::trunc(scale * seconds);
    const TimeValue start = clampedStart(movie, advance ? base + (direction >= 0 ? 1 : -1) : base);
    const double found = static_cast<double>(nextFrameStart(movie, start, direction)) / scale;
    if (!advance)
        return found;
    return direction > 0 ? std::max(found, seconds + kLeastInterestingStep)
                         : std::min(found, seconds - kLeastInterestingStep);
}

}  // namespace

SInt32 Does_Movie_Contain_Any_Active_Chapters(Movie movie)
{
    return movie && !GetMovieChapters(movie).empty() ? 1 : 0;
}

SInt64 Get_Next_Active_Chapter_Time(Movie movie, SInt64 time, SInt32 direction)
{
    if (!movie)
        return -1;
    const std::vector<SInt64> starts = chapterStarts(movie);
    if (direction == 1) {
        auto later = std::upper_bound(starts.begin(), starts.end(), time);
        return later == starts.end() ? -1 : *later;
    }
    if (direction == -1) {
        auto notBelow = std::lower_bound(starts.begin(), starts.end(), time);
        return notBelow == starts.begin() ? 0 : *std::prev(notBelow);
    }
    return 0;
}

SInt64 Chapter_Tab_Target(Movie movie, SInt64 now, bool backwards)
{
    if (backwards)
        now -= static_cast<SInt64>(kTenthSecond * GetMovieTimeScale(movie));
    const SInt64 threshold = std::max<SInt64>(now, 0) - (backwards ? 1 : 0);
    const std::vector<SInt64> starts = chapterStarts(movie);
    if (backwards) {
        auto above = std::upper_bound(starts.begin(), starts.end(), threshold);
        return above == starts.begin() ? 0 : *std::prev(above);
    }
    auto later = std::upper_bound(starts.begin(), starts.end(), threshold);
    return later == starts.end() ? GetMovieDuration(movie) : *later;
}

SInt32 Get_NextInterestingTime_in_seconds(Movie movie, double seconds, SInt32 direction, double* found)
{
    *found = movie ? searchedSeconds(movie, seconds, direction, true) : seconds;
    return movie ? 0 : -1;
}

SInt32 Get_NextInterestingTime_in_seconds_NO_advance(Movie movie, double seconds, SInt32 direction, double* found)
{
    KQpcn(CFSTR("Get_NextInterestingTime_in_seconds_NO_advance"));
    *found = movie ? searchedSeconds(movie, seconds, direction, false) : seconds;
    return movie ? 0 : -1;
}

SInt32 Get_Interesting_Times_before_and_after_this_time(Movie movie, double seconds, double* before, double* after)
{
    *before = seconds;
    *after = seconds;
    if (!movie)
        return -1;
    double current = searchedSeconds(movie, seconds, -1, true);
    for (int i = 0; i < kMostFramesSearched && current < seconds; ++i) {
        *before = current;
        current = searchedSeconds(movie, current, 1, true);
        *after = current;
        if (*after >= seconds)
            break;
    }
    return 0;
}

void Movie_Display_State::Tab_To_Next_Marker_Time_In_Movie_Display_Window(bool backwards)
{
    if (terminating || !q_Movie_MD)
        return;
    const bool wasPlaying = MOVIE__Is_Movie_Playing(qt_Movie_MD.get(), q_Movie_MD);
    MOVIE__Stop_All_Movies();
    if (!Does_Movie_Contain_Any_Active_Chapters(q_Movie_MD)) {
        tab_Target_Time = GetMovieDuration(q_Movie_MD);
        const NSInteger number = c_ns_Window_MD ? c_ns_Window_MD->windowNumber() : 0;
        NSTimer::scheduledTimerWithTimeInterval(kTenthSecond, false, [number, backwards](NSTimer*) {
            NSWindow* window = NSWindow::windowWithWindowNumber(number);
            Movie_Display_State* display = window ? Movie_Display_State_of_Window(window->windowRef_()) : nullptr;
            if (!display || display->terminating)
                return;
            MOVIE__Stop_All_Movies();
            const TimeScale scale = GetMovieTimeScale(display->q_Movie_MD);
            SetMovieTimeValue(display->q_Movie_MD,
                              backwards ? static_cast<TimeValue>(kShiftTabWithoutChaptersSeconds * scale)
                                        : GetMovieDuration(display->q_Movie_MD));
        });
        return;
    }
    const TimeValue duration = GetMovieDuration(q_Movie_MD);
    tab_Target_Time = Chapter_Tab_Target(q_Movie_MD, GetMovieTime(q_Movie_MD, nullptr), backwards);
    const bool mayRestart = duration - tab_Target_Time >= kTenthSecond * GetMovieTimeScale(q_Movie_MD);
    SetMovieTimeValue(q_Movie_MD, static_cast<TimeValue>(tab_Target_Time));
    drawCustomMovieControllerWithChapterMarkersAndThumb();
    if (wasPlaying && mayRestart)
        MOVIE__start_QT(qt_Movie_MD.get());
}
