// The test windows: test window 2's scroller moves by pages and lines within 0 and 1, and test
// window 3 carries the drawing tool palette.
#include "developer/test_windows.h"

#include "platform/appkit/toolbar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

NSWindow* testWindowTitled(const std::string& title)
{
    for (NSWindow* window : NSWindow::windows())
        if (window->title() && CFStringToUTF8(window->title()) == title)
            return window;
    return nullptr;
}

template <class View>
View* firstSubviewOfKind(NSView* parent)
{
    for (NSView* view : parent->subviews())
        if (auto* found = dynamic_cast<View*>(view))
            return found;
    return nullptr;
}

TEST(TestWindows, TheScrollerOfWindow2StepsWithinItsRange)
{
    struct Case {
        double value;
        NSScrollerPart part;
        double expected;
    };
    const Case cases[] = {
        {0.95, NSScrollerIncrementPage, 1.0}, {0.05, NSScrollerDecrementPage, 0.0}, {0.5, NSScrollerIncrementPage, 0.6},
        {0.995, NSScrollerIncrementLine, 1.0}, {0.005, NSScrollerDecrementLine, 0.0}, {0.5, NSScrollerDecrementLine, 0.49},
        {0.3, NSScrollerKnob, 0.3},
    };
    ASSERT_EQ(Cocoa_test_window_2(), 0);
    NSWindow* window = testWindowTitled("Cocoa window 2");
    ASSERT_NE(window, nullptr);
    NSScroller* scroller = firstSubviewOfKind<NSScroller>(NSWindow_contentView(window));
    ASSERT_NE(scroller, nullptr);
    EXPECT_DOUBLE_EQ(scroller->knobProportion(), 0.5);
    EXPECT_DOUBLE_EQ(scroller->doubleValue(), 0.1);
    for (const Case& c : cases) {
        scroller->setDoubleValue(c.value);
        EXPECT_TRUE(scroller->performHit(c.part, c.value)) << c.value << " " << c.part;
        EXPECT_NEAR(scroller->doubleValue(), c.expected, 1e-9) << c.value << " " << c.part;
    }
    window->close();
}

TEST(TestWindows, Window3CarriesTheDrawingPalette)
{
    ASSERT_EQ(Cocoa_test_window_3(), 0);
    NSWindow* window = testWindowTitled("Cocoa window test #3 - controller & nib and some more");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->toolbar(), nullptr);
    EXPECT_EQ(CFStringToUTF8(window->toolbar()->identifier()), "com.ostrell.toolbar.drawing");
    EXPECT_EQ(window->toolbar()->visibleItems().size(), 15u);
    EXPECT_TRUE(window->toolbar()->autosavesConfiguration());
    window->close();
}

}  // namespace
