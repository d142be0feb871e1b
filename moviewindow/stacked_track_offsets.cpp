#include "stacked_track_offsets.h"

#include "core/time.h"
#include "core/window_types.h"
#include "movie/media_info.h"
#include "movie/movie_view.h"
#include "movie/movie_control.h"
#include "movie/spliced_tracks.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "angle_zoom.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/media/movie_view.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kLifeSeconds = 2.0;
constexpr double kTickSeconds = 0.04;
constexpr int kLoweringPasses = 6;

double trackOffsetSeconds(Movie movie, Track track)
{
    return TRACK__get_offset_seconds(movie, track);
}

std::vector<Track> videoTracks(Movie movie)
{
    return SPLICED_TRACKS__Video_Tracks(movie, true);
}

// The movie view among the view and its descendants; null when there is none.
QTMovieView* movieViewIn(NSView* view)
{
    if (auto* movieView = dynamic_cast<QTMovieView*>(view))
        return movieView;
    for (NSView* subview : view ? view->subviews() : std::vector<NSView*>{})
        if (QTMovieView* found = movieViewIn(subview))
            return found;
    return nullptr;
}

// The offsets over one movie window, fading over their two seconds.
class OffsetDisplay : public NSView {
public:
    OffsetDisplay(NSRect frame, NSWindow* movieWindow, QTMovie* movie)
        : NSView(frame), movieWindow_(movieWindow), movie_(CFRef<QTMovie*>::retain(movie))
    {
    }
    void restart() { started_ = Secs(); }
    // Clicks and the wheel go through to the movie below.
    NSView* hitTest(NSPoint) override { return nullptr; }
    double remaining() const { return kLifeSeconds - (Secs() - started_); }
    NSWindow* movieWindow() const { return movieWindow_; }

    void drawRect(NSRect) override
    {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        CGContextRef context = current ? current->CGContext() : nullptr;
        QTMovieView* view = NSWindow::isLive(movieWindow_) ? movieViewIn(NSWindow_contentView(movieWindow_)) : nullptr;
        const Movie movie = movie_ ? movie_.get()->quickTimeMovie() : nullptr;
        if (!context || !view || !movie)
            return;
        const double fraction = std::clamp(remaining() / kLifeSeconds, 0.0, 1.0);
        const std::vector<Track> tracks = videoTracks(movie);
        double earliest = 0;
        for (std::size_t i = 0; i < tracks.size(); ++i)
            earliest = i == 0 ? trackOffsetSeconds(movie, tracks[i]) : std::min(earliest, trackOffsetSeconds(movie, tracks[i]));
        Rect box{};
        GetMovieBox(movie, &box);
        const NSRect picture = view->convertRect_toView(view->pictureRect(), this);
        const double boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
        if (boxWidth <= 0 || boxHeight <= 0)
            return;
        const double sx = picture.size.width / boxWidth, sy = picture.size.height / boxHeight;
        CGContextSetAlpha(context, fraction);
        for (Track track : tracks) {
            Rect r{};
            if (Get_Track_Display_Bounding_Rect(track, &r) != 0)
                continue;
            const double width = (r.right - r.left) * sx, height = (r.bottom - r.top) * sy;
            const StackedOffsetLabel label =
                TIMELINE_SHARE_STACKED__Offset_Label(trackOffsetSeconds(movie, track), earliest, width, height);
            if (!label.shown)
                continue;
            const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(label.text));
            const CGTextStyle style{static_cast<CGFloat>(label.points), false, false};
            const double centre = picture.origin.x + ((r.left + r.right) / 2.0 - box.left) * sx;
            const double bottom = picture.origin.y + picture.size.height - (r.bottom - box.top) * sy;
            const CGPoint at{static_cast<CGFloat>(centre - CGTextMeasure(text.get(), style).width / 2),
                             static_cast<CGFloat>(bottom + label.points)};
            const double shadow = std::max(3.0, label.points / 20);
            CGContextSetRGBFillColor(context, 0, 0, 0, 1);
            CGContextShowTextAtPoint(context, text.get(), style, {at.x + static_cast<CGFloat>(shadow), at.y - static_cast<CGFloat>(shadow)});
            CGContextSetRGBFillColor(context, 1, 1, 1, 1);
            CGContextShowTextAtPoint(context, text.get(), style, at);
        }
    }

private:
    NSWindow* movieWindow_;
    CFRef<QTMovie*> movie_;
    double started_ = Secs();
};

CFRef<OffsetDisplay*>& shownDisplay()
{
    static CFRef<OffsetDisplay*> display;
    return display;
}

CFRef<NSTimer*>& displayTimer()
{
    static CFRef<NSTimer*> timer;
    return timer;
}

void endDisplay()
{
    if (shownDisplay())
        shownDisplay().get()->removeFromSuperview();
    shownDisplay() = CFRef<OffsetDisplay*>();
    if (displayTimer())
        displayTimer().get()->invalidate();
    displayTimer() = CFRef<NSTimer*>();
}

