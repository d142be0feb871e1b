#include "movie/full_screen_notices.h"

#include "platform/appkit/services/notification_center.h"
#include "platform/media/qtmovie.h"

#include <utility>

namespace {

bool g_dontExitFullScreenMode = false;

}  // namespace

const CFStringRef KQMovieDidEnterFullScreenNotification = CFSTR("MovieDidEnterFullScreen");
const CFStringRef KQMovieDidExitFullScreenNotification = CFSTR("MovieDidExitFullScreen");

void KQPostMovieDidEnterFullScreen(QTMovie* movie)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(KQMovieDidEnterFullScreenNotification, movie);
}

void KQPostMovieDidExitFullScreen()
{
    if (std::exchange(g_dontExitFullScreenMode, false))
        return;
    NSNotificationCenter::defaultCenter()->postNotificationName(KQMovieDidExitFullScreenNotification, nullptr);
}

void KQSetDontExitFullScreenMode(bool replaced)
{
    g_dontExitFullScreenMode = replaced;
}

bool KQDontExitFullScreenMode()
{
    return g_dontExitFullScreenMode;
}
