// The play state of movies: current time, rate, active segment, looping, volume, track switches.
#include "platform/media/movie_model.h"
#include "platform/media/movie_player.h"

#include "platform/cf/clock.h"

#include <algorithm>
#include <climits>
#include <cmath>

using platform::media::MovieChange;

namespace {

// Movie units by which a time computed from clock seconds may fall short of a whole unit through
// rounding (a clock advanced by 0.04 s moves 23.9999... units at scale 600).
constexpr double kClockSlack = 1e-6;

double clockNow(const MovieRecord& movie)
{
    return movie.play.clock ? movie.play.clock() : platform::clock().uptimeSeconds();
}

// Where the time stands when it has moved from the anchor at the rate for the clock's seconds.
double unboundedTime(const MovieRecord& movie)
{
    const auto& play = movie.play;
    return static_cast<double>(play.anchorTime) + (clockNow(movie) - play.anchorClock) * play.rate * movie.timeScale;
}

void anchor(MovieRecord& movie, SInt64 time)
{
    movie.play.anchorTime = time;
    movie.play.anchorClock = clockNow(movie);
}

// A time past either end of [start, end) played in the direction of rate, brought back inside: it
// wraps (loop), bounces (palindrome, turning the rate round) or stops at the end it reached.
void settleOutside(MovieRecord& movie, double time, SInt64 start, SInt64 end)
{
    auto& play = movie.play;
    const double length = static_cast<double>(end - start);
    const bool loops = (play.playHints & hintsLoop) && length > 0;
    if (!loops) {
        SInt64 reached = play.rate > 0 ? end : start;
        play.rate = 0;
        anchor(movie, reached);
        platform::media::movieChanged(movie, MovieChange::end);
        platform::media::movieChanged(movie, MovieChange::rate);
        return;
    }
    double offset = std::fmod(play.rate > 0 ? time - static_cast<double>(end) : static_cast<double>(start) - time, length);
    if (play.playHints & hintsPalindrome) {
        play.rate = -play.rate;
        anchor(movie, play.rate < 0 ? end - std::llround(offset) : start + std::llround(offset));
        platform::media::movieChanged(movie, MovieChange::rate);
    } else {
        anchor(movie, play.rate > 0 ? start + std::llround(offset) : end - std::llround(offset));
    }
    platform::media::movieChanged(movie, MovieChange::time);
}

}  // namespace

namespace platform::media {

std::pair<SInt64, SInt64> activeRange(const MovieRecord& movie)
{
    const SInt64 duration = movieDuration(movie);
    if (movie.play.segmentStart < 0)
        return {0, duration};
    const SInt64 start = std::min(movie.play.segmentStart, duration);
    return {start, std::min(start + movie.play.segmentDuration, duration)};
}

SInt64 shownTime(MovieRecord& movie)
{
    const SInt64 time = currentTime(movie);
    const auto [start, end] = activeRange(movie);
    return time >= end && end > start ? end - 1 : time;
}

SInt64 currentTime(MovieRecord& movie)
{
    if (movie.play.rate == 0)
        return movie.play.anchorTime;
    const auto [start, end] = activeRange(movie);
    const double time = unboundedTime(movie) + (movie.play.rate > 0 ? kClockSlack : -kClockSlack);
    if ((movie.play.rate > 0 && time >= static_cast<double>(end)) || (movie.play.rate < 0 && time <= static_cast<double>(start)))
        settleOutside(movie, time, start, end);
    else
        return movie.play.rate > 0 ? static_cast<SInt64>(std::floor(time)) : static_cast<SInt64>(std::ceil(time));
    return movie.play.anchorTime;
}

void setMovieClock(MovieRecord& movie, std::function<double()> clock)
{
    const SInt64 time = currentTime(movie);
    movie.play.clock = std::move(clock);
    anchor(movie, time);
}

UInt64 addMovieObserver(MovieRecord& movie, MovieObserver observer)
{
    const UInt64 token = movie.nextObserver++;
    movie.observers.emplace(token, std::move(observer));
    return token;
}

void removeMovieObserver(MovieRecord& movie, UInt64 token)
{
    movie.observers.erase(token);
}

void movieChanged(MovieRecord& movie, MovieChange change)
{
    std::vector<UInt64> tokens;
    for (const auto& entry : movie.observers)
        tokens.push_back(entry.first);
    for (UInt64 token : tokens) {
        auto found = movie.observers.find(token);
        if (found != movie.observers.end()) {
            MovieObserver observer = found->second;   // the observer may remove itself
            observer(change);
        }
    }
}

}  // namespace platform::media

TimeValue GetMovieTime(Movie movie, TimeRecord* currentTime)
{
    const SInt64 time = movie ? platform::media::currentTime(*movie) : 0;
    if (currentTime)
        *currentTime = TimeRecord{time, movie ? movie->timeScale : 0};
    return platform::media::clampToTimeValue(time);
}

namespace {

void moveTo(Movie movie, SInt64 time)
{
    const auto [start, end] = platform::media::activeRange(*movie);
    anchor(*movie, std::clamp<SInt64>(time, start, end));
    platform::media::movieChanged(*movie, MovieChange::time);
}

void setRate(Movie movie, double rate)
{
    if (movie->play.rate == rate)
        return;
    if (rate != 0)
        platform::media::moviePlayer(movie);   // the picture and sound follow the movie from here
    anchor(*movie, platform::media::currentTime(*movie));
    movie->play.rate = rate;
    platform::media::movieChanged(*movie, MovieChange::rate);
}

}  // namespace

