// The movie overlay window: one per movie window, lying over the movie view as it moves, its
// close button and timeline controls in full screen only, its clicks, and the overlays of source
// movie windows.
#include "movie/services.h"
#include "tests/movie/movie_windows_fixture.h"

#include "movie/movie_view.h"
#include "moviewindow/floating_controls.h"
#include "drawing/drawing_overlay.h"
#include "moviewindow/movie_overlay_window.h"
#include "platform/appkit/application.h"
#include "ui/windows/info_panel_modes.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/views/view_hosting.h"
#include "model/timeline/time_line.h"

#include <QWidget>

#include <algorithm>

namespace {

NSEvent* leftMouseDown(NSWindow* window, NSEventModifierFlags flags)
{
    return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        NSEventTypeLeftMouseDown, NSMakePoint(5, 5), flags, 0, window->windowNumber(), nullptr, 0, 1, 1);
}

// The movie view's bounds on the screen.
NSRect movieViewOnScreen(QTMovieView__MD_AM_Y* view)
{
    NSWindow* host = view->window();
    const NSRect content = host->contentRectForFrameRect(host->frame());
    return NSOffsetRect(view->convertRect_toView(view->bounds(), nullptr), content.origin.x, content.origin.y);
}

class MovieOverlay : public MovieWindowsTest {
protected:
    ~MovieOverlay() override { closePresentations(); }

    CFRef<QTMovie*> movie_ = openMovie();
};

TEST_F(MovieOverlay, OneOverlayLiesOverTheMovieViewWhereverItGoes)
{
    Movie_Display_Class__* display = showInDisplayWindow(movie_.get());
    KQMovieOverlayWindowController* overlay = display->movieOverlay();
    ASSERT_NE(overlay, nullptr);
    display->makeMovieOverlay(CFSTR("test"));
    EXPECT_EQ(display->movieOverlay(), overlay) << "a second request keeps the first overlay";

    NSWindow* window = overlay->window();
    EXPECT_EQ(window->parentWindow(), display->c_ns_Window_MD);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isOpaque());
    EXPECT_EQ(window->styleMask(), NSWindowStyleMaskBorderless);
    EXPECT_NE(CFStringFind(CFRef<CFStringRef>::adopt(window->copyDescription()).get(), CFSTR("KQMovieOverlayWindow:"), 0).location,
              kCFNotFound);
    EXPECT_EQ(window->frame(), movieViewOnScreen(display->qt_Movie_View));

    // The view grows, and the window moves partly off the screen: the overlay follows at once.
    display->qt_Movie_View->setFrameSize(NSMakeSize(200, 150));
    EXPECT_EQ(window->frame(), movieViewOnScreen(display->qt_Movie_View));
    display->c_ns_Window_MD->setFrameOrigin(NSMakePoint(-120, -60));
    EXPECT_EQ(window->frame(), movieViewOnScreen(display->qt_Movie_View));

    // Only the controls show of the overlay, and only while they are shown: elsewhere the movie.
    QWidget* host = platform::hostWidgetOf(window);
    ASSERT_NE(host, nullptr);
    const QRect whole(QPoint(0, 0), host->size());
    EXPECT_FALSE(host->mask().intersects(whole));
    overlay->movieController()->showControls();
    NSView* panel = overlay->movieController()->view();
    const NSRect panelFrame = panel->frame();
    const QPoint middle(static_cast<int>(panelFrame.origin.x + panelFrame.size.width / 2),
                        static_cast<int>(host->height() - panelFrame.origin.y - panelFrame.size.height / 2));
    EXPECT_TRUE(host->mask().contains(middle));
    EXPECT_FALSE(host->mask().contains(QPoint(1, 1)));
    panel->setHidden(true);
    EXPECT_FALSE(host->mask().intersects(whole));

    // Outside full screen: the movie controls only.
    EXPECT_NE(overlay->movieController(), nullptr);
    EXPECT_EQ(overlay->timelineController(), nullptr);
    EXPECT_EQ(overlay->closeButton(), nullptr);
    EXPECT_EQ(overlay->closeButtonView(), nullptr);

    // It hides and shows with the movie window.
    display->c_ns_Window_MD->orderOut();
    EXPECT_FALSE(window->isVisible());
    display->c_ns_Window_MD->orderFront();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWindow(), display->c_ns_Window_MD);

    display->destroyMovieOverlay();
    EXPECT_EQ(display->movieOverlay(), nullptr);
    EXPECT_FALSE(NSWindow::isLive(window));
    EXPECT_TRUE(display->c_ns_Window_MD->childWindows().empty() ||
                std::find(display->c_ns_Window_MD->childWindows().begin(), display->c_ns_Window_MD->childWindows().end(),
                          window) == display->c_ns_Window_MD->childWindows().end());
}

