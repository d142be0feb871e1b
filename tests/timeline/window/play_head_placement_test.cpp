// Where the play-head line of a timeline with its movie stands after the window changed size or was
// moved.
#include "tests/timeline/blank_movie.h"
#include "timeline/window/play_head.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"
#include "tests/timeline/timeline_window_fixture.h"

#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "tests/timeline/scripted_drag.h"
#include "support/environment.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/window_moving.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/play_head_line_window.h"

#include <QApplication>
#include <QWidget>

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

class PlayHeadPlacement : public TimelineWindowTest {
protected:
    PlayHeadPlacement() : folder_(fs::temp_directory_path() / ("qm_play_head_" + std::to_string(getpid())))
    {
        fs::create_directories(folder_);
        movie_ = Make_Blank_Movie(folder_ / "movie.mov", 600 * 700);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline.set_source_movie_window(movieWindow);
        timeline.Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie_);
        Initialise_Code_Instance_Attached_Movie_Times(timeline);
        double start = 0, play = 100, end = 633;
        timeline.Set_Movie_Times(start, play, end, 0);
        timeline.set_ns_window(NSWindow::fromWindowRef(timeline.window_ref()));
        timeline.ns_window()->orderFront();
        PLAY_HEAD__Create_LINE_Window(timeline);
    }
    ~PlayHeadPlacement() override
    {
        DisposeWindow(timeline.source_movie_window());
        CFRelease(movie_);
        fs::remove_all(folder_);
    }

    // The x of the line's centre in the timeline window's port.
    double lineCentre() const
    {
        const NSRect content = timeline.ns_window()->contentRectForFrameRect(timeline.ns_window()->frame());
        const NSRect line = timeline.window_state().c_LINE_CURSOR__ns_Window->frame();
        return line.origin.x + line.size.width / 2 - content.origin.x;
    }

    fs::path folder_;
    QTMovie* movie_ = nullptr;
};

TEST_F(PlayHeadPlacement, AWiderWindowMovesTheLineToThePlayHeadsNewX)
{
    timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
    EXPECT_EQ(timeline.window_state().c_last_playhead_x, 243);   // 143.5 + 100 s at one second per pixel
    EXPECT_EQ(lineCentre(), 243);

    SizeWindow(timeline.window_ref(), 1433, 400, false);   // the time area twice as wide
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
    EXPECT_EQ(timeline.window_state().c_last_playhead_x, 343);
    EXPECT_EQ(lineCentre(), 343);
}

TEST_F(PlayHeadPlacement, AWindowMovedByTheWindowManagerPlacesItsLineAtOnceAndAgainLater)
{
    registerTimelineWindowMoving();
    WINDOW_LIST_PRV__Add_Window(timeline.ns_window(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
    NSWindow* line = timeline.window_state().c_LINE_CURSOR__ns_Window;
    QWidget* shown = platform::hostWidgetOf(timeline.ns_window());
    ASSERT_NE(shown, nullptr);

    // A drag in progress skips placements; the end of the move places the line all the same.
    timeline.window_state().c_playhead_skip_count = 10;
    line->setFrameOrigin(NSMakePoint(0, 0));
    shown->move(shown->pos() + QPoint(60, 25));
    QApplication::processEvents();
    EXPECT_EQ(timeline.window_state().c_playhead_skip_count, 0);
    EXPECT_EQ(lineCentre(), 243);

    // Out of place once more, the line comes back by the later placements.
    line->setFrameOrigin(NSMakePoint(0, 0));
    EXPECT_TRUE(testsupport::runUntil([&] { return lineCentre() == 243; }, 3.0));
}

// While the button stays down after a move began, each tick of the drag timer keeps the line from
// being placed; the first tick without a button ends the timer, and so does the end of the move. A
// move that begins with the button up starts no drag.
TEST_F(PlayHeadPlacement, ADragKeepsTheLineStillOnlyWhileTheButtonIsDown)
{
    WINDOW_LIST_PRV__Add_Window(timeline.ns_window(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
    NSWindow* window = timeline.ns_window();
    {
        ScriptedDrag drag({{100, 100}, {104, 110}, {108, 120}});   // down for three polls
        Host_Window_Will_Move(window);
        ASSERT_TRUE(Has_drag_Window_Timer(window));
        Timer__Drag_Window(window);
        Timer__Drag_Window(window);
        EXPECT_EQ(timeline.window_state().c_playhead_skip_count, 10);
        EXPECT_TRUE(Has_drag_Window_Timer(window));
        Timer__Drag_Window(window);   // the button is up
        EXPECT_FALSE(Has_drag_Window_Timer(window));
        Timer__Drag_Window(window);   // a tick after the timer is gone does nothing

        Host_Window_Will_Move(window);
        EXPECT_FALSE(Has_drag_Window_Timer(window));
        EXPECT_EQ(timeline.window_state().c_playhead_skip_count, 0);

        drag.path = {{100, 100}, {100, 100}};
        Host_Window_Will_Move(window);
        ASSERT_TRUE(Has_drag_Window_Timer(window));
        Host_Window_Did_Move(window);
        EXPECT_FALSE(Has_drag_Window_Timer(window));
        EXPECT_EQ(timeline.window_state().c_playhead_skip_count, 0);
    }
}
