// The slider cell's geometry: the slot from the bar, the embossed rim, the slide indicator, the
// hourglass knob, and a cell that cannot be copied.
#include "moviewindow/slider_cell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

namespace {

CFRef<ZBSliderCell*> newCell()
{
    return CFRef<ZBSliderCell*>::adopt(new ZBSliderCell);
}

bool same(NSRect a, NSRect b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width && a.size.height == b.size.height;
}

}  // namespace

TEST(SliderCell, SlotFollowsTheBarSizeOnly)
{
    const auto cell = newCell();
    cell->setBounds(NSMakeRect(0, 4, 200, 21));
    EXPECT_TRUE(same(cell->slotRect(), NSMakeRect(0, 12, 200, 5)));
    // Moved without a new size: the slot stays where it was.
    cell->setBounds(NSMakeRect(30, 40, 200, 21));
    EXPECT_TRUE(same(cell->slotRect(), NSMakeRect(0, 12, 200, 5)));
    // A slot 6 high with a rim of 1: the rim is 2 points wider and higher.
    cell->setSlotHeight(6);
    cell->setVerticalEmbossSize(1);
    cell->setBounds(NSMakeRect(0, 0, 100, 20));
    EXPECT_TRUE(same(cell->verticalEmbossRect(), NSMakeRect(-1, 6, 102, 8)));
    EXPECT_NE(cell->verticalEmbossPath(), nullptr);
    cell->setVerticalEmbossSize(0);
    EXPECT_EQ(cell->verticalEmbossPath(), nullptr);
}

TEST(SliderCell, IndicatorRunsToTheKnobsCentre)
{
    const auto cell = newCell();
    cell->setBounds(NSMakeRect(0, 0, 200, 21));
    cell->moveSlideIndicatorToKnob(NSMakeRect(50, 0, 14, 21));
    EXPECT_TRUE(same(cell->foregroundGradientRect(), NSMakeRect(0, 8, 57, 5)));
}

TEST(SliderCell, HourglassKnobPinchesToOnePoint)
{
    const auto cell = newCell();
    cell->setKnobShape(ZBSliderCell::hourglass);
    NSBezierPath* path = cell->knobPath(NSMakeRect(0, 0, 16, 16));
    ASSERT_NE(path, nullptr);
    // The narrowest horizontal gap at mid-height between the left and the right curve.
    CGFloat left = -FLT_MAX;
    CGFloat right = FLT_MAX;
    for (const auto& element : path->elements()) {
        if (element.kind == NSBezierPath::Kind::Close || element.point.y != 8)
            continue;
        if (element.point.x < 8)
            left = std::max(left, element.point.x);
        else
            right = std::min(right, element.point.x);
    }
    EXPECT_NEAR(right - left, 1, 1e-9);
    cell->setKnobShape(ZBSliderCell::image);
    EXPECT_EQ(cell->knobPath(NSMakeRect(0, 0, 16, 16)), nullptr);
}

TEST(SliderCell, CannotBeCopied)
{
    EXPECT_EQ(newCell()->copyWithZone(), nullptr);
}
