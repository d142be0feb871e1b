// The movie whose time and rate the companion application follows. It is kept by movie, not by
// board, since boards are made afresh by their callers.
#include "movie/movie_board.h"

#include "movie/movie_controller_additions.h"
#include "movie/services.h"
#include "platform/appkit/services/notification_center.h"

namespace {

struct SyncedMovie {
    CFRef<QTMovie*> movie;
    NSNotificationCenter::Token rateObserver = 0;
    NSNotificationCenter::Token timeObserver = 0;
};

SyncedMovie& syncedMovie()
{
    static SyncedMovie synced;
    return synced;
}

void stopReporting()
{
    SyncedMovie& synced = syncedMovie();
    NSNotificationCenter::defaultCenter()->removeObserver(synced.rateObserver);
    NSNotificationCenter::defaultCenter()->removeObserver(synced.timeObserver);
    synced = SyncedMovie{};
}

void reportMovie(QTMovie* movie)
{
    if (KQMovieBoard* board = KQMovieBoard::nonCachedMovieBoardWithQTMovie(movie))
        board->updateSync64();
}

}  // namespace

void KQMovieBoard::setSync64(bool sync)
{
    SyncedMovie& synced = syncedMovie();
    if (!sync) {
        if (synced.movie.get() == movie())
            stopReporting();
        return;
    }
    if (synced.movie.get() != movie()) {
        stopReporting();
        if (QTMovie* own = movie()) {
            synced.movie = CFRef<QTMovie*>::retain(own);
            auto report = [own](const NSNotification&) { reportMovie(own); };
            synced.rateObserver = NSNotificationCenter::defaultCenter()->addObserver(QTMovieRateDidChangeNotification, own, report);
            synced.timeObserver = NSNotificationCenter::defaultCenter()->addObserver(QTMovieTimeDidChangeNotification, own, report);
        }
    }
    updateSync64();
}

void KQMovieBoard::updateSync64()
{
    void (*report)(double, float) = movieServices().reportSync64;
    if (!report)
        return;
    double seconds = 0;
    if (QTMovie* own = movie())
        QTGetTimeInterval(QTMovie_KQMovieControllerAdditions::kq_currentTime(own), &seconds);
    report(seconds, rate());
}