// However narrow the movie, its controls lie within it: their panel narrows to the movie's width,
// its shown controls lie within it and apart, and the least needed ones hide first.
TEST_F(MovieOverlay, TheControlsFitTheWidthOfTheMovie)
{
    Movie_Display_Class__* display = showInDisplayWindow(movie_.get());
    KQMovieOverlayWindowController* overlay = display->movieOverlay();
    ASSERT_NE(overlay, nullptr);
    KQMovieFloatingControlsViewController* controls = overlay->movieController();
    controls->showControls();
    controls->playAction();   // the refresh runs while the movie plays
    NSView* panel = controls->view();
    const struct {
        CGFloat movieWidth, panelWidth;
        bool wheel, loopAndRate, volume;
    } cases[] = {
        {640, 508, true, true, true},
        {470, 470, true, true, true},
        {320, 320, false, true, true},   // a 640-wide capture shown halved
        {200, 200, false, false, false},
    };
    for (const auto& c : cases) {
        display->qt_Movie_View->setFrameSize(NSMakeSize(c.movieWidth, 180));
        const NSRect frame = panel->frame();
        EXPECT_EQ(frame.size.width, c.panelWidth) << c.movieWidth;
        EXPECT_GE(frame.origin.x, 0) << c.movieWidth;
        EXPECT_LE(frame.origin.x + frame.size.width, c.movieWidth) << c.movieWidth;
        EXPECT_EQ(!controls->jogShuttleView()->isHidden(), c.wheel) << c.movieWidth;
        EXPECT_EQ(!controls->loopButton()->isHidden(), c.loopAndRate) << c.movieWidth;
        EXPECT_EQ(!controls->rateButton()->isHidden(), c.loopAndRate) << c.movieWidth;
        EXPECT_EQ(!controls->volumeButton()->isHidden(), c.volume) << c.movieWidth;
        EXPECT_NE(controls->moviePlayButton()->isHidden(), controls->moviePauseButton()->isHidden()) << c.movieWidth;
        const CGFloat sliderWidth = controls->movieTimeSlider()->frame().size.width;
        EXPECT_GE(sliderWidth, 30) << c.movieWidth;
        EXPECT_NEAR(controls->refreshInterval(), std::max(0.02, 4.0 / sliderWidth), 1e-9)
            << c.movieWidth << ": about a point of the 4 s movie's slider per refresh";
        std::vector<NSRect> shown;
        for (NSView* part : panel->subviews()) {
            if (part->isHidden())
                continue;
            const NSRect at = part->frame();
            EXPECT_GE(at.origin.x, 0) << c.movieWidth;
            EXPECT_LE(at.origin.x + at.size.width, frame.size.width) << c.movieWidth;
            for (const NSRect& other : shown)
                EXPECT_FALSE(NSIntersectsRect(at, other)) << c.movieWidth << ": controls overlap at x " << at.origin.x;
            shown.push_back(at);
        }
    }
    controls->pauseAction();
}

TEST_F(MovieOverlay, AWindowWithoutItsMovieGetsNoOverlay)
{
    NSWindow* window = nullptr;
    WindowRef ref = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0), 0);
    windows_.push_back(window);
    testing::internal::CaptureStderr();
    Movie_Display_Object(ref)->makeMovieOverlay(nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("c_ns_Window_MD && qt_Movie_MD && qt_Movie_View"), std::string::npos);
    EXPECT_EQ(Movie_Display_Object(ref)->movieOverlay(), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(KQMovieOverlayWindowController::initWithMovieView_sourceType(nullptr, nullptr), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("movieView"), std::string::npos);
}

TEST_F(MovieOverlay, AClickMakesTheMovieWindowMainAndOptionShiftRearrangesTheAngles)
{
    Movie_Display_Class__* display = showInDisplayWindow(movie_.get());
    NSWindow* overlay = display->movieOverlay()->window();
    auto other = CFRef<NSWindow*>::adopt(new NSWindow(200, 100));
    other->setReleasedWhenClosed(false);
    other->makeKeyAndOrderFront();
    ASSERT_TRUE(other->isMainWindow());

    int rearranged = 0;
    MovieServices& services = movieServices();
    const auto kept = services.moveTracksAround;
    services.moveTracksAround = [&](NSView* view, const NSEvent* event) {
        ++rearranged;
        EXPECT_EQ(view, display->qt_Movie_View);
        EXPECT_EQ(event->windowNumber(), display->c_ns_Window_MD->windowNumber());
        return true;
    };
    overlay->sendEvent(leftMouseDown(overlay, NSEventModifierFlagOption | NSEventModifierFlagShift));
    EXPECT_EQ(rearranged, 1);
    EXPECT_TRUE(other->isMainWindow()) << "a rearranging click goes no further";

    overlay->sendEvent(leftMouseDown(overlay, 0));
    EXPECT_EQ(rearranged, 1);
    EXPECT_TRUE(display->c_ns_Window_MD->isMainWindow());
    EXPECT_TRUE(display->c_ns_Window_MD->isKeyWindow()) << "the movie window keeps the keys";
    services.moveTracksAround = kept;
    other->close();
}

