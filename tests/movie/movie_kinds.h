// Movies of the kinds analysts are handed (tests/support/movie_kinds), made once per test program,
// opened as the open panel opens them into movie display windows, and the frame numbers that their
// pictures carry. Tests of every kind are TEST_P(MovieKinds, ...) in any file of this program: the
// suite is instantiated once, for every kind, in movie_kinds_test.cpp.
#pragma once

#include "moviewindow/movie_display.h"
#include "platform/media/qtmovie.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace moviekinds {

// What the maker says of a kind's movie.
struct MovieKind {
    std::string name;
    std::filesystem::path file;
    int frames = 0;              // 0: sound only
    int rateNum = 0;             // frames a second, as num / den
    int rateDen = 1;
    int displayWidth = 0;        // the upright picture at its pixel aspect
    int displayHeight = 0;
    int audioTracks = 0;
    // Where the pictures keep times of their own, the time each starts, in seconds from the first;
    // else empty: pictures follow each other at the rate from time 0.
    std::vector<double> frameStarts;
    // The sound is a tone of 300 + 100 m Hz at m seconds of movie time (toneSeconds reads it).
    bool tone = false;
    // Two recordings joined: the file's times jump between them, the movie's run on.
    bool joined = false;

    bool hasPicture() const { return frames > 0; }
    // The frame shown at a movie time: the last that starts at or before it.
    int frameAt(double seconds) const;
    double startOf(int frame) const;
    // The time in the middle of the frame.
    double middleOf(int frame) const;
    // How long the pictures last.
    double seconds() const { return startOf(frames); }
};

// The kinds' names, in the maker's order.
const std::vector<std::string>& kindNames();
// The kind, made (with all the others) on first use into a folder kept between runs; a kind the
// maker did not make fails the test.
const MovieKind& movieKind(const std::string& name);

// The frame number that the bar code across the top eighth of an upright picture gives; -1 when
// it cannot be read (a picture on its side or mirrored, a picture of something else).
int readFrameNumber(const QImage& picture);

// The movie time that a kind's tone tells at a time of mono sound of 48000 samples a second: from
// its pitch over a tenth of a second around it; NaN where there is no tone.
double toneSeconds(const std::vector<float>& samples, double seconds);

}  // namespace moviekinds

class MovieKinds : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;

    const moviekinds::MovieKind& kind() const { return moviekinds::movieKind(GetParam()); }
    // The kind's movie opened as from the open panel into a shown movie display window; null when
    // it did not open.
    Movie_Display_Class__* openInWindow();
    // The picture that the window's movie view shows now, once the pictures of the movie's time are
    // decoded: the part of the view that the picture fills.
    static QImage shownPicture(Movie_Display_Class__& display);
    // The frame number of that picture; -1 when it cannot be read.
    static int shownFrame(Movie_Display_Class__& display);
    static double movieSeconds(Movie_Display_Class__& display);

    testsupport::ScopedFakeClock clock_;
};
