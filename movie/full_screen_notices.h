// What a full-screen presentation tells the rest of the program. Main thread.
#pragma once

#include "platform/cf/string.h"

class QTMovie;

// Posted on the default centre when a presentation is ready, with the presented movie as object.
extern const CFStringRef KQMovieDidEnterFullScreenNotification;
// Posted when a presentation has ended, without object.
extern const CFStringRef KQMovieDidExitFullScreenNotification;

void KQPostMovieDidEnterFullScreen(QTMovie* movie);
// Posts the exit notice, unless the ending presentation is being replaced by another one
// (KQSetDontExitFullScreenMode): that skips one notice.
void KQPostMovieDidExitFullScreen();
void KQSetDontExitFullScreenMode(bool replaced);
// Whether the ending presentation is being replaced by another one.
bool KQDontExitFullScreenMode();