void tick()
{
    OffsetDisplay* display = shownDisplay().get();
    if (!display || display->remaining() <= 0 || !NSWindow::isLive(display->movieWindow())) {
        endDisplay();
        return;
    }
    display->setNeedsDisplay(true);
}

}  // namespace

StackedOffsetLabel TIMELINE_SHARE_STACKED__Offset_Label(double offset, double earliest, double width, double height)
{
    StackedOffsetLabel label;
    if (width <= 40)
        return label;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", offset - earliest);
    label.shown = true;
    label.text = text;
    label.points = height < 120 ? 20 : std::min(50.0, height / 6);
    return label;
}

SInt32 TIMELINE_SHARE_STACKED__Create_Self_Disposing_Window_To_Cover_Movie_Window(NSWindow* movieWindow, QTMovie* qtMovie)
{
    NSView* content = NSWindow::isLive(movieWindow) ? NSWindow_contentView(movieWindow) : nullptr;
    if (!content)
        return 0;
    if (OffsetDisplay* shown = shownDisplay().get(); shown && shown->movieWindow() == movieWindow) {
        shown->restart();
        shown->setNeedsDisplay(true);
        return 0;
    }
    endDisplay();
    shownDisplay() = CFRef<OffsetDisplay*>::adopt(new OffsetDisplay(content->bounds(), movieWindow, qtMovie));
    content->addSubview(shownDisplay().get());   // frontmost
    displayTimer() = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(kTickSeconds, true, [](NSTimer*) { tick(); }));
    return 0;
}

SInt32 QTTRACK__Display_Video_Track_offsets_on_Movie(QTMovie* qtMovie)
{
    const Movie movie = qtMovie ? qtMovie->quickTimeMovie() : nullptr;
    NSWindow* window = movie ? QTMOVIE__Get_NSWindow_from_QTMovie(qtMovie) : nullptr;
    if (window && videoTracks(movie).size() > 1)
        TIMELINE_SHARE_STACKED__Create_Self_Disposing_Window_To_Cover_Movie_Window(window, qtMovie);
    return 0;
}

NSWindow* TIMELINE_SHARE_STACKED__Offset_Display_Window()
{
    return shownDisplay() ? shownDisplay().get()->movieWindow() : nullptr;
}

SInt32 TRACKS_STACKED__Adjust_Track_OFFSET_in_movie(QTMovie* qtMovie, Movie movie, Track track, float amount)
{
    if (std::fabs(amount) < 0.01 || !movie || !track)
        return 0;
    double frame = 0;
    TRACK__get_Next_Interesting_duration_secs(track, &frame, amount > 0 ? -1 : 1);
    const double f = std::max(1.0, std::trunc(std::fabs(static_cast<double>(amount)))) * frame / 4;
    const double before = trackOffsetSeconds(movie, track);
    const bool pinned = before < -f;
    const double shift = pinned ? -f : f;
    TRACK__move_track_offset_secs(movie, shift, USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track), pinned ? 1 : 0);
    double lowered = 0;
    for (int pass = 0; pass < kLoweringPasses; ++pass)
        TRACK__reduce_track_offsets_to_a_minimum__1009(movie, &lowered);
    if (std::fabs(trackOffsetSeconds(movie, track) - before) < std::fabs(shift) / 10 && qtMovie) {
        const QTTime now = qtMovie->currentTime();
        const auto moved = static_cast<long long>(std::llround(-f * now.timeScale));
        qtMovie->setCurrentTime(QTMakeTime(std::max(0LL, now.timeValue + moved), now.timeScale));
    }
    QTTRACK__Display_Video_Track_offsets_on_Movie(qtMovie);
    return 0;
}

SInt32 Handle_Scroll_Wheel_in_Stacked_Movie_frame(NSView* view, const NSEvent* event)
{
    const auto flags = event->modifierFlags();
    if (!(flags & NSEventModifierFlagControl) || !(flags & NSEventModifierFlagCommand) || (flags & NSEventModifierFlagOption))
        return 0;
    NSWindow* host = view ? view->window() : nullptr;
    const SInt32 type = host ? windowType_FB(host) : 0;
    if (type != MOVIE_DISPLAY_WINDOW && type != SOURCE_MOVIE_WINDOW)
        return 0;
    MOVIE__Stop_All_Movies();
    const MovieWindowMovies movies = MOVIE__Movies_of_Window(host->windowRef_());
    if (!movies.qtMovie || !movies.movie)
        return 1;
    Track track = nullptr;
    USER_DATA_TEXT__SPLICED_TRACKS__Get_Spliced_Track_Clicked_in(MOVIE_VIEW__Movie_Point_under(view, event->locationInWindow()),
                                                              movies.movie, &track);
    if (track)
        TRACKS_STACKED__Adjust_Track_OFFSET_in_movie(movies.qtMovie, movies.movie, track, static_cast<float>(event->deltaY()));
    return 1;
}
