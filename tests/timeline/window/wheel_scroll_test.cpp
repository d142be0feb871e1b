// The wheel over a timeline window scrolls by its larger delta only.
#include "platform/appkit/event.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "timeline/window/timeline_toolbar.h"
#include "timeline/window/timeline_window_state.h"

namespace {

using WheelScroll = ShownTimelineTest;

TEST_F(WheelScroll, OnlyTheLargerDeltaScrolls)
{
    for (int i = 0; i < 40; ++i)
        timeline_->Add_Row();
    timeline_->set_c_FAKE_Source_Movie_DURATION_secs(5000);

    struct Case {
        CGFloat dx, dy;
        bool sideways, down;
    } const cases[] = {
        {3, -5, false, true},
        {-6, 4, true, false},
        {4, -4, false, true},   // a tie scrolls vertically
        {0, 0, false, false},
    };
    for (const Case& c : cases) {
        timeline_->set_view_start(1000);
        timeline_->set_view_end(1633);
        timeline_->window_state().c_vert_scroll_offset = -180;
        const NSEvent* wheel =
            NSEvent::scrollWheelEventWithLocation(NSMakePoint(200, 200), 0, 0, host_->windowNumber(), c.dx, c.dy);
        timeline_->window_state().window_companion->scrollWheel(wheel);
        EXPECT_EQ(timeline_->view_start() != 1000, c.sideways) << c.dx << "," << c.dy;
        EXPECT_EQ(timeline_->window_state().c_vert_scroll_offset != -180, c.down) << c.dx << "," << c.dy;
    }
}

}  // namespace
