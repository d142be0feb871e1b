// The scrollers of a timeline window made through its host: where they lie in the window's views,
// and presses and drags on them, injected as the window system delivers them, which move the view
// sideways by a page and scroll the rows with the knob.
#include "platform/appkit/input_injection.h"
#include "platform/appkit/views/view.h"
#include "support/environment.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/carbon_host_window.h"
#include "core/window_services.h"
#include "ui/port_accessors.h"

#include <gtest/gtest.h>

namespace {

class TimelineScrollers : public ShownTimelineTest {
protected:
    TimelineScrollers()
    {
        timeline_->set_c_FAKE_Source_Movie_DURATION_secs(2000);
        SizeWindow(window_, 600, 400, false);   // all of it on the test screen, which ends at x 800
        host()->orderFront();
        settle();
        Update_window(*timeline_);
    }

    NSWindow_Carbon_replacement_YL* host() const { return NSWindow_Carbon_replacement_YL::of(window_); }
    // The global point of a point of the content view (y up from its bottom).
    Point global(NSPoint p) const
    {
        Rect content{};
        EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
        return Point{static_cast<SInt16>(content.bottom - p.y), static_cast<SInt16>(content.left + p.x)};
    }
    static void settle() { testsupport::runUntil([] { return false; }, 0.1); }
};

TEST_F(TimelineScrollers, BothScrollersLieInFrontOfTheContentViewWhereTheBarsAreLaidOut)
{
    NSScroller* horizontal = host()->c_horizontal_scroller();
    NSScroller* vertical = host()->c_vertical_scroller();
    ASSERT_TRUE(dynamic_cast<NSScroller_timeline*>(horizontal));
    ASSERT_TRUE(dynamic_cast<NSScroller_timeline*>(vertical));
    const std::vector<NSView*>& views = NSWindow_contentView(host())->subviews();
    ASSERT_GE(views.size(), 5u) << "the content view, the two zoom buttons and the scrollers";
    EXPECT_EQ(views.front(), host()->c_main_content_NSView());
    EXPECT_EQ(views[views.size() - 2], horizontal);
    EXPECT_EQ(views.back(), vertical);
    EXPECT_TRUE(CFEqual(horizontal->action(), CFSTR("SCROLL_BAR__respond:")));
    EXPECT_TRUE(CFEqual(vertical->action(), CFSTR("SCROLL_BAR__respond:")));

    Rect v, h;
    Get_Vertical_Horizontal_scroll_bar_Rects(*timeline_, v, h);
    const CGFloat H = Port_Rect(window_).bottom - Port_Rect(window_).top;
    EXPECT_TRUE(NSEqualRects(horizontal->frame(), NSMakeRect(h.left, H - h.bottom, h.right - h.left, h.bottom - h.top)));
    EXPECT_TRUE(NSEqualRects(vertical->frame(), NSMakeRect(v.left, H - v.bottom, v.right - v.left, v.bottom - v.top)));
    EXPECT_NEAR(horizontal->knobProportion(), (timeline_->view_end() - timeline_->view_start()) / 2000, 1e-9) << "the knob shows the view in the timeline";
    EXPECT_TRUE(horizontal->isEnabled());
    EXPECT_FALSE(vertical->isEnabled()) << "three rows fit";
}

TEST_F(TimelineScrollers, APressRightOfTheKnobMovesTheViewOnByItsWidth)
{
    const double span = timeline_->view_end() - timeline_->view_start();
    ASSERT_EQ(timeline_->view_start(), 0);
    const NSRect bar = host()->c_horizontal_scroller()->frame();
    ASSERT_TRUE(platform::injectMouseClick(global(NSMakePoint(bar.origin.x + bar.size.width - 60, bar.origin.y + 7)), 0));
    settle();
    EXPECT_NEAR(timeline_->view_start(), span, 1);
    EXPECT_NEAR(timeline_->view_end(), 2 * span, 1);
    EXPECT_NEAR(host()->c_horizontal_scroller()->doubleValue(), span / (2000 - span), 1e-3) << "the knob follows";
}

TEST_F(TimelineScrollers, DraggingTheVerticalKnobDownScrollsTheRowsToTheLast)
{
    for (int i = 0; i < 40; ++i)
        timeline_->Add_Row();
    timeline_->Add_Instance(43, 100, 300, 0, 0);   // in the last row, out of sight
    Update_window(*timeline_);
    // Where the last row's instance shows once the rows are scrolled to the end, and its colour now.
    const auto lastRowMiddle = [&] {
        return static_cast<SInt16>(52 + 18 * 42 + timeline_->window_state().c_vert_scroll_offset + 9);
    };
    const auto portPixel = [&](SInt16 v) {
        SetPortWindowPort(window_);
        RGBColor colour{};
        GetCPixel(static_cast<SInt16>(143.5 + 200), v, &colour);
        return colour;
    };
    const SInt16 shownAt = static_cast<SInt16>(Get_Height_of_Content_Display_Rect(*timeline_) + 52 - 18);
    const RGBColor before = portPixel(shownAt);
    NSScroller* vertical = host()->c_vertical_scroller();
    ASSERT_TRUE(vertical->isEnabled());
    ASSERT_LT(vertical->knobProportion(), 1);
    const NSRect bar = vertical->frame();
    const CGFloat x = bar.origin.x + bar.size.width / 2;
    const CGFloat top = bar.origin.y + bar.size.height;
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::press, global(NSMakePoint(x, top - 22)), 0));
    for (CGFloat y = top - 30; y > bar.origin.y; y -= 20)
        platform::injectMouse(platform::MouseStep::drag, global(NSMakePoint(x, y)), 0);
    platform::injectMouse(platform::MouseStep::release, global(NSMakePoint(x, bar.origin.y + 2)), 0);
    ASSERT_GT(lastRowMiddle(), 52);
    EXPECT_FALSE(sameColour(portPixel(lastRowMiddle()), before))
        << "the rows are drawn where the knob puts them: the last row's instance shows";
    settle();
    const SInt32 excess = Get_Overall_Height_of_Output_Display(*timeline_) - Get_Height_of_Content_Display_Rect(*timeline_);
    EXPECT_LT(timeline_->window_state().c_vert_scroll_offset, 0);
    EXPECT_LE(timeline_->window_state().c_vert_scroll_offset, -(excess - timeline_->window_state().row_height));
    EXPECT_GT(vertical->doubleValue(), 0.9);

    EXPECT_EQ(timeline_->window_state().c_scroller_tracking, 0);
}

}  // namespace
