// The controller bar and thumb windows of a movie display window, its cut markers and its chapter
// markers.
#include "movie/movie_box.h"
#include "moviewindow/chapter_popup.h"
#include "moviewindow/controller_slider.h"
#include "moviewindow/controller_window.h"
#include "moviewindow/movie_display.h"

#include "movie/movie_windows_fixture.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/cf/data.h"
#include "platform/media/movie_chapters.h"
#include "tests/timeline/scripted_drag.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

class ControllerWindow : public MovieWindowsTest {
protected:
    // A shown display of the movie whose thumb window has been set up.
    Movie_Display_Class__* shown(QTMovie* movie)
    {
        Movie_Display_Class__* display = showInDisplayWindow(movie);
        display->c_controller_Overlay_Window->positionThumb();
        EXPECT_TRUE(testsupport::runUntil([display] { return thumbOf(display)->thumbView() != nullptr; }, 5));
        return display;
    }
    static KQMovieControllerThumbNSWindow* thumbOf(Movie_Display_Class__* display)
    {
        return display->c_controller_Overlay_Window->getKQMovieControllerThumbNSWindow();
    }
    // A movie of the pattern with chapters every second (4 of them), as wide as asked.
    static CFRef<QTMovie*> chapteredMovie(int width)
    {
        const std::string name = "wide" + std::to_string(width) + ".mov";
        if (!std::filesystem::exists(path(name.c_str()))) {
            EXPECT_TRUE(platform::media::WriteTestPatternMovie(path(name.c_str()), {width, 32, 10, 40}));
        }
        CFRef<QTMovie*> movie = openMovie(name.c_str());
        const TimeScale scale = GetMovieTimeScale(movie->quickTimeMovie());
        std::vector<MovieChapter> chapters;
        for (int k = 0; k < 4; ++k)
            chapters.push_back({k * scale, scale, "Chapter " + std::to_string(k + 1)});
        EXPECT_EQ(AddMovieChapterTrack(movie->quickTimeMovie(), chapters), noErr);
        return movie;
    }
};

TEST(CutMarkerDrag, TheNearerMarkerIsChosenAndADragCanHandItOver)
{
    Movie_Display_Class__ display;
    struct Choice {
        double p;
        SInt32 want;
    };
    display.cut_Marker_1 = 0.2;
    display.cut_Marker_2 = 0.6;
    for (const Choice& c : {Choice{0.4, 1}, Choice{0.39, 0}, Choice{0.0, 0}, Choice{0.9, 1}})
        EXPECT_EQ(display.getClosestCutCopyPasteMarker(c.p), c.want) << c.p;
    display.cut_Marker_1 = display.cut_Marker_2 = 0.5;
    EXPECT_EQ(display.getClosestCutCopyPasteMarker(0.3), 1) << "a tie goes to marker 1";

    struct Drag {
        const char* name;
        std::vector<double> path;
        double want1, want2;
    };
    const Drag drags[] = {
        {"marker 0 follows the mouse", {0.2, 0.1, 0.05}, 0.05, 0.6},
        {"past marker 1 the drag moves marker 1", {0.25, 0.5, 0.7}, 0.25, 0.7},
        {"left of the slider gives 0", {0.1, -0.5}, 0.0, 0.6},
        {"right of the slider gives 1", {0.7, 1.4}, 0.2, 1.0},
    };
    for (const Drag& d : drags) {
        display.cut_Marker_1 = 0.2;
        display.cut_Marker_2 = 0.6;
        KQCutMarkerDrag drag;
        for (double p : d.path)
            drag.dragTo(display, p);
        EXPECT_DOUBLE_EQ(display.cut_Marker_1, d.want1) << d.name;
        EXPECT_DOUBLE_EQ(display.cut_Marker_2, d.want2) << d.name;
        EXPECT_TRUE(display.dragging_Cut_Marker) << d.name;
    }
}

TEST_F(ControllerWindow, ThePlayHeadGoesToAProportionOfTheMovie)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    for (const auto& [p, want] : {std::pair{0.5, 2.0}, std::pair{0.25, 1.0}, std::pair{1.5, 4.0}, std::pair{-0.2, 0.0}}) {
        display->setPlayHeadToProportionThroughMovie(p);
        EXPECT_NEAR(seconds(movie.get()), want, 1e-6) << p;
    }
}

