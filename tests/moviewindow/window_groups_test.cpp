// A timeline window and its source movie window move as one group, and an overlapping movie
// window is put beside its timeline.
#include "tests/timeline/shown_timeline_fixture.h"

#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows/window.h"
#include "support/scoped_preference.h"
#include "moviewindow/window_groups.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/window_moving.h"
#include "ui/windows/play_head_line_window.h"

#include <QApplication>
#include <QWidget>

#include <vector>

TEST(WindowGroupSeparation, AnOverlappingMovieGoesOnTopOfTheTimelineOrAtItsLeft)
{
    const NSRect timeline = NSMakeRect(300, 100, 800, 400);   // top at 500
    const struct {
        NSRect movie;
        double top, side;   // expected distances, 0: not checked
        NSRect expected;
    } cases[] = {
        // 30 px below the top, 10 px right of the left edge: on top, the left edges snapped.
        {NSMakeRect(310, 230, 320, 240), 270, 331.36, NSMakeRect(300, 500, 320, 240)},
        // Over the left edge by 40 px, the top 10 px above: at the left, the tops aligned.
        {NSMakeRect(20, 270, 320, 240), 230, 41.23, NSMakeRect(-20, 260, 320, 240)},
        // 30 px right of the left edge: on top, not snapped.
        {NSMakeRect(330, 230, 320, 240), 0, 0, NSMakeRect(330, 500, 320, 240)},
        // Beside the timeline already: left alone.
        {NSMakeRect(-20, 200, 320, 240), 0, 0, NSMakeRect(-20, 200, 320, 240)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "movie x " << c.movie.origin.x << " y " << c.movie.origin.y);
        if (c.top != 0) {
            double top = 0, side = 0;
            WINDOW_GROUP__SEPARATE_Get_Distances_to_centre_of_Rect_To_the_TOP_of_thetimeline_and_to_left_hand_side_of_the_timeline(
                timeline, c.movie, top, side);
            EXPECT_NEAR(top, c.top, 0.01);
            EXPECT_NEAR(side, c.side, 0.01);
        }
        NSRect movie = c.movie;
        Separate_Timeline_and_Movie_Frames(timeline, movie);
        EXPECT_TRUE(NSEqualRects(movie, c.expected))
            << movie.origin.x << ", " << movie.origin.y << " " << movie.size.width << " x " << movie.size.height;
    }
}

class WindowGroups : public ShownTimelineTest {
protected:
    WindowGroups()
    {
        MoveWindow(window_, 100, 400, false);   // room above the timeline for its movie
        Create_new_Source_Movie_Class_Window(movieRef_, movie_);
        movie_->setFrame_display(NSMakeRect(100, 600, 320, 240), false);
        ShowWindow(movieRef_);
        Link_Timeline_and_Source_Movie_Windows(window_, movieRef_, 1);
    }
    ~WindowGroups() override
    {
        movie_->close();
    }
    NSPoint movieOrigin() const { return movie_->frame().origin; }
    // The document windows front to back; palettes float above them whatever is chosen.
    static std::vector<NSWindow*> documentOrder()
    {
        std::vector<NSWindow*> order = NSWindow::orderedWindows();
        std::erase_if(order, [](const NSWindow* window) { return window->level() != NSNormalWindowLevel; });
        return order;
    }
    void moveTimelineBy(CGFloat dx)
    {
        const NSRect frame = timeline_->ns_window()->frame();
        timeline_->ns_window()->setFrameOrigin(NSMakePoint(frame.origin.x + dx, frame.origin.y));
    }
    static void clickWith(bool shift)
    {
        OpaqueEventRef press;
        press.eventClass = kEventClassMouse;
        press.eventKind = kEventMouseDown;
        press.carbonModifiers = shift ? shiftKey : 0;
        press.physicalModifiers = shift ? kPhysicalShiftKey : 0;
        platform::recordInputEvent(press);
    }

