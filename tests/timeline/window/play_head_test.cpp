// The play-head line window: a child window of the timeline window, placed at the play-head's x.
#include "timeline/window/play_head.h"
#include "timeline/window/timeline_window_state.h"
#include "tests/timeline/timeline_window_fixture.h"

#include "platform/appkit/views/window.h"
#include "ui/windows/play_head_line_window.h"

#include <algorithm>

namespace {

class PlayHeadLine : public TimelineWindowTest {
protected:
    PlayHeadLine()
    {
        timeline.set_ns_window(NSWindow::fromWindowRef(timeline.window_ref()));
        timeline.ns_window()->orderFront();
        PLAY_HEAD__Create_LINE_Window(timeline);
        line = timeline.window_state().c_LINE_CURSOR__ns_Window;
    }

    NSRect content() const { return timeline.ns_window()->contentRectForFrameRect(timeline.ns_window()->frame()); }

    // The line's left edge and top edge in the timeline window's port coordinates.
    NSPoint lineInWindow() const
    {
        const NSRect c = content();
        const NSRect f = line->frame();
        return NSMakePoint(f.origin.x - c.origin.x, c.origin.y + c.size.height - (f.origin.y + f.size.height));
    }

    static long orderOf(const NSWindow* window)
    {
        const auto all = NSWindow::windows();
        return std::find(all.begin(), all.end(), window) - all.begin();
    }

    NSWindow__no_display_event_YL* line = nullptr;
};

}  // namespace

TEST_F(PlayHeadLine, IsATransparentWindowOfItsOwnTypeMadeOnce)
{
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getWindowType(), 17500);
    EXPECT_FALSE(line->isOpaque());
    EXPECT_EQ(line->frame().size.width, 22);
    PLAY_HEAD__Create_LINE_Window(timeline);
    EXPECT_EQ(timeline.window_state().c_LINE_CURSOR__ns_Window, line);
}

TEST_F(PlayHeadLine, LiesAboveItsParentCentredOnTheXAndMovesWithIt)
{
    timeline.window_state().ribbon_height = 6;
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 200);
    EXPECT_EQ(timeline.window_state().c_last_playhead_x, 200);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->parentWindow(), timeline.ns_window());
    EXPECT_EQ(orderOf(line) + 1, orderOf(timeline.ns_window()));
    timeline.ns_window()->orderFront();
    EXPECT_EQ(orderOf(line) + 1, orderOf(timeline.ns_window())) << "a parent brought to the front keeps its line above it";
    EXPECT_EQ(lineInWindow().x, 189);
    EXPECT_EQ(lineInWindow().y, 6);

    const NSRect before = line->frame();
    NSRect moved = timeline.ns_window()->frame();
    moved.origin.x += 30;
    moved.origin.y -= 20;
    timeline.ns_window()->setFrame_display(moved, true);
    EXPECT_EQ(line->frame().origin.x, before.origin.x + 30);
    EXPECT_EQ(line->frame().origin.y, before.origin.y - 20);
}

TEST_F(PlayHeadLine, AParkedLineStaysOutOfSightUntilItsFirstPlacement)
{
    EXPECT_FALSE(line->isVisible());
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 200);
    EXPECT_TRUE(line->isVisible());
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, -10000);
    EXPECT_FALSE(line->isVisible());
}

TEST_F(PlayHeadLine, XZeroHidesAndDetachesUntilTheNextPlacement)
{
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 200);
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 0);
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(line->parentWindow(), nullptr);
    EXPECT_TRUE(timeline.ns_window()->childWindows().empty());
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 300);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->parentWindow(), timeline.ns_window());
}

TEST_F(PlayHeadLine, TheLineOfAHiddenTimelineWindowShowsOnlyOnceTheWindowDoes)
{
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 200);
    timeline.ns_window()->orderOut();
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 250);
    EXPECT_FALSE(line->isVisible()) << "placed while its window is hidden";
    EXPECT_EQ(lineInWindow().x, 239);
    timeline.ns_window()->orderFront();
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 260);
    EXPECT_TRUE(line->isVisible());
}

TEST_F(PlayHeadLine, AHiddenPlayHeadMovesButNeverShows)
{
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 0);
    timeline.window_state().c_playhead_hidden = 1;
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 250);
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(lineInWindow().x, 239);
}

TEST_F(PlayHeadLine, OneRequestIsDroppedAfterTheWindowStartsMoving)
{
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 200);
    timeline.window_state().c_playhead_skip_count = 1;
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 300);
    EXPECT_EQ(timeline.window_state().c_last_playhead_x, 200);
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 300);
    EXPECT_EQ(timeline.window_state().c_last_playhead_x, 300);
}

TEST_F(PlayHeadLine, ReachesDownToTheLastRowOrTheVisibleContent)
{
    // 3 rows of 18, a time bar of 23, a message bar of 14 and a tab strip of 14.
    rows(3);
    PLAY_HEAD__Resize_Timeline_CURSOR_Window(timeline);
    EXPECT_EQ(line->frame().size.height, 105);

    rows(100);
    PLAY_HEAD__Resize_Timeline_CURSOR_Window(timeline);
    Rect visible{};
    timeline.Get_Content_Display_Rect(visible);
    EXPECT_EQ(line->frame().size.height, (visible.bottom - visible.top) + 23 + 14 + 14 + 1);
}

TEST_F(PlayHeadLine, ClosingTheTimelineWindowDetachesTheLine)
{
    PLAY_HEAD__Position_Timeline_Cursor_window(timeline, 200);
    PLAY_HEAD__Dispose_LINE_Window(timeline);
    EXPECT_EQ(timeline.window_state().c_LINE_CURSOR__ns_Window, nullptr);
    EXPECT_TRUE(timeline.ns_window()->childWindows().empty());
}
