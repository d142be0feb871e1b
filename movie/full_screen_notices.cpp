#include "movie/full_screen_notices.h"

#include "platform/appkit/notification_center.h"
#include "platform/media/qtmovie.h"

const CFStringRef KQMovieDidEnterFullScreenNotification = CFSTR("MovieDidEnterFullScreen");
const CFStringRef KQMovieDidExitFullScreenNotification = CFSTR("MovieDidExitFullScreen");

void KQPostMovieDidEnterFullScreen(QTMovie* movie)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(KQMovieDidEnterFullScreenNotification, movie);
}

void KQPostMovieDidExitFullScreen()
{
    NSNotificationCenter::defaultCenter()->postNotificationName(KQMovieDidExitFullScreenNotification, nullptr);
}