void SetMovieTimeValue(Movie movie, TimeValue value)
{
    if (movie)
        moveTo(movie, value);
}

void SetMovieTime(Movie movie, const TimeRecord* time)
{
    if (!movie || !time || time->scale <= 0)
        return;
    moveTo(movie, static_cast<SInt64>(std::llround(static_cast<double>(time->value) * movie->timeScale / time->scale)));
}

Fixed GetMovieRate(Movie movie)
{
    if (!movie)
        return 0;
    platform::media::currentTime(*movie);
    return X2Fix(movie->play.rate);
}

void SetMovieRate(Movie movie, Fixed rate)
{
    if (movie)
        setRate(movie, Fix2X(rate));
}

Fixed GetMoviePreferredRate(Movie movie)
{
    return movie ? X2Fix(movie->play.preferredRate) : 0;
}

void SetMoviePreferredRate(Movie movie, Fixed rate)
{
    if (movie)
        movie->play.preferredRate = Fix2X(rate);
}

void StartMovie(Movie movie)
{
    if (movie)
        setRate(movie, movie->play.preferredRate);
}

void StopMovie(Movie movie)
{
    if (movie)
        setRate(movie, 0);
}

void GoToBeginningOfMovie(Movie movie)
{
    if (movie)
        moveTo(movie, platform::media::activeRange(*movie).first);
}

void GoToEndOfMovie(Movie movie)
{
    if (movie)
        moveTo(movie, platform::media::activeRange(*movie).second);
}

void GetMovieActiveSegment(Movie movie, TimeValue* startTime, TimeValue* duration)
{
    const bool set = movie && movie->play.segmentStart >= 0;
    if (startTime)
        *startTime = set ? platform::media::clampToTimeValue(movie->play.segmentStart) : -1;
    if (duration)
        *duration = set ? platform::media::clampToTimeValue(movie->play.segmentDuration) : 0;
}

void SetMovieActiveSegment(Movie movie, TimeValue startTime, TimeValue duration)
{
    if (!movie)
        return;
    const SInt64 time = platform::media::currentTime(*movie);
    movie->play.segmentStart = startTime < 0 ? -1 : startTime;
    movie->play.segmentDuration = startTime < 0 ? 0 : std::max<TimeValue>(duration, 0);
    const auto [start, end] = platform::media::activeRange(*movie);
    anchor(*movie, std::clamp<SInt64>(time, start, end));
    if (movie->play.anchorTime != time)
        platform::media::movieChanged(*movie, MovieChange::time);
}

SInt16 GetMovieVolume(Movie movie)
{
    return movie ? movie->play.volume : 0;
}

void SetMovieVolume(Movie movie, SInt16 volume)
{
    if (!movie || movie->play.volume == volume)
        return;
    movie->play.volume = volume;
    platform::media::movieChanged(*movie, MovieChange::volume);
}

long GetMoviePlayHints(Movie movie)
{
    return movie ? movie->play.playHints : 0;
}

void SetMoviePlayHints(Movie movie, long flags, long flagsMask)
{
    if (movie)
        movie->play.playHints = (movie->play.playHints & ~flagsMask) | (flags & flagsMask);
}

Boolean GetMovieActive(Movie movie)
{
    return movie && movie->play.active;
}

void SetMovieActive(Movie movie, Boolean active)
{
    if (movie)
        movie->play.active = active != 0;
}

void MoviesTask(Movie movie, long)
{
    if (movie)
        platform::media::currentTime(*movie);
}

void UpdateMovie(Movie movie)
{
    if (movie)
        platform::media::movieChanged(*movie, platform::media::MovieChange::tracks);
}

Boolean GetTrackEnabled(Track track)
{
    return track && track->enabled;
}

void SetTrackEnabled(Track track, Boolean enabled)
{
    if (track)
        track->enabled = enabled != 0;
}

SInt16 GetTrackVolume(Track track)
{
    return track ? track->volume : 0;
}

void SetTrackVolume(Track track, SInt16 volume)
{
    if (track)
        track->volume = volume;
}

void GetTrackDimensions(Track track, Fixed* width, Fixed* height)
{
    const bool sized = track && track->width >= 0;
    if (width)
        *width = !track ? 0 : sized ? track->width : track->sourceWidth * fixed1;
    if (height)
        *height = !track ? 0 : sized ? track->height : track->sourceHeight * fixed1;
}

void SetTrackDimensions(Track track, Fixed width, Fixed height)
{
    if (!track)
        return;
    track->width = std::max<Fixed>(width, 0);
    track->height = std::max<Fixed>(height, 0);
}

void GetTrackMatrix(Track track, MatrixRecord* matrix)
{
    if (matrix)
        *matrix = track ? track->matrix : MatrixRecord{};
}

void SetTrackMatrix(Track track, const MatrixRecord* matrix)
{
    if (track)
        track->matrix = matrix ? *matrix : MatrixRecord{};
}

long GetTrackMediaPlayHints(Track track)
{
    return track ? track->mediaPlayHints : 0;
}

void SetTrackMediaPlayHints(Track track, long flags, long flagsMask)
{
    if (track)
        track->mediaPlayHints = (track->mediaPlayHints & ~flagsMask) | (flags & flagsMask);
}
