#include "movie/full_screen_notices.h"
#include "app/delegate_actions.h"
#include "core/window_types.h"
#include "moviemaking/making/movies_from_rows.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/fullscreen/full_screen_sync.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/notification_center.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/window_registry.h"

#include "movie/movie_windows_fixture.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

class FullScreenNotices : public MovieWindowsTest {
protected:
    void SetUp() override
    {
        for (CFStringRef name : {KQMovieDidEnterFullScreenNotification, KQMovieDidExitFullScreenNotification})
            tokens_.push_back(NSNotificationCenter::defaultCenter()->addObserver(
                name, nullptr, [this, name](const NSNotification& notice) {
                    heard_.push_back({name, notice.object()});
                }));
    }
    void TearDown() override
    {
        for (auto token : tokens_)
            NSNotificationCenter::defaultCenter()->removeObserver(token);
        closePresentations();
        MovieWindowsTest::TearDown();
    }

    struct Heard {
        CFStringRef name;
        const void* object;
    };
    std::vector<Heard> heard_;
    std::vector<NSNotificationCenter::Token> tokens_;
};

TEST_F(FullScreenNotices, APresentationIsAnnouncedWhenReadyAndWhenItEnds)
{
    const CFRef<QTMovie*> movie = openMovie();
    const WindowRef presented = FULL_SCREEN__Present_Movie(movie.get(), nullptr, 0);
    ASSERT_NE(presented, nullptr);
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0].name, KQMovieDidEnterFullScreenNotification);
    // The notice carries the copy that the presentation plays.
    const Movie_Display_Class__* display = Movie_Display_Object(presented);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(heard_[0].object, display->qt_Movie_MD.get());
    EXPECT_NE(heard_[0].object, movie.get());

    EXPECT_TRUE(FULL_SCREEN__Handle_Key(presented, 0x35));
    ASSERT_EQ(heard_.size(), 2u);
    EXPECT_EQ(heard_[1].name, KQMovieDidExitFullScreenNotification);
    EXPECT_EQ(heard_[1].object, nullptr);
}

}  // namespace

namespace {

TEST_F(FullScreenNotices, ABlackCoverFadesToShowThePresentation)
{
    const CFRef<QTMovie*> movie = openMovie();
    const WindowRef presented = FULL_SCREEN__Present_Movie(movie.get(), nullptr, 0);
    ASSERT_NE(presented, nullptr);
    NSView* content = NSWindow_contentView(NSWindow::fromWindowRef(presented));
    const CFRef<NSView*> cover = CFRef<NSView*>::retain(content->subviews().back());
    ASSERT_TRUE(NSEqualRects(cover->frame(), content->bounds()));
    EXPECT_EQ(cover->hitTest(NSMakePoint(10, 10)), nullptr) << "clicks pass through";
    const QImage covered = content->widget_()->grab().toImage();
    EXPECT_EQ(qGray(covered.pixel(covered.width() / 2, covered.height() / 2)), 0);
    EXPECT_TRUE(testsupport::runUntil([&] { return cover->superview() == nullptr; }, 2.0));
    // A loaded machine may still be decoding the first picture when the cover has gone.
    const auto movieShows = [&] {
        const QImage shown = content->widget_()->grab().toImage();
        return qGray(shown.pixel(shown.width() / 2, shown.height() / 2)) > 0;
    };
    EXPECT_TRUE(testsupport::runUntil(movieShows, 5.0 * testsupport::kSlowdown)) << "the movie shows";
}

TEST_F(FullScreenNotices, APresentationCarriesTheInstanceMarkersOfItsHomeWindow)
{
    for (const std::vector<double>& markers : {std::vector<double>{0.25, 0.5, 0.75}, std::vector<double>{}}) {
        const CFRef<QTMovie*> movie = openMovie();
        showInDisplayWindow(movie.get())->setMarkerProportions(markers);
        ASSERT_EQ(Present_Front_Movie(0, 0), 0);
        const Movie_Display_Class__* shown = Movie_Display_Object(FULL_SCREEN__Presentation_Window());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->marker_Count, static_cast<SInt32>(markers.size()));
        std::vector<double> expected = markers;
        expected.insert(expected.begin(), 0.0);
        EXPECT_EQ(shown->markerProportions(), expected);
        closePresentations();
    }
}

}  // namespace