TEST_F(ControllerWindow, AShiftPressOnTheStandardSliderDragsTheNearerCutMarker)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    // The standard controller's slider, two levels below the movie view: track x 9 … 193.
    const auto bar = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 200, 16)));
    const auto slider = CFRef<NSSlider*>::adopt(new NSSlider(NSMakeRect(0, 0, 200, 16)));
    bar->addSubview(slider.get());
    display->qt_Movie_View->addSubview(bar.get());
    display->cut_Marker_1 = 0.2;
    display->cut_Marker_2 = 0.6;
    NSWindow* window = display->c_ns_Window_MD;
    const auto press = [window](double x, NSEventModifierFlags flags) {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeLeftMouseDown, NSMakePoint(x, 8), flags, 0, window->windowNumber(), nullptr, 0, 1, 1);
    };
    EXPECT_EQ(display->moveClosestCutMarkerToPositionClcikedInController(press(50, 0)), 0) << "without Shift";
    EXPECT_EQ(display->moveClosestCutMarkerToPositionClcikedInController(press(198, NSEventModifierFlagShift)), 0)
        << "outside the track";
    EXPECT_EQ(display->cut_Marker_1, 0.2);

    const NSRect content = window->contentRectForFrameRect(window->frame());
    const auto global = [&content](double x) {
        return Point{static_cast<SInt16>(platform::mainScreenHeight() - content.origin.y - 8),
                     static_cast<SInt16>(content.origin.x + x)};
    };
    ScriptedDrag drag({global(9 + 0.3 * 184), global(9 + 0.05 * 184), global(0)});
    EXPECT_EQ(display->moveClosestCutMarkerToPositionClcikedInController(press(9 + 0.25 * 184, NSEventModifierFlagShift)), 1);
    EXPECT_DOUBLE_EQ(display->cut_Marker_1, 0.0) << "dragged beyond the track's start";
    EXPECT_DOUBLE_EQ(display->cut_Marker_2, 0.6);
    EXPECT_EQ(seconds(movie.get()), 0.0) << "the movie follows the marker";
    bar->removeFromSuperview();
}

TEST_F(ControllerWindow, ChapterMarkersComeFromTheChapterTrackAtMostAThousand)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    const TimeValue duration = GetMovieDuration(movie->quickTimeMovie());
    std::vector<MovieChapter> chapters;
    for (int k = 0; k < 1200; ++k)
        chapters.push_back({k * 2, 2, "c"});
    ASSERT_EQ(AddMovieChapterTrack(movie->quickTimeMovie(), chapters), noErr);
    display->setMarkerProportions({0.9});
    EXPECT_EQ(display->TAB_marker_strip___Set_instance_PROPORTION_markers_according_to_Chapter_track_times__y503(), 0);
    const std::vector<double>& markers = display->markerProportions();
    ASSERT_EQ(display->marker_Count, 1001) << "appended to the markers there were";
    EXPECT_EQ(markers[1], 0.9);
    EXPECT_EQ(markers[2], 0.0);
    EXPECT_DOUBLE_EQ(markers[1001], 999.0 * 2 / duration);

    Movie_Display_Class__ empty;
    EXPECT_EQ(empty.TAB_marker_strip___Set_instance_PROPORTION_markers_according_to_Chapter_track_times__y503(), -1);
}

TEST_F(ControllerWindow, ATinyMovieWindowIsShownAndDoubledUntilItIsWideEnough)
{
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("tiny.mov"), {20, 16, 10, 10}));
    const CFRef<QTMovie*> movie = openMovie("tiny.mov");
    NSWindow* window = nullptr;
    WindowRef ref = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0), 0);
    windows_.push_back(window);
    Movie_Display_Class__* display = Movie_Display_Object(ref);
    display->minimum_Width = 0;
    display->QTMOVIE__Attach_Movie_to_Window(movie.get(), movie->quickTimeMovie(), 1);
    ASSERT_LT(window->frame().size.width, 100);
    ASSERT_FALSE(window->isVisible());
    display->CheckThatMovieIsShowing();
    EXPECT_TRUE(window->isVisible());
    EXPECT_GE(window->frame().size.width, 100);
    Rect box{};
    GetMovieBox_(movie->quickTimeMovie(), &box);
    EXPECT_EQ(box.right - box.left, 160) << "doubled three times";
}

