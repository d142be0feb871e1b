#include "movie/layer/half_frame_step.h"

#include "movie/movie_control.h"
#include "platform/media/movie.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLongestFrame = 0.04;
constexpr double kNearAnEdge = 0.01;
constexpr double kTolerance = 0.005;

// The frame edges b and a around a time t, in seconds: b the last edge before t (at t when
// edgeAtTimeIsBefore), a the first edge after it. False without frames on either side.
bool frameEdges(Movie movie, double scale, double t, bool edgeAtTimeIsBefore, double& b, double& a)
{
    const auto units = static_cast<TimeValue>(std::llround(t * scale));
    TimeValue before = -1, after = -1;
    const short step = nextTimeStep;
    const short stepOrEdge = nextTimeStep | nextTimeEdgeOK;
    const short backwards = edgeAtTimeIsBefore ? stepOrEdge : step;
    const short forwards = edgeAtTimeIsBefore ? step : stepOrEdge;
    GetMovieNextInterestingTime(movie, backwards, 0, nullptr, units, -fixed1, &before, nullptr);
    GetMovieNextInterestingTime(movie, forwards, 0, nullptr, units, fixed1, &after, nullptr);
    if (before < 0 || after < 0 || after <= before)
        return false;
    b = before / scale;
    a = after / scale;
    return true;
}

}  // namespace

SInt32 KQStepMovieHalfAFrame(QTMovie* qtMovie, bool forward)
{
    Movie movie = qtMovie ? qtMovie->quickTimeMovie() : nullptr;
    const double scale = movie ? GetMovieTimeScale(movie) : 0;
    if (scale <= 0)
        return 0;
    const double T = GetMovieTime(movie, nullptr) / scale;
    double b = 0, a = 0;
    if (!frameEdges(movie, scale, T, true, b, a))
        return 0;
    const double frame = std::min(a - b, kLongestFrame);
    double target = 0;
    if (forward) {
        const double h = frame / 2;
        const double from = a - T < kNearAnEdge ? T + h + kNearAnEdge : T + h;
        if (!frameEdges(movie, scale, from, false, b, a))
            return 0;
        target = T < b + h - kTolerance ? b + h : a;
    } else {
        if (T - b < kNearAnEdge && !frameEdges(movie, scale, T - kNearAnEdge, true, b, a))
            return 0;
        target = b + frame / 2 < T - kTolerance ? b + frame / 2 : b;
    }
    qtMovie->setCurrentTime(QTMakeTime(std::llround(target * scale), static_cast<long>(scale)));
    return 1;
}

SInt32 Step_Movie_Forward_BackWard_HALF_a_Frame(bool forward)
{
    NSWindow* nsWindow = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    if (!QTMOVIE__Get_Front_Movie_Window_and_Movie(nsWindow, qtMovie, window, movie))
        return 0;
    return KQStepMovieHalfAFrame(qtMovie, forward);
}
