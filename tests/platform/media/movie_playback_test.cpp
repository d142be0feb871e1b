// The play state of a movie under a fake clock: time, rate, active segment, looping.
#include "platform/media/movie_model.h"

#include "support/environment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::media::MovieChange;

struct MovieDeleter {
    void operator()(Movie movie) const { DisposeMovie(movie); }
};

// A movie of one empty track lasting `duration` units at scale 600.
std::unique_ptr<MovieRecord, MovieDeleter> movieLasting(SInt64 duration)
{
    std::unique_ptr<MovieRecord, MovieDeleter> movie(NewMovie(0));
    auto track = std::make_unique<TrackRecord>();
    track->mediaType = VideoMediaType;
    platform::media::Edit edit;
    edit.duration = duration;
    track->edits.push_back(edit);
    movie->tracks.push_back(std::move(track));
    return movie;
}

TEST(MoviePlayback, TimeMovesWithTheClockAndStopsExactlyAtTheSegmentEnd)
{
    testsupport::ScopedFakeClock clock;
    auto movie = movieLasting(6000);
    std::vector<MovieChange> changes;
    platform::media::addMovieObserver(*movie, [&](MovieChange change) { changes.push_back(change); });

    SetMovieActiveSegment(movie.get(), 600, 1200);
    EXPECT_EQ(GetMovieTime(movie.get(), nullptr), 600) << "the time is clamped into the new segment";
    StartMovie(movie.get());
    clock.advance(0.5);
    EXPECT_EQ(GetMovieTime(movie.get(), nullptr), 900);
    clock.advance(10);
    EXPECT_EQ(GetMovieTime(movie.get(), nullptr), 1800);
    EXPECT_EQ(GetMovieRate(movie.get()), 0);
    EXPECT_EQ(changes, (std::vector<MovieChange>{MovieChange::time, MovieChange::rate, MovieChange::end, MovieChange::rate}));
}

TEST(MoviePlayback, RatesLoopsAndPalindromes)
{
    struct Case {
        const char* name;
        double rate;
        long hints;
        SInt64 start;
        double seconds;
        SInt64 time;       // expected
        double rateAfter;  // expected
    };
    const Case cases[] = {
        {"double speed", 2, 0, 0, 1, 1200, 2},
        {"backwards stops at the start", -1, 0, 1200, 3, 0, 0},
        {"loop wraps forwards", 1, hintsLoop, 5400, 2, 600, 1},
        {"loop wraps backwards", -1, hintsLoop, 300, 1, 5700, -1},
        {"palindrome turns round", 1, hintsLoop | hintsPalindrome, 5400, 2, 5400, -1},
        {"palindrome needs the loop", 1, hintsPalindrome, 5400, 2, 6000, 0},
    };
    for (const Case& c : cases) {
        testsupport::ScopedFakeClock clock;
        auto movie = movieLasting(6000);
        SetMoviePlayHints(movie.get(), c.hints, hintsLoop | hintsPalindrome);
        SetMovieTimeValue(movie.get(), c.start);
        SetMovieRate(movie.get(), X2Fix(c.rate));
        clock.advance(c.seconds);
        EXPECT_EQ(GetMovieTime(movie.get(), nullptr), c.time) << c.name;
        EXPECT_EQ(Fix2X(GetMovieRate(movie.get())), c.rateAfter) << c.name;
    }
}

TEST(MoviePlayback, SegmentsTimesAndClocks)
{
    testsupport::ScopedFakeClock clock;
    auto movie = movieLasting(6000);
    TimeValue start = 0, duration = 0;
    GetMovieActiveSegment(movie.get(), &start, &duration);
    EXPECT_EQ(start, -1);
    SetMovieActiveSegment(movie.get(), 5000, 5000);
    GoToEndOfMovie(movie.get());
    EXPECT_EQ(GetMovieTime(movie.get(), nullptr), 6000) << "a segment past the end is cut to the movie";
    SetMovieActiveSegment(movie.get(), -1, 0);
    GoToBeginningOfMovie(movie.get());
    EXPECT_EQ(GetMovieTime(movie.get(), nullptr), 0);

    TimeRecord seconds{3, 1};
    SetMovieTime(movie.get(), &seconds);
    EXPECT_EQ(GetMovieTime(movie.get(), nullptr), 1800);

    double soundClock = 50;
    StartMovie(movie.get());
    platform::media::setMovieClock(*movie, [&] { return soundClock; });
    clock.advance(5);
    EXPECT_EQ(GetMovieTime(movie.get(), nullptr), 1800) << "the replacing clock drives the time";
    soundClock += 1;
    EXPECT_EQ(GetMovieTime(movie.get(), nullptr), 2400);
}

}  // namespace
