// Minimising a timeline window takes its play-head line and source movie window out of sight and
// bringing it back shows them again.
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/view_hosting.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "timeline/window/play_head.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/window_miniaturising.h"
#include "ui/windows/play_head_line_window.h"

#include <QApplication>
#include <QWidget>

TEST_F(ShownTimelineTest, MinimisingHidesTheLineAndTheMovieWindowUntilTheTimelineComesBack)
{
    WindowRef movieRef = nullptr;
    NSWindow* movie = nullptr;
    ASSERT_EQ(Create_new_Source_Movie_Class_Window(movieRef, movie), 0);
    ASSERT_EQ(Link_Timeline_and_Source_Movie_Windows(window_, movieRef, 0), 0);
    movie->orderFront();
    NSWindow* line = timeline_->window_state().c_LINE_CURSOR__ns_Window;
    ASSERT_NE(line, nullptr);
    PLAY_HEAD__Position_Timeline_Cursor_window(*timeline_, 200);
    ASSERT_TRUE(line->isVisible());
    QWidget* shown = platform::hostWidgetOf(host_);
    ASSERT_NE(shown, nullptr);

    shown->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(host_->isMiniaturized());
    EXPECT_FALSE(line->isVisible());
    EXPECT_FALSE(movie->isVisible());
    PLAY_HEAD__Position_Timeline_Cursor_window(*timeline_, 250);
    EXPECT_FALSE(line->isVisible()) << "the play-head keeps its line away while the window is minimised";

    shown->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(host_->isMiniaturized());
    EXPECT_EQ(line->alphaValue(), 1);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(movie->isVisible());
}
