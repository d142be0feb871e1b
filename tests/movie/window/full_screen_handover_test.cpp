#include "movie/full_screen_notices.h"
#include "moviewindow/full_screen.h"
#include "moviewindow/full_screen_handover.h"
#include "moviewindow/instance_edit_movie.h"
#include "platform/appkit/notification_center.h"

#include "movie/movie_windows_fixture.h"

#include <gtest/gtest.h>

namespace {

class FullScreenHandover : public MovieWindowsTest {
protected:
    void SetUp() override
    {
        exitToken_ = NSNotificationCenter::defaultCenter()->addObserver(
            KQMovieDidExitFullScreenNotification, nullptr, [this](const NSNotification&) { ++exits_; });
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter()->removeObserver(exitToken_);
        closePresentations();
        for (NSWindow* window : NSWindow::windows())
            if (Quick_Popup_Object(window->windowRef_()) || window->level() == NSScreenSaverWindowLevel)
                window->close();
        MovieWindowsTest::TearDown();
    }

    static Movie_Display_Class__* presentation()
    {
        for (NSWindow* window : NSWindow::windows())
            if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()); display && display->full_Screen)
                return display;
        return nullptr;
    }
    static bool transitionShown()
    {
        for (NSWindow* window : NSWindow::windows())
            if (window->level() == NSScreenSaverWindowLevel && window->isVisible())
                return true;
        return false;
    }

    int exits_ = 0;
    NSNotificationCenter::Token exitToken_ = 0;
};

TEST_F(FullScreenHandover, EndingFromCodeClosesThePresentationAndSaysSo)
{
    EXPECT_EQ(KQExitFullScreenMode(), 0);
    const CFRef<QTMovie*> movie = openMovie();
    ASSERT_NE(FULL_SCREEN__Present_Movie(movie.get(), nullptr, 0), nullptr);
    EXPECT_EQ(KQExitFullScreenMode(), 1);
    EXPECT_EQ(presentation(), nullptr);
    EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 0);
    EXPECT_EQ(exits_, 1);
}

TEST_F(FullScreenHandover, ANewInstanceEditMovieTakesOverThePresentationWithoutLeavingFullScreen)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* home = showInDisplayWindow(movie.get());
    ASSERT_NE(FULL_SCREEN__Present_Movie(movie.get(), nullptr, 0), nullptr);
    Movie_Display_Class__* first = presentation();
    ASSERT_NE(first, nullptr);

    auto* edit = new Quick_Popup_Movie_class__(movie.get(), 1, 3, home->c_ns_Window_MD, home->window_Ref_MD, Point{60, 60});
    ASSERT_NE(edit->c_ns_Window_QP, nullptr);
    const Movie edited = edit->q_Movie_QP;
    EXPECT_TRUE(testsupport::runUntil(transitionShown, 2.0)) << "a picture covers the switch";
    EXPECT_TRUE(testsupport::runUntil([&] {
        const Movie_Display_Class__* now = presentation();
        return now && now->q_Movie_MD == edited;
    }, 3.0));
    EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 1);
    EXPECT_EQ(presentation()->synchronized_Window, edit->window_Ref_QP) << "the presentation follows the new window";
    EXPECT_TRUE(testsupport::runUntil([] { return !transitionShown(); }, 2.0)) << "the picture goes";
    EXPECT_EQ(exits_, 0) << "full screen was never left";

    closePresentations();
    EXPECT_EQ(exits_, 1);
}

TEST_F(FullScreenHandover, WithoutAPresentationAnInstanceEditMovieOpensAlone)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* home = showInDisplayWindow(movie.get());
    new Quick_Popup_Movie_class__(movie.get(), 1, 3, home->c_ns_Window_MD, home->window_Ref_MD, Point{60, 60});
    testsupport::runUntil([] { return false; }, 0.5);
    EXPECT_EQ(presentation(), nullptr);
    EXPECT_FALSE(transitionShown());
}

}  // namespace
