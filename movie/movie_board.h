// KQMovieBoard: the playback controller of one QTMovie. Rates other than 0 and 1 of the newer
// controls go through it: at or above the no-sound rate of the preferences the movie is not
// played (no sound) but moved on a 60-per-second timer by the distance the rate asks for; below
// it the movie plays at the rate itself. At most one live board exists per movie; a board leaves
// the list of live boards when it is freed. Main thread only.
#pragma once

#include "platform/appkit/services/timer.h"
#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"

#include <functional>

// Posted on the default centre when a movie window's controls take their movie; the object is the
// QTMovie*.
extern const CFStringRef KQMovieAddedNotification;

class KQMovieBoard;

// Receives a board's chapter navigation.
class KQMovieBoardChapterDelegate {
public:
    virtual void movieBoardGoToPreviousChapter(KQMovieBoard* board) = 0;
    virtual void movieBoardGoToNextChapter(KQMovieBoard* board) = 0;

protected:
    ~KQMovieBoardChapterDelegate() = default;
};

class KQMovieBoard : public NSObject {
public:
    // Steps per second of a simulated play.
    static constexpr unsigned KQMovieBoardRefreshRate = 60;

    // The live board of the movie; null for no movie or none.
    static KQMovieBoard* cachedMovieBoardWithQTMovie(QTMovie* movie);
    // The live board, else a new autoreleased one; null for no movie.
    static KQMovieBoard* nonCachedMovieBoardWithQTMovie(QTMovie* movie);

    // Retains the movie and joins the list of live boards.
    explicit KQMovieBoard(QTMovie* movie);
    ~KQMovieBoard() override;
    CFTypeID typeID() const override;

    QTMovie* movie() const { return movie_.get(); }
    // The simulated rate while a simulated play runs, else the movie's own rate.
    float rate() const;
    // Stores the rate as the movie's preferred rate; simulates it at or above the no-sound rate,
    // else sets it on the movie (which ends a simulated play).
    void setRate(float rate);
    // The preference's percent / 100 when simulated play is enabled, else the largest float.
    float noSoundRate() const;
    // Plays at the preferred rate and sets the movie's restarting flag.
    void play();
    // Ends a simulated play, clears the restarting flag and stops the movie.
    void pause();
    // Called at each step with the measured steps per second (steps so far over the seconds since
    // the start; 0 at the first) and a stop flag it may set.
    using StepBlock = std::function<void(double measured, bool& stop)>;
    // Stops the movie and calls the block stepsPerSecond times a second (the first time at once)
    // until it sets the stop flag, the movie's window closes or something sets the movie playing;
    // rate answers speed meanwhile when it is not 0. A failed expectation for 0 steps or no block.
    void stepMovieAtRate_simulatingPlaySpeed_withBlock(unsigned stepsPerSecond, float speed, StepBlock block);
    // A simulated play at the rate: 60 steps a second, each moving the movie by |rate| / f
    // seconds, f the measured steps per second when between 0 and 60, else 60. It ends when the
    // movie's window closes or something sets the movie playing.
    void simulatePlayMovie(float rate);
    // Stops a running simulated play; false when none ran.
    bool cancelStepMovie();

    // The chapter delegate, not retained: its owner clears it before it goes.
    KQMovieBoardChapterDelegate* chapterDelegate() const { return chapterDelegate_; }
    void setChapterDelegate(KQMovieBoardChapterDelegate* delegate) { chapterDelegate_ = delegate; }
    // Hand the request to the chapter delegate; nothing without one.
    void goToPreviousChapter();
    void goToNextChapter();

    // The companion application's movie (movie_board_sync64.cpp). With true this board's movie is
    // the one whose time and rate are reported, at once and on every change of either, through the
    // companion's reporter (MovieServices::reportSync64); every other movie stops reporting. False stops this movie's reports.
    void setSync64(bool sync);
    // Reports the movie's time in seconds (0 without movie) and the board's rate.
    void updateSync64();

    // The board of the single-angle movie of the angle (from 1) of a multi-angle movie; null for
    // angle 0 (a failed expectation) or when the movie gives no such movie.
    KQMovieBoard* movieWithAngle(UInt32 angle);
    UInt32 angleCount() const;
    UInt32 visibleAngles() const;
    // The angle zoomed in on; 0 when none.
    UInt32 zoomAngle() const;

private:
    CFRef<QTMovie*> movie_;
    float movieRate_ = 0;
    CFRef<NSTimer*> playMovieTimer_;
    KQMovieBoardChapterDelegate* chapterDelegate_ = nullptr;
};