namespace {

// The full-screen action of the Windows menu presents the front movie once it is over, from a movie
// window in front; from a legacy code window it does nothing, and no window enters a full-screen
// mode of its own.
TEST_F(FullScreenNotices, TheFullScreenActionPresentsTheFrontMovieFromMovieWindowsOnly)
{
    const CFRef<QTMovie*> movie = openMovie();
    showInDisplayWindow(movie.get());
    NSWindow* display = windows_.back();
    auto* codeWindow = new NSWindow(NSMakeRect(40, 40, 200, 120), NSWindowStyleMaskTitled);
    WINDOW_LIST_PRV__Add_Window(codeWindow, BASE_CLASS_WINDOW, nullptr, CODE_INPUT_WINDOW);
    codeWindow->makeKeyAndOrderFront();
    ASSERT_TRUE(KQApplicationDelegateActions::shared()->tryToPerform_with(CFSTR("toggleFullScreen:"), nullptr));
    platform::eventPump().processPendingEvents();
    EXPECT_EQ(FULL_SCREEN__Presentation_Window(), nullptr);

    display->makeKeyAndOrderFront();
    ASSERT_TRUE(KQApplicationDelegateActions::shared()->tryToPerform_with(CFSTR("toggleFullScreen:"), nullptr));
    EXPECT_EQ(FULL_SCREEN__Presentation_Window(), nullptr) << "presented after the action";
    EXPECT_TRUE(testsupport::runUntil([] { return FULL_SCREEN__Presentation_Window() != nullptr; }));
    EXPECT_NE(FULL_SCREEN__Presentation_Window(), display->windowRef_()) << "the window itself stays as it is";
    closePresentations();
    WINDOW_LIST_PRV__Remove_Window(codeWindow);
    codeWindow->close();
}

// A timeline window, registered by its window reference, in front presents the front movie too.
TEST_F(FullScreenNotices, TheFullScreenActionPresentsFromATimelineWindowInFront)
{
    const CFRef<QTMovie*> movie = openMovie();
    showInDisplayWindow(movie.get());
    NSWindow* host = nullptr;
    const WindowRef timelineWindow = Create_new_TIMELINE_Window(0, host);
    const std::unique_ptr<Time_Line__> timeline(Class_TiLi(timelineWindow));
    ASSERT_NE(timeline, nullptr);
    ShowWindow(timelineWindow);
    host->makeKeyAndOrderFront();
    ASSERT_TRUE(KQApplicationDelegateActions::shared()->tryToPerform_with(CFSTR("toggleFullScreen:"), nullptr));
    EXPECT_TRUE(testsupport::runUntil([] { return FULL_SCREEN__Presentation_Window() != nullptr; }));
    closePresentations();
}

}  // namespace

namespace {

// With "FLAGS/<NEW MOVIES>" on the Desktop the action posts a request to the running copies
// instead of presenting.
TEST_F(FullScreenNotices, TheNewMoviesFlagTurnsPresentingIntoARequestToTheRunningCopies)
{
    const std::filesystem::path flags = std::filesystem::path(std::getenv("HOME")) / "Desktop" / "FLAGS";
    std::filesystem::create_directories(flags);
    std::ofstream(flags / "<NEW MOVIES>") << "";
    const CFRef<QTMovie*> movie = openMovie();
    showInDisplayWindow(movie.get());
    windows_.back()->makeKeyAndOrderFront();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(KQApplicationDelegateActions::shared()->tryToPerform_with(CFSTR("toggleFullScreen:"), nullptr));
    testsupport::runUntil([] { return false; }, 0.3);
    const std::string log = testing::internal::GetCapturedStderr();
    std::filesystem::remove_all(flags);
    EXPECT_EQ(FULL_SCREEN__Presentation_Window(), nullptr);
    EXPECT_NE(log.find("sending a request to play a full screen movie"), std::string::npos) << log;
    EXPECT_NE(log.find("kind \"play full screen movie\""), std::string::npos) << log;
}

}  // namespace