    const ScopedPreference grouping_{CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2"), true};
    WindowRef movieRef_ = nullptr;
    NSWindow* movie_ = nullptr;
};

TEST_F(WindowGroups, TheMovieMovesWithItsTimelineUntilShiftClickTakesItOut)
{
    EXPECT_EQ(WINDOW_GROUP__Group_Timeline_and_Source_Window(window_), 0);
    EXPECT_EQ(movie_->parentWindow(), timeline_->ns_window());
    EXPECT_EQ(TIMELINE_Get_Source_Movie_NSWPtr(timeline_->ns_window()), movie_);
    NSPoint before = movieOrigin();
    moveTimelineBy(50);
    EXPECT_EQ(movieOrigin().x, before.x + 50);

    clickWith(true);
    WINDOW_GROUP__Handle_Timeline_and_Source_Movie_grouping_and_Ungrouping_for_SHIFT_Key(window_);
    EXPECT_EQ(movie_->parentWindow(), nullptr);
    before = movieOrigin();
    moveTimelineBy(50);
    EXPECT_EQ(movieOrigin().x, before.x);

    clickWith(false);
    WINDOW_GROUP__Handle_Timeline_and_Source_Movie_grouping_and_Ungrouping_for_SHIFT_Key(movieRef_);
    EXPECT_EQ(movie_->parentWindow(), timeline_->ns_window());

    grouping_.setBool(false);   // with the preference off a click ungroups
    WINDOW_GROUP__Handle_Timeline_and_Source_Movie_grouping_and_Ungrouping_for_SHIFT_Key(window_);
    EXPECT_EQ(movie_->parentWindow(), nullptr);
}

// Reattaching the children of a timeline window keeps its play-head line and its movie, and lets
// any other child go.
TEST_F(WindowGroups, ReattachingTheChildrenKeepsThePlayHeadLineAndTheMovie)
{
    WINDOW_GROUP__Group_Timeline_and_Source_Window(window_);
    NSWindow* timelineWindow = timeline_->ns_window();
    NSWindow* line = timeline_->window_state().c_LINE_CURSOR__ns_Window;
    ASSERT_NE(line, nullptr);
    if (line->parentWindow() != timelineWindow)
        timelineWindow->addChildWindow_ordered(line, NSWindowAbove);
    auto* other = new NSWindow(200, 100);
    timelineWindow->addChildWindow_ordered(other, NSWindowAbove);

    WINDOW_GROUPS__reorderTimelineChildWindows(timelineWindow);
    EXPECT_EQ(line->parentWindow(), timelineWindow);
    EXPECT_EQ(movie_->parentWindow(), timelineWindow);
    EXPECT_EQ(other->parentWindow(), nullptr);
    EXPECT_EQ(timelineWindow->childWindows().size(), 2u);
    other->close();
}

TEST_F(WindowGroups, DraggingTheTimelineTakesItsMovieAlongUnlessShiftIsHeld)
{
    registerTimelineWindowMoving();
    WINDOW_GROUP__Group_Timeline_and_Source_Window(window_);
    QWidget* shown = platform::hostWidgetOf(timeline_->ns_window());
    ASSERT_NE(shown, nullptr);
    const struct {
        bool shift;
        bool movieFollows;
    } drags[] = {{true, false}, {true, false}, {false, true}, {false, true}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.shift ? "with Shift" : "without Shift");
        clickWith(drag.shift);
        const NSPoint before = movieOrigin();
        const NSPoint timelineBefore = timeline_->ns_window()->frame().origin;
        shown->move(shown->pos() + QPoint(40, 0));   // as the window manager moves it
        QApplication::processEvents();
        ASSERT_EQ(timeline_->ns_window()->frame().origin.x, timelineBefore.x + 40);
        EXPECT_EQ(movieOrigin().x, drag.movieFollows ? before.x + 40 : before.x);
        EXPECT_EQ(movie_->parentWindow() == timeline_->ns_window(), drag.movieFollows);
    }
    clickWith(false);
}

TEST_F(WindowGroups, SeparatingPutsAnOverlappingMovieOnTheTimelineAndGroupsThem)
{
    const NSRect timeline = timeline_->ns_window()->frame();
    movie_->setFrame_display(NSMakeRect(timeline.origin.x + 10, timeline.origin.y + timeline.size.height - 270, 320, 240),
                             false);
    WINDOW_GROUP__SEPARATE_timeline_and_movie_and_movie_below_toolbar__1105(timeline_->ns_window(), NSZeroRect, 1, 0);
    EXPECT_EQ(movie_->parentWindow(), nullptr);   // given the timeline window: nothing
    WINDOW_GROUP__SEPARATE_timeline_and_movie_and_movie_below_toolbar__1105(movie_, NSZeroRect, 1, 0);
    EXPECT_EQ(movieOrigin().x, timeline.origin.x);
    EXPECT_EQ(movieOrigin().y, timeline.origin.y + timeline.size.height);
    EXPECT_EQ(movie_->parentWindow(), timeline_->ns_window());
}

TEST_F(WindowGroups, ChoosingTheMovieFromTheWindowsMenuBringsItsTimelineUpBehindIt)
{
    grouping_.setBool(false);
    auto* other = new NSWindow(200, 100);
    other->orderFront();   // in front of both
    std::ignore = SetWindowTitleWithCFString(movieRef_, CFSTR("Match movie"));

    DoMenu_Windows_Selection(CFSTR("Match movie"));
    const std::vector<NSWindow*> order = documentOrder();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], movie_);
    EXPECT_EQ(order[1], timeline_->ns_window());

    Bring_Timeline_Source_Window_Pair_Forward(window_);   // the timeline chosen: its movie behind it
    EXPECT_EQ(documentOrder()[0], timeline_->ns_window());
    EXPECT_EQ(documentOrder()[1], movie_);
    other->close();

    DoMenu_Windows_Selection(CFSTR("match movie"));   // case counts: nothing happens
    EXPECT_EQ(documentOrder()[0], timeline_->ns_window());
}

// Of a timeline and its movie, the one further in front comes first and the other directly behind
// it, whatever lay between them.
TEST_F(WindowGroups, TheFrontOfTheTimelineAndItsMovieKeepsItsPartnerDirectlyBehind)
{
    WINDOW_GROUP__UnGroup_Timeline_and_Source_Window(window_);   // two windows ordered one by one
    auto* other = new NSWindow(200, 100);
    NSWindow* timelineWindow = timeline_->ns_window();
    const struct {
        std::vector<NSWindow*> before;   // ordered front last
        NSWindow* first;
        NSWindow* second;
    } cases[] = {
        {{timelineWindow, other, movie_}, movie_, timelineWindow},
        {{movie_, other, timelineWindow}, timelineWindow, movie_},
        {{other, movie_, timelineWindow}, timelineWindow, movie_},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "front first " << (c.first == movie_ ? "movie" : "timeline") << ", other at "
                                        << (c.before[0] == other ? 0 : 1));
        for (NSWindow* window : c.before) {
            window->orderFront();
            platform::eventPump().processPendingEvents();
        }
        ASSERT_EQ(documentOrder()[0], c.before.back());
        EXPECT_EQ(timeline_->Move_Attached_or_Time_Line_behind_Each_other(), 0);
        const std::vector<NSWindow*> order = documentOrder();
        ASSERT_GE(order.size(), 3u);
        EXPECT_EQ(order[0], c.first);
        EXPECT_EQ(order[1], c.second);
    }
    other->close();
}
