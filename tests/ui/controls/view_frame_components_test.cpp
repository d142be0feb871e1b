#include "ui/controls/view_frame_components.h"

#include "ui/controls/background_view.h"

#include <gtest/gtest.h>

#include <functional>

TEST(ViewFrameComponents, EachSetterReplacesOneComponentAndTheGettersReadThem)
{
    const struct {
        const char* what;
        std::function<void(NSView*)> set;
        NSRect expected;
    } cases[] = {
        {"width", [](NSView* v) { setP_width(v, 50); }, NSMakeRect(1, 2, 50, 4)},
        {"height", [](NSView* v) { setP_height(v, 60); }, NSMakeRect(1, 2, 30, 60)},
        {"origin x", [](NSView* v) { setP_originX(v, -7); }, NSMakeRect(-7, 2, 30, 4)},
        {"origin y", [](NSView* v) { setP_originY(v, 9.5); }, NSMakeRect(1, 9.5, 30, 4)},
    };
    for (const auto& c : cases) {
        NSView view(NSMakeRect(1, 2, 30, 4));
        c.set(&view);
        EXPECT_EQ(p_originX(&view), c.expected.origin.x) << c.what;
        EXPECT_EQ(p_originY(&view), c.expected.origin.y) << c.what;
        EXPECT_EQ(p_width(&view), c.expected.size.width) << c.what;
        EXPECT_EQ(p_height(&view), c.expected.size.height) << c.what;
    }
}

TEST(ViewFrameComponents, NoViewReadsZeroAndTheViewsOwnFrameRulesApply)
{
    EXPECT_EQ(p_width(nullptr), 0);
    EXPECT_EQ(p_originY(nullptr), 0);
    setP_height(nullptr, 5);   // nothing to change
    NSView_XB view(NSMakeRect(0, 0, 300, 20));
    view.setP_minAutoresizeSize(NSMakeSize(200, 0));
    setP_width(&view, 150);
    EXPECT_EQ(p_width(&view), 200) << "kept at its minimum";
    EXPECT_EQ(view.squishedInSize().width, 50);
}
