#include "core/row_colours.h"
#include "core/pen_utilities.h"

#include <gtest/gtest.h>

namespace {

bool same(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

TEST(RowColours, ShadesMoveTowardsBlackOrWhiteByTheFraction)
{
    RGBColor out{};
    Get_RGB_Lighter_Colour_by_fraction(0.5, RGBColor{0, 0, 65535}, out);
    EXPECT_TRUE(same(out, RGBColor{32767, 32767, 65535}));
    Get_RGB_Lighter_Colour_by_fraction(1, RGBColor{100, 200, 300}, out);
    EXPECT_TRUE(same(out, RGBColor{100, 200, 300}));
    Get_RGB_Lighter_Colour_by_fraction(0, RGBColor{100, 200, 300}, out);
    EXPECT_TRUE(same(out, RGBColor{65535, 65535, 65535}));
    Get_RGB_Darker_Colour_by_fraction(0.85, RGBColor{65535, 65535, 65535}, out);
    EXPECT_TRUE(same(out, RGBColor{55704, 55704, 55704}));
    Get_RGB_Darker_Colour_by_fraction(2, RGBColor{40000, 0, 1}, out);   // held at white
    EXPECT_TRUE(same(out, RGBColor{65535, 0, 2}));
}
