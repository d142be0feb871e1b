// The cut markers and the chapter markers of a movie display window, the play-head at a proportion
// of the movie, and keeping the window visible and not tiny.
#include "movie_display.h"

#include "core/window_calls.h"
#include "movie/movie_handles.h"
#include "controller_slider.h"
#include "controller_window.h"
#include "movie_window_sizes.h"
#include "platform/appkit/event.h"
#include "platform/media/movie.h"
#include "platform/media/movie_chapters.h"
#include "platform/toolbox/events.h"
#include "ui/windows/best_screen.h"
#include "ui/port_accessors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kMostChapterMarkers = 1000;
constexpr double kSmallestWindowWidth = 100;
constexpr int kMostDoublings = 9;

// The x of the mouse in the window's content, from the left.
double mouseXInWindow(const NSWindow* window)
{
    Point mouse{};
    GetGlobalMouse(&mouse);
    return mouse.h - window->contentRectForFrameRect(window->frame()).origin.x;
}

}  // namespace

SInt32 Movie_Display_Class__::getClosestCutCopyPasteMarker(double p) const
{
    return std::fabs(cut_Marker_2 - p) <= std::fabs(cut_Marker_1 - p) ? 1 : 0;
}

void Movie_Display_Class__::setPlayHeadToProportionThroughMovie(double p)
{
    static bool running = false;
    if (running || !qt_Movie_MD)
        return;
    const QTTime duration = qt_Movie_MD->duration();
    if (duration.timeScale < 0)
        return;
    running = true;
    const auto target = std::clamp(static_cast<long long>(p * static_cast<double>(duration.timeValue)), 0LL,
                                   std::max(0LL, duration.timeValue));
    if (duration.timeScale > 0)
        MOVIE__SetMovieTimeValue_Seconds(nullptr, q_Movie_MD, static_cast<double>(target) / duration.timeScale);
    qt_Movie_MD->setCurrentTime(QTTime{target, duration.timeScale, duration.flags});
    running = false;
}

bool KQCutMarkerDrag::dragTo(Movie_Display_Class__& display, double p)
{
    p = std::clamp(p, 0.0, 1.0);
    display.dragging_Cut_Marker = true;
    if (chosen_ == 0)
        chosen_ = display.getClosestCutCopyPasteMarker(p);
    if (p == last_)
        return false;
    last_ = p;
    (chosen_ == 0 ? display.cut_Marker_1 : display.cut_Marker_2) = p;
    display.setPlayHeadToProportionThroughMovie(p);
    return true;
}

SInt32 Movie_Display_Class__::moveClosestCutMarkerToPositionClcikedInController(const NSEvent* event)
{
    dragging_Cut_Marker = false;
    if (!event || !(event->modifierFlags() & NSEventModifierFlagShift) || !c_ns_Window_MD || !qt_Movie_MD)
        return 0;
    const NSRect slider = KQMovieGetAdjustSliderRectForSystem(qt_Movie_View, qt_Movie_MD.get());
    if (slider.size.width <= 0 || !NSPointInRect(event->locationInWindow(), slider))
        return 0;
    qt_Movie_MD->stop();
    const NSInteger number = c_ns_Window_MD->windowNumber();
    KQCutMarkerDrag drag;
    drag.dragTo(*this, (event->locationInWindow().x - slider.origin.x) / slider.size.width);
    while (Button_OSX()) {
        NSWindow* window = NSWindow::windowWithWindowNumber(number);
        if (!window || terminating)
            return 1;
        if (drag.dragTo(*this, (mouseXInWindow(window) - slider.origin.x) / slider.size.width))
            drawCustomMovieControllerWithChapterMarkersAndThumb();
    }
    if (c_controller_Overlay_Window)
        c_controller_Overlay_Window->redraw_chapters();
    return 1;
}

SInt32 Movie_Display_Class__::TAB_marker_strip___Set_instance_PROPORTION_markers_according_to_Chapter_track_times__y503()
{
    if (!q_Movie_MD)
        return -1;
    const TimeValue duration = GetMovieDuration(q_Movie_MD);
    if (duration <= 0)
        return 0;
    const std::vector<double>& stored = markerProportions();
    std::vector<double> markers(stored.begin() + 1, stored.end());
    const std::vector<MovieChapter> chapters = GetMovieChapters(q_Movie_MD);
    const std::size_t count = std::min(chapters.size(), kMostChapterMarkers);
    for (std::size_t k = 0; k < count; ++k)
        markers.push_back(static_cast<double>(chapters[k].start) / static_cast<double>(duration));
    setMarkerProportions(std::move(markers));
    return 0;
}

void Movie_Display_Class__::CheckThatMovieIsShowing()
{
    if (!c_ns_Window_MD)
        return;
    WINDOW__ShowWindow(c_ns_Window_MD, window_Ref_MD);
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(c_ns_Window_MD, window_Ref_MD);
    for (int doubling = 0; doubling < kMostDoublings && c_ns_Window_MD->frame().size.width < kSmallestWindowWidth;
         ++doubling) {
        if (MOVIE_RESIZE__Double_or_Halve_Movie_Size(window_Ref_MD, 1, 1) != 0)
            return;
    }
}