TEST_F(ControllerWindow, TheBarLiesAlongTheMovieWindowWhileItShows)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = shown(movie.get());
    KQMovieControllerOverlayNSWindow* bar = display->c_controller_Overlay_Window;
    NSWindow* window = display->c_ns_Window_MD;
    EXPECT_EQ(bar->parentWindow(), window);
    EXPECT_TRUE(bar->isVisible());
    const NSRect host = window->frame();
    EXPECT_EQ(bar->frame(), NSMakeRect(host.origin.x, host.origin.y, host.size.width, kMovieControllerBarHeight));
    EXPECT_EQ(thumbOf(display)->parentWindow(), bar);
    EXPECT_TRUE(thumbOf(display)->ignoresMouseEvents());

    window->orderOut();
    bar->positionThumb();
    EXPECT_FALSE(bar->isVisible()) << "hidden with its movie window";
    EXPECT_FALSE(thumbOf(display)->isVisible());
    window->makeKeyAndOrderFront();
    bar->positionThumb();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(thumbOf(display)->isVisible());
}

TEST_F(ControllerWindow, TheThumbCentresOnThePlayPositionAndFreezesWhileTheWindowMoves)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = shown(movie.get());
    KQMovieControllerOverlayNSWindow* bar = display->c_controller_Overlay_Window;
    KQMovieControllerThumbNSWindow* thumb = thumbOf(display);
    EXPECT_EQ(thumb->frame().size, (NSSize{50, 50}));
    const auto expected = [&](double p) {
        const NSRect P = display->c_ns_Window_MD->frame();
        const NSRect R = bar->getInsideControllerRect();
        const double y = std::max(0.0, std::floor(P.origin.y + R.size.height / 2 + 25 + 1)) - 50;
        return NSMakePoint(P.origin.x + R.origin.x + R.size.width * p - 25 - 1, y);
    };
    struct Case {
        double seconds, proportion;
    };
    for (const Case& c : {Case{2, 0.5}, Case{1, 0.25}, Case{4, 1.0}}) {
        setSeconds(movie.get(), c.seconds);
        EXPECT_DOUBLE_EQ(thumb->getProportionThroughMovie(), c.proportion);
        bar->positionThumb();
        EXPECT_EQ(thumb->frame().origin, expected(c.proportion)) << c.seconds;
    }

    KQMovieControllerThumbNSWindow::pauseThumbUpdatesBecauseMoving(display->c_ns_Window_MD);
    setSeconds(movie.get(), 2);
    bar->positionThumb();
    EXPECT_EQ(thumb->frame().origin, expected(1.0)) << "frozen while the window moves";
    KQMovieControllerThumbNSWindow::unPauseThumbUpdatesBecauseMoving(display->c_ns_Window_MD);
    EXPECT_EQ(thumb->frame().origin, expected(0.5)) << "and jumps to the play position after";
}

