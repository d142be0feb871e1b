// The playback controller of one movie and the list of live boards.
#include "movie/movie_board.h"

#include "core/cocoa_support.h"
#include "core/time.h"
#include "movie/angles.h"
#include "movie/movie_resize.h"
#include "movie/movie_control.h"
#include "movie/movie_controller_additions.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

std::vector<KQMovieBoard*>& liveBoards()
{
    static std::vector<KQMovieBoard*> boards;
    return boards;
}

// Moves the movie by the seconds, forwards or backwards, within its duration.
void stepMovie(QTMovie* movie, double seconds, bool forward)
{
    Movie m = movie->quickTimeMovie();
    const TimeValue delta = static_cast<TimeValue>(seconds * GetMovieTimeScale(m) + 0.5);
    const TimeValue now = GetMovieTime(m, nullptr);
    SetMovieTimeValue(m, std::clamp<TimeValue>(forward ? now + delta : now - delta, 0, GetMovieDuration(m)));
}

}  // namespace

KQMovieBoard* KQMovieBoard::cachedMovieBoardWithQTMovie(QTMovie* movie)
{
    if (!movie)
        return nullptr;
    for (KQMovieBoard* board : liveBoards()) {
        if (board->movie() == movie)
            return board;
    }
    return nullptr;
}

KQMovieBoard* KQMovieBoard::nonCachedMovieBoardWithQTMovie(QTMovie* movie)
{
    if (!movie)
        return nullptr;
    if (KQMovieBoard* board = cachedMovieBoardWithQTMovie(movie))
        return board;
    auto* board = new KQMovieBoard(movie);
    CFAutorelease(board);
    return board;
}

const CFStringRef KQMovieAddedNotification = CFSTR("KQMovieAddedNotification");

KQMovieBoard::KQMovieBoard(QTMovie* movie) : movie_(CFRef<QTMovie*>::retain(movie))
{
    liveBoards().push_back(this);
}

KQMovieBoard::~KQMovieBoard()
{
    chapterDelegate_ = nullptr;
    cancelStepMovie();
    auto& boards = liveBoards();
    if (auto it = std::find(boards.begin(), boards.end(), this); it != boards.end())
        boards.erase(it);
}

CFTypeID KQMovieBoard::typeID() const
{
    return 0x4B514D42;   // 'KQMB'
}

float KQMovieBoard::rate() const
{
    if (playMovieTimer_)
        return movieRate_;
    return movie_ ? movie_->rate() : 0.0f;
}

void KQMovieBoard::setRate(float rate)
{
    if (!movie_)
        return;
    SetMoviePreferredRate(movie_->quickTimeMovie(), X2Fix(rate));
    if (rate != 0 && std::fabs(rate) >= noSoundRate()) {
        if (playMovieTimer_ && rate == movieRate_)
            return;
        cancelStepMovie();
        simulatePlayMovie(rate);
        return;
    }
    movie_->setRate(rate);
    cancelStepMovie();   // also when the movie's own rate was already the new one (0 while simulated)
}

float KQMovieBoard::noSoundRate() const
{
    if (!Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("Dont_play_sound_if_movie_playback_speed_is_greater_than_enabled")))
        return std::numeric_limits<float>::max();
    return static_cast<float>(
               Quillmatch_Preferences::integer_forPane_withKey(CFSTR("Movies"),
                                       CFSTR("Dont_play_sound_if_movie_playback_speed_is_greater_than_percent"))) /
           100.0f;
}

void KQMovieBoard::play()
{
    if (!movie_)
        return;
    const float preferred = static_cast<float>(Fix2X(GetMoviePreferredRate(movie_->quickTimeMovie())));
    if (rate() != preferred)
        setRate(preferred);
    QTMovie_KQMovieControllerAdditions::setKq_restartingFlag(movie_.get(), true);
}

