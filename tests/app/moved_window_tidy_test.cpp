#include "app/event_sending.h"

#include "core/window_types.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// Windows of a 1440 x 900 screen whose top 22 points hold the menu bar, and a toolbar from y 800 to
// 860 for the rule that keeps windows below it. A move is tidied once the mouse is up: no button is
// held at the start.
class MovedWindowTidy : public testing::Test {
protected:
    MovedWindowTidy()
    {
        platform::releaseAllInput();
        platform::setScreenService(&screens_);
    }
    ~MovedWindowTidy() override
    {
        g_TOOLBAR_windPtr = nullptr;
        EVENT__g_last_NSWindow_moved = 0;
        for (NSWindow* made : made_)
            if (NSWindow::isLive(made))
                DisposeWindow(made->windowRef_());
        platform::setScreenService(nullptr);
    }
    NSWindow* window(long type, NSRect frame)
    {
        auto* made = made_.emplace_back(new NSWindow(frame, NSWindowStyleMaskTitled));
        if (type)
            WINDOW_LIST_PRV__Add_Window(made, type, nullptr, type);
        made->setFrame_display(frame, false);
        return made;
    }
    static void movedAndReleased(NSWindow* moved)
    {
        EVENT__g_last_NSWindow_moved = moved->windowNumber();
        EVENT__Tidy_up_Window_positions_if_dragging_is_just_finished(nullptr);
    }

    std::vector<NSWindow*> made_;
    NSAutoreleasePool pool_;
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
};

}  // namespace

TEST_F(MovedWindowTidy, TheMovedWindowIsPlacedByItsTypeAndForgotten)
{
    g_TOOLBAR_windPtr = window(TOOLBAR_WINDOW, NSMakeRect(0, 800, 1440, 60))->windowRef_();
    struct Case {
        const char* name;
        long type;
        NSRect moved;
        CGFloat top;   // of the frame after the tidy-up
    };
    const Case cases[] = {
        {"a spreadsheet under the toolbar goes below it", SPREAD_SHEET_WINDOW, NSMakeRect(100, 700, 300, 200), 800},
        {"a spreadsheet below the toolbar stays", SPREAD_SHEET_WINDOW, NSMakeRect(100, 500, 300, 200), 700},
        {"a movie display above the screen comes back below the menu bar", MOVIE_DISPLAY_WINDOW,
         NSMakeRect(100, 850, 300, 200), 878},
    };
    for (const Case& c : cases) {
        NSWindow* moved = window(c.type, c.moved);
        movedAndReleased(moved);
        EXPECT_EQ(moved->frame().origin.y + moved->frame().size.height, c.top) << c.name;
        EXPECT_EQ(EVENT__g_last_NSWindow_moved, 0) << c.name;
        DisposeWindow(moved->windowRef_());
    }
}

// A timeline window is registered by its window reference: its type is found all the same.
TEST_F(MovedWindowTidy, AMovedTimelineWindowAboveTheScreenComesBackBelowTheMenuBar)
{
    NSWindow* host = nullptr;
    const WindowRef timelineWindow = Create_new_TIMELINE_Window(0, host);
    const std::unique_ptr<Time_Line__> timeline(Class_TiLi(timelineWindow));
    ASSERT_NE(timeline, nullptr);
    host->setFrame_display(NSMakeRect(-40, 850, 600, 300), false);
    movedAndReleased(host);
    EXPECT_EQ(host->frame().origin.y + host->frame().size.height, 878);
    EXPECT_EQ(host->frame().origin.x, -40) << "only the top and the bottom are kept on the screen";
}

TEST_F(MovedWindowTidy, AWindowClosedBeforeTheMouseWentUpIsOnlyForgotten)
{
    NSWindow* moved = window(SPREAD_SHEET_WINDOW, NSMakeRect(100, 700, 300, 200));
    const NSInteger number = moved->windowNumber();
    DisposeWindow(moved->windowRef_());
    EVENT__g_last_NSWindow_moved = number;
    EVENT__Tidy_up_Window_positions_if_dragging_is_just_finished(nullptr);
    EXPECT_EQ(EVENT__g_last_NSWindow_moved, 0);
}

TEST_F(MovedWindowTidy, AWindowTheWindowManagerMovesIsTheOneTidiedAfterwards)
{
    EVENT__Observe_Moved_Windows();
    NSWindow* moved = window(SPREAD_SHEET_WINDOW, NSMakeRect(100, 500, 300, 200));
    NSWindow* still = window(SPREAD_SHEET_WINDOW, NSMakeRect(500, 500, 300, 200));
    for (NSWindow* shown : {moved, still})
        shown->orderFront();
    QApplication::processEvents();
    EVENT__g_last_NSWindow_moved = 0;

    MoveWindow(still->windowRef_(), 520, 100, false);   // the program's own move
    QApplication::processEvents();
    EXPECT_EQ(EVENT__g_last_NSWindow_moved, 0);

    QWidget* host = platform::hostWidgetOf(moved);
    ASSERT_NE(host, nullptr);
    host->move(host->pos() + QPoint(30, 10));   // the window manager's
    QApplication::processEvents();
    EXPECT_EQ(EVENT__g_last_NSWindow_moved, moved->windowNumber());
    EVENT__Tidy_up_Window_positions_if_dragging_is_just_finished(nullptr);
    EXPECT_EQ(EVENT__g_last_NSWindow_moved, 0);
}


// Windows attached to a moved window follow it; the window the user moved is the one tidied, while
// a grouped movie window moved on its own is tidied itself.
TEST_F(MovedWindowTidy, AttachedWindowsFollowingAMoveLeaveTheMovedWindowToBeTidied)
{
    EVENT__Observe_Moved_Windows();
    NSWindow* moved = window(SPREAD_SHEET_WINDOW, NSMakeRect(100, 500, 300, 200));
    NSWindow* bar = window(COCOA_CONTROLLER_WINDOW, NSMakeRect(100, 480, 300, 20));
    NSWindow* movie = window(SOURCE_MOVIE_WINDOW, NSMakeRect(500, 500, 300, 200));
    for (NSWindow* shown : {moved, bar, movie}) {
        shown->orderFront();
        if (shown != moved)
            moved->addChildWindow_ordered(shown, NSWindowAbove);
    }
    QApplication::processEvents();
    const auto wmMove = [](NSWindow* window) {
        QWidget* host = platform::hostWidgetOf(window);
        ASSERT_NE(host, nullptr);
        host->move(host->pos() + QPoint(30, 10));
        QApplication::processEvents();
    };

    EVENT__g_last_NSWindow_moved = 0;
    wmMove(moved);
    wmMove(bar);
    EXPECT_EQ(EVENT__g_last_NSWindow_moved, moved->windowNumber()) << "a bar following its window";

    EVENT__g_last_NSWindow_moved = 0;
    wmMove(movie);
    EXPECT_EQ(EVENT__g_last_NSWindow_moved, movie->windowNumber()) << "a grouped movie window dragged alone";
}

// A move notice that names no window leaves the last moved window as it was.
TEST_F(MovedWindowTidy, AMoveNoticeWithoutAWindowIsPassedBy)
{
    EVENT__Observe_Moved_Windows();
    NSWindow* moved = window(SPREAD_SHEET_WINDOW, NSMakeRect(100, 500, 300, 200));
    EVENT__g_last_NSWindow_moved = moved->windowNumber();
    NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowDidMoveNotification, nullptr);
    EXPECT_EQ(EVENT__g_last_NSWindow_moved, moved->windowNumber());
}
