#include "ui/controls/dark_scroller.h"

#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

bool same(NSRect a, NSRect b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

// Draws on a black window through draw, then answers the grey (0 to 255) at a point of the window,
// counted from its bottom left as the drawing is.
int greyAfterDrawing(NSWindow* window, const std::function<void()>& draw, int x, int y)
{
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithWindow(window));
    NSColor::blackColor()->setFill();
    NSRectFill(NSMakeRect(0, 0, 400, 100));
    draw();
    NSGraphicsContext::restoreGraphicsState();
    SetPortWindowPort(window->windowRef_());
    RGBColor colour{};
    GetCPixel(x, 100 - 1 - y, &colour);
    SetPort(nullptr);
    return colour.red >> 8;
}

// A window 400 × 100 with an empty content view.
NSWindow* darkTestWindow()
{
    NSWindow* window = new NSWindow(400, 100);
    auto* content = new NSView(NSMakeRect(0, 0, 400, 100));
    NSWindow_setContentView(window, content);
    content->release();
    return window;
}

}  // namespace

TEST(DarkScroller, PartsAreLaidOutFromTheWidthWithAKnobAtLeast26Wide)
{
    NSScroller_black_WX scroller(NSMakeRect(5, 7, 200, 40));
    EXPECT_EQ(scroller.frame().size.height, 16);
    EXPECT_TRUE(same(scroller.scroller_rect(), NSMakeRect(20, 0, 160, 16)));
    EXPECT_TRUE(same(scroller.right_arrow_rect(), NSMakeRect(180, 0, 20, 16)));
    scroller.setKnobProportion(0.1);
    scroller.setDoubleValue(1.0);
    EXPECT_TRUE(same(scroller.update_knob_rect(), NSMakeRect(154, 0, 26, 16))) << "26 wide, not 16";
    scroller.setKnobProportion(0.5);
    scroller.setDoubleValue(0.5);
    EXPECT_TRUE(same(scroller.rectForPart(NSScrollerKnob), NSMakeRect(60, 0, 80, 16)));
    const struct {
        NSInteger part;
        NSRect rect;
    } parts[] = {{NSScrollerDecrementLine, NSMakeRect(0, 0, 20, 16)},  {NSScrollerIncrementLine, NSMakeRect(180, 0, 20, 16)},
                 {NSScrollerDecrementPage, NSMakeRect(20, 0, 160, 16)}, {NSScrollerIncrementPage, NSMakeRect(20, 0, 160, 16)},
                 {NSScrollerKnobSlot, NSMakeRect(20, 0, 160, 16)},      {0, NSMakeRect(0, 0, 0, 0)},
                 {7, NSMakeRect(0, 0, 0, 0)}};
    for (const auto& p : parts)
        EXPECT_TRUE(same(scroller.rectForPart(p.part), p.rect)) << "part " << p.part;
}

TEST(DarkScroller, APointHitsTheArrowsTheKnobOrThePageOnEitherSideOfIt)
{
    NSWindow* window = darkTestWindow();
    auto* scroller = new NSScroller_black_WX(NSMakeRect(30, 40, 200, 16));
    NSWindow_contentView(window)->addSubview(scroller);
    scroller->release();
    scroller->setKnobProportion(0.25);
    scroller->setDoubleValue(0.5);   // the knob from 80 to 120
    const struct {
        CGFloat x, y;
        NSScrollerPart part;
    } hits[] = {{10, 8, NSScrollerDecrementLine}, {195, 8, NSScrollerIncrementLine}, {100, 8, NSScrollerKnob},
                {50, 8, NSScrollerDecrementPage},  {150, 8, NSScrollerIncrementPage}, {100, 30, NSScrollerNoPart}};
    for (const auto& h : hits)
        EXPECT_EQ(scroller->testPart(NSMakePoint(30 + h.x, 40 + h.y)), h.part) << h.x << ", " << h.y;
    window->close();
}

TEST(DarkScroller, TheSlotAndOutlinesDimWhileTheWindowIsNotKey)
{
    NSWindow* window = darkTestWindow();
    NSWindow* other = new NSWindow(50, 50);
    auto* scroller = new NSScroller_black_WX(NSMakeRect(0, 0, 200, 16));
    NSWindow_contentView(window)->addSubview(scroller);
    scroller->release();
    scroller->setKnobProportion(0.1);
    scroller->setDoubleValue(1.0);   // the knob from 154 to 180
    const auto draw = [&] { scroller->drawRect(scroller->bounds()); };
    window->makeKeyAndOrderFront();
    EXPECT_NEAR(greyAfterDrawing(window, draw, 60, 8), 0.3 * 0.9 * 255, 2) << "the slot, key";
    EXPECT_NEAR(greyAfterDrawing(window, draw, 167, 15), 0.7 * 255, 30) << "the knob's outline, key";
    EXPECT_LE(greyAfterDrawing(window, draw, 167, 9), 10) << "the knob's bubble is black in its middle";
    other->makeKeyAndOrderFront();
    EXPECT_NEAR(greyAfterDrawing(window, draw, 60, 8), 0.165 * 0.9 * 255, 2) << "the slot, not key";
    EXPECT_NEAR(greyAfterDrawing(window, draw, 167, 15), 0.5 * 255, 30) << "the knob's outline, not key";
    other->close();
    window->close();
}

TEST(DarkScroller, TheSliderKnobIsARoundGlossyKnobAtTheCentreOfItsRectangle)
{
    NSWindow* window = darkTestWindow();
    window->makeKeyAndOrderFront();
    auto* slider = new NSSlider(NSMakeRect(0, 0, 200, 30));
    const auto cell = CFRef<NSSliderCell_black_WX*>::adopt(new NSSliderCell_black_WX);
    slider->setCell(cell.get());
    NSWindow_contentView(window)->addSubview(slider);
    slider->release();
    EXPECT_EQ(cell->controlView(), slider);
    const auto draw = [&] { cell->drawKnob(NSMakeRect(40, 40, 20, 20)); };   // centre (50, 50)
    EXPECT_LE(greyAfterDrawing(window, draw, 50, 51), 10) << "black in the middle";
    EXPECT_NEAR(greyAfterDrawing(window, draw, 50, 57), 0.7 * 255, 40) << "the outline at the top";
    EXPECT_EQ(greyAfterDrawing(window, draw, 43, 57), 0) << "a corner of the square lies outside the circle";
    window->close();
}