TEST_F(ControllerWindow, TheThumbShowsTheKnobAndLetsTheMouseThrough)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = shown(movie.get());
    KQMovieControllerThumbNSWindow* thumb = thumbOf(display);
    ASSERT_NE(NSImage::imageNamed(KQMovieControllerViewForThumbWindow::thumbImageStr()), nullptr);
    ASSERT_TRUE(testsupport::runUntil([thumb] { return thumb->isVisible(); }, 5));
    const CFRef<CGImageRef> picture = CFRef<CGImageRef>::adopt(CGWindowListCreateImage(thumb));
    ASSERT_NE(picture, nullptr);
    const CFRef<CFDataRef> rgba = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(picture.get()));
    const std::size_t width = CGImageGetWidth(picture.get());
    const auto alpha = [&](std::size_t x, std::size_t y) {
        return CFDataGetBytePtr(rgba.get())[(y * width + x) * 4 + 3];
    };
    const std::size_t middle = width / 2;
    EXPECT_EQ(alpha(middle, middle), 255) << "the knob in the middle";
    EXPECT_EQ(CFDataGetBytePtr(rgba.get())[(middle * width + middle) * 4], 0xF4) << "its light face";
    EXPECT_EQ(alpha(2, 2), 0) << "clear around it";

    // Without compositing the window shows through its shape: the knob's pixels only, so no dark
    // square around the knob.
    const QWidget* host = platform::hostWidgetOf(thumb);
    ASSERT_NE(host, nullptr);
    const QRegion shape = host->mask();
    const int side = static_cast<int>(thumb->frame().size.width);
    EXPECT_TRUE(shape.contains(QPoint(side / 2, side / 2)));
    for (const QPoint corner : {QPoint(2, 2), QPoint(side - 3, 2), QPoint(2, side - 3), QPoint(side - 3, side - 3)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (shape.contains(QPoint(x, y)))
                EXPECT_GT(alpha(x, y), 0) << "painted where shown: " << x << "," << y;
}

// The knob's window takes the mouse from the toolkit (a window manager's frame around a window
// transparent for input would keep the press) and passes press, drag and release to the bar below:
// the knob drags the movie as a press on the slider does.
TEST_F(ControllerWindow, TheKnobDragsTheMovieThroughTheBarBelowIt)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = shown(movie.get());
    KQMovieControllerThumbNSWindow* thumb = thumbOf(display);
    ASSERT_TRUE(testsupport::runUntil([thumb] { return thumb->isVisible(); }, 5));
    const NSRect track = display->c_controller_Overlay_Window->getInsideControllerRect();
    const NSRect host = display->c_ns_Window_MD->frame();
    const double knobY = thumb->frame().origin.y + thumb->frame().size.height / 2;
    // An event as the toolkit hands it to the knob's window, at a point of the screen.
    const auto send = [thumb](NSEventType type, double x, double y) {
        const NSRect at = thumb->frame();
        thumb->sendEvent(
            NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                type, NSMakePoint(x - at.origin.x, y - at.origin.y), 0, 0, thumb->windowNumber(), nullptr, 0, 1, 1));
    };
    const auto onTrack = [&](double proportion) { return host.origin.x + track.origin.x + proportion * track.size.width; };
    send(NSEventTypeLeftMouseDown, thumb->frame().origin.x + thumb->frame().size.width / 2, knobY);
    send(NSEventTypeLeftMouseDragged, onTrack(0.4), knobY);
    send(NSEventTypeLeftMouseDragged, onTrack(0.75), knobY);
    send(NSEventTypeLeftMouseUp, onTrack(0.75), knobY);
    EXPECT_NEAR(KQCurrentProportionThroughMovieV2(movie.get()), 0.75, 0.02);
}

TEST_F(ControllerWindow, AChapteredMovieGetsItsPopUpAtTheRightEndOfTheBar)
{
    const CFRef<QTMovie*> movie = chapteredMovie(298);
    Movie_Display_Class__* display = shown(movie.get());
    KQMovieControllerOverlayNSWindow* bar = display->c_controller_Overlay_Window;
    ASSERT_EQ(display->c_ns_Window_MD->frame().size.width, 300);
    KQChapterPopUpButton* popUp = bar->chapterPopUpButton();
    ASSERT_NE(popUp, nullptr);
    EXPECT_FALSE(popUp->isHidden());
    const NSRect frame = popUp->frame();
    const CGFloat width = frame.size.width;
    EXPECT_EQ(frame.origin.x, 300 - width);
    EXPECT_EQ(width, std::min<CGFloat>(90, popUp->sizeToFitWidth()));
    EXPECT_EQ(bar->movieControllerNSView()->frame().size.width, 300 - width);
    const NSRect track = bar->getInsideControllerRect();
    EXPECT_LE(track.origin.x + track.size.width, frame.origin.x) << "the slider ends before the popup";

    const CFRef<QTMovie*> plain = openMovie();
    Movie_Display_Class__* without = shown(plain.get());
    EXPECT_TRUE(!without->c_controller_Overlay_Window->chapterPopUpButton() ||
                without->c_controller_Overlay_Window->chapterPopUpButton()->isHidden());
    EXPECT_EQ(without->c_controller_Overlay_Window->movieControllerNSView()->frame().size.width,
              without->c_ns_Window_MD->frame().size.width);
}

}  // namespace
