// The time over a full-screen presentation: a small box over the movie, drawn with
// the digit display from the presentation's time notices. A click makes the current moment zero
// (the time then counts with a sign); a drag moves the box, whose place is remembered. Shown
// while the "Overlay text" preference "Time_code_displayed_while_presenting_full_screen" is on.
// Main thread.
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

#include <string>

class KQOverlayViewForFullScreenMovieTime;

class KQMovieTimeDisplayedOnFullScreenMovie {
public:
    KQMovieTimeDisplayedOnFullScreenMovie();
    ~KQMovieTimeDisplayedOnFullScreenMovie();
    KQMovieTimeDisplayedOnFullScreenMovie(const KQMovieTimeDisplayedOnFullScreenMovie&) = delete;
    KQMovieTimeDisplayedOnFullScreenMovie& operator=(const KQMovieTimeDisplayedOnFullScreenMovie&) = delete;

    // Puts the box near the top left of the movie (or where it was last dragged) over the content
    // of the parent presentation window and starts taking the time notices.
    void createOverlayWindow(NSWindow* parent, NSSize movieSize);
    void setDrawTheTime(bool draw) { drawTheTime_ = draw; }
    bool drawTheTime() const { return drawTheTime_; }
    NSView* getDisplayTimeView() const;
    NSWindow* parentWindow() const { return parent_; }
    // The box's place in screen coordinates.
    NSRect frameOnScreen() const;
    void setFrameOriginOnScreen(NSPoint origin);
    // The current moment becomes zero and the time is drawn again at once.
    void resetOffsetTime();
    // Stores the box's origin as the place for the next presentation.
    void rememberPositionWindowDraggedTo();
    void receiveTimeUpdate(const NSNotification& notification);
    // Paints the text: red when negative, blue when counting from a zero, else white.
    void drawTime(CFStringRef text, bool negative);

    // What is drawn now, and how.
    const std::string& shownText() const { return shownText_; }
    bool shownNegative() const { return shownNegative_; }

    // (value - 2) / 18 x 2.2 + 0.3 of the preference "Full_screen_time_window_size".
    static double textSizeFactor();
    // The box's default place on screen: t = 0.06 x movie height x the size factor high, 5 t (whole
    // seconds) or 7 t wide, at least 20 points in from the top left of the movie centred in the parent.
    static NSRect getDefaultWindowRect(NSRect parent, NSSize movieSize, double sizeFactor, bool wholeSeconds);
    // The text of a time counted from a zero (0: none): a space when there is no zero or the
    // difference is 0, else "+" after the zero and "-" before it, then the difference as
    // "HH:MM:SS.hh" (whole seconds: without ".hh").
    static std::string signedTimeText(double seconds, double zero, bool wholeSeconds);

private:
    friend class KQOverlayViewForFullScreenMovieTime;
    CFRef<KQOverlayViewForFullScreenMovieTime*> view_;
    NSWindow* parent_ = nullptr;
    double lastTimeDisplayed_ = -1;
    double movieTimeToDisplayAsZeroTime_ = 0;
    bool forceDisplayUpdate_ = false;
    bool drawTheTime_ = false;
    std::string shownText_;
    bool shownNegative_ = false;
    NSNotificationCenter::Token observer_ = 0;
};

// The overlay of the running presentation, made while the preference is on and the presentation
// runs, and dropped with it; null when none. Called from the presentation's null events.
KQMovieTimeDisplayedOnFullScreenMovie* FULL_SCREEN__Update_Time_Overlay(WindowRef presentation);
