// The actions of the infrared remote's seven buttons: the watcher's notifications of the remote's
// keys ("apple_remote_…_notification") run the action configured for the button in the preference
// pane "Apple_remote": its recorded key press, a movie command or a drawing command (which changes
// no drawing). The winding commands play the front movie forwards or backwards by stepping it 30
// times a second; any remote key, the end of a hold or a move of the movie from elsewhere stops the
// play, and the key that stopped it does nothing else. Main thread only.
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/types.h"

#include <vector>

class QTMovie;

class Apple_Remote {
public:
    static constexpr int KQAppleRemoteRefreshRate = 30;

    // The one instance, observing the remote's notifications from its creation.
    static Apple_Remote* sharedApple_Remote();

    // Tells a running simulated play to stop: true when one ran, false when none did.
    bool cancelPlayMovie();
    // Runs button n's action (1 to 7) unless the press only stopped a simulated play. True.
    bool performActionForButton(SInt32 button);
    bool performCodeActionForButton(SInt32 button);
    bool performMovieActionForButton(SInt32 button);
    bool performDrawingActionForButton(SInt32 button);
    // Plays the front movie by steps of 30 × seconds per second of real time (0: a frame a step).
    void playFrontMovieAtSpeed_inReverse(double seconds, bool reverse);
    // True while a simulated play runs.
    bool playing() const { return !cancelPlayMovie_; }

private:
    Apple_Remote();
    void step();
    void endPlay();

    bool cancelPlayMovie_ = true;
    std::vector<NSNotificationCenter::Token> observers_;
    // The running play: its timer, the movie stepped, its steps, its start, its step size and
    // direction, and its observer of the movie's time.
    CFRef<NSTimer*> timer_;
    CFRef<QTMovie*> movie_;
    unsigned steps_ = 0;
    double start_ = 0;
    double seconds_ = 0;
    bool reverse_ = false;
    bool stepping_ = false;
    NSNotificationCenter::Token timeObserver_ = 0;
};