TEST_F(MovieOverlay, InFullScreenACloseButtonEndsThePresentation)
{
    const WindowRef presented = FULL_SCREEN__Present_Movie(movie_.get(), nullptr, 0);
    ASSERT_NE(presented, nullptr);
    Movie_Display_Class__* display = Movie_Display_Object(presented);
    KQMovieOverlayWindowController* overlay = display->movieOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->window()->frame(), movieViewOnScreen(display->qt_Movie_View));
    EXPECT_NE(overlay->timelineController(), nullptr);

    // The close button: one image width from the left, two image heights below the top.
    KQFadeCloseButtonView* close = overlay->closeButtonView();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->superview(), NSWindow_contentView(overlay->window()));
    const NSSize area = display->qt_Movie_View->bounds().size;
    EXPECT_EQ(close->frame(), NSMakeRect(22, area.height - 44, 22, 22));
    ASSERT_EQ(close->subviews().size(), 1u);
    auto* button = dynamic_cast<NSButton*>(close->subviews().front());
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->image(), nullptr);
    EXPECT_EQ(button->image()->size(), NSMakeSize(22, 22));

    EXPECT_TRUE(button->performClick());
    EXPECT_TRUE(testsupport::runUntil([] { return g_FULL_SCREEN__MOVIES_ON == 0; }, 5));
    EXPECT_EQ(Movie_Display_Object(presented), nullptr);
}

// What the inspector asks the focused windows for: the owner of the drawing over the movie, also
// when no view of the movie window has the keys, as after a presentation of the movie has ended.
TEST_F(MovieOverlay, TheMovieWindowOffersTheInspectorOfTheDrawingOverItsMovie)
{
    ASSERT_NE(NSApp, nullptr);
    Movie_Display_Class__* display = showInDisplayWindow(movie_.get());
    KQMovieOverlayWindowController* overlay = display->movieOverlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->drawingOverlay(), nullptr);
    NSObject* owner = overlay->drawingOverlay()->inspectorFocusOwner();
    ASSERT_NE(owner, nullptr);
    NSWindow* window = display->c_ns_Window_MD;
    const auto askedOwner = [] {
        KQInspectorFocusResponder* responder = NSApp->targetForAction<KQInspectorFocusResponder>();
        return responder ? responder->inspectorFocusOwner() : nullptr;
    };
    window->makeFirstResponder(nullptr);
    EXPECT_EQ(askedOwner(), owner) << "no view has the keys";

    ASSERT_NE(FULL_SCREEN__Present_Movie(movie_.get(), nullptr, 0), nullptr);
    closePresentations();
    window->makeKeyAndOrderFront();
    EXPECT_EQ(askedOwner(), owner) << "after the presentation";

    NSWindow* sourceWindow = showInSourceMovieWindow(movie_.get(), CFSTR("clip"));
    auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(sourceWindow->windowRef_(), SOURCE_MOVIE_WINDOW));
    auto* sourceResponder = dynamic_cast<KQInspectorFocusResponder*>(sourceWindow);
    ASSERT_NE(sourceResponder, nullptr);
    EXPECT_EQ(sourceResponder->inspectorFocusOwner(), nullptr) << "a source movie window without its overlay";
    source->makeMovieOverlay();
    ASSERT_NE(source->movieOverlay(), nullptr);
    ASSERT_NE(source->movieOverlay()->drawingOverlay(), nullptr);
    EXPECT_EQ(sourceResponder->inspectorFocusOwner(), source->movieOverlay()->drawingOverlay()->inspectorFocusOwner());
    sourceWindow->close();
}

TEST_F(MovieOverlay, TheLinkGivesTheSourceMovieWindowItsOverlayAndClosingTakesItAway)
{
    NSWindow* sourceWindow = showInSourceMovieWindow(movie_.get(), CFSTR("clip"));
    sourceWindow->orderFront();
    auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(sourceWindow->windowRef_(), SOURCE_MOVIE_WINDOW));
    EXPECT_EQ(source->movieOverlay(), nullptr);

    Time_Line__ timeline;
    auto timelineWindow = CFRef<NSWindow*>::retain(new NSWindow(300, 200));
    ASSERT_EQ(WINDOW_LIST_PRV__Add_Window(timelineWindow.get(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW), 1);
    ASSERT_EQ(Link_Timeline_and_Source_Movie_Windows(timelineWindow->windowRef_(), sourceWindow->windowRef_(), 0), 0);
    KQMovieOverlayWindowController* overlay = source->movieOverlay();
    ASSERT_NE(overlay, nullptr);
    NSWindow* window = overlay->window();
    EXPECT_EQ(window->parentWindow(), sourceWindow);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->frame(), movieViewOnScreen(source->movie_view));
    source->makeMovieOverlay();
    EXPECT_EQ(source->movieOverlay(), overlay);

    sourceWindow->close();
    EXPECT_FALSE(NSWindow::isLive(window));
    WINDOW_LIST_PRV__Remove_Window(timelineWindow.get());
    timelineWindow->close();
}

}  // namespace