void KQMovieBoard::pause()
{
    cancelStepMovie();
    if (!movie_)
        return;
    QTMovie_KQMovieControllerAdditions::setKq_restartingFlag(movie_.get(), false);
    movie_->stop();
}

void KQMovieBoard::stepMovieAtRate_simulatingPlaySpeed_withBlock(unsigned stepsPerSecond, float speed, StepBlock block)
{
    if (stepsPerSecond == 0) {
        core::cocoa::assertionFailed("stepsPerSecond != 0");
        return;
    }
    if (!block) {
        core::cocoa::assertionFailed("stepBlock != nil");
        return;
    }
    if (!movie_)
        return;
    cancelStepMovie();
    QTMovie_KQMovieControllerAdditions::setKq_restartingFlag(movie_.get(), false);
    movie_->setRate(0);
    if (speed != 0)
        movieRate_ = speed;
    WindowRef shownIn = nullptr;
    MOVIE__Get_Window_from_Movie(movie_->quickTimeMovie(), shownIn);
    const NSInteger windowNumber = shownIn ? NSWindow::fromWindowRef(shownIn)->windowNumber() : 0;
    const double start = Secs();
    auto steps = std::make_shared<unsigned long>(1);
    auto step = [this, start, steps, windowNumber, block = std::move(block)](NSTimer*) {
        // The movie's window closed, or another control set the movie playing.
        if ((windowNumber && !NSWindow::windowWithWindowNumber(windowNumber)) || movie_->rate() != 0) {
            cancelStepMovie();
            return;
        }
        const double elapsed = Secs() - start;
        bool stop = false;
        block(elapsed > 0 ? *steps / elapsed : 0, stop);
        if (stop)
            cancelStepMovie();
        ++*steps;
    };
    playMovieTimer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(1.0 / stepsPerSecond, true, step));
    step(nullptr);
}

void KQMovieBoard::simulatePlayMovie(float rate)
{
    stepMovieAtRate_simulatingPlaySpeed_withBlock(KQMovieBoardRefreshRate, rate, [this, rate](double measured, bool&) {
        const double perSecond = measured > 0 && measured < KQMovieBoardRefreshRate ? measured : KQMovieBoardRefreshRate;
        stepMovie(movie_.get(), std::fabs(rate) / perSecond, rate > 0);
    });
}

bool KQMovieBoard::cancelStepMovie()
{
    if (!playMovieTimer_)
        return false;
    playMovieTimer_->invalidate();
    if (movie_ && movie_->rate() != 0)
        QTMovie_KQMovieControllerAdditions::setKq_restartingFlag(movie_.get(), true);
    playMovieTimer_ = {};
    movieRate_ = 0;
    return true;
}

void KQMovieBoard::goToPreviousChapter()
{
    if (chapterDelegate_)
        chapterDelegate_->movieBoardGoToPreviousChapter(this);
}

void KQMovieBoard::goToNextChapter()
{
    if (chapterDelegate_)
        chapterDelegate_->movieBoardGoToNextChapter(this);
}

KQMovieBoard* KQMovieBoard::movieWithAngle(UInt32 angle)
{
    if (angle < 1) {
        core::cocoa::assertionFailed("movieAngle >= 1");
        return nullptr;
    }
    QTMovie* alone = movie_ ? KQMovieWithAngle(movie_.get(), angle) : nullptr;
    return alone ? nonCachedMovieBoardWithQTMovie(alone) : nullptr;
}

UInt32 KQMovieBoard::angleCount() const
{
    return movie_ ? KQNumAngles(movie_.get()) : 0;
}

UInt32 KQMovieBoard::visibleAngles() const
{
    return movie_ ? KQNumVisibleAngles(movie_.get()) : 0;
}

UInt32 KQMovieBoard::zoomAngle() const
{
    if (!movie_)
        return 0;
    return static_cast<UInt32>(std::max<SInt32>(0, USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(movie_->quickTimeMovie())));
}
