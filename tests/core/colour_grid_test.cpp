// The colour chooser's grid: the ring of hues, the boxes' colours and the box nearest a colour.
#include "core/colour_grid.h"

#include <gtest/gtest.h>

namespace {

bool same(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

TEST(ColourGrid, RingBoxesAndNearestBox)
{
    const struct {
        double degrees;
        RGBColor colour;
    } ring[] = {{0, {65535, 0, 0}}, {60, {65535, 65535, 0}}, {120, {0, 65535, 0}}, {240, {0, 0, 65535}},
                {360, {65535, 0, 0}}, {-120, {0, 0, 65535}}, {30, {65535, 32767, 0}}};
    for (const auto& c : ring)
        EXPECT_TRUE(same(Get_RGB_Outside_Colour_Ring_from_degree(c.degrees), c.colour)) << c.degrees;

    EXPECT_TRUE(same(Get_RGBColour_for_box(1, 1, 20, 30, 0), {65535, 65535, 65535})) << "white at the top";
    EXPECT_TRUE(same(Get_RGBColour_for_box(1, 20, 20, 30, 0), {0, 0, 0})) << "black at the bottom";
    EXPECT_TRUE(same(Get_Color_in_2D_01_space(0, 0.5), {65535, 0, 0}));
    EXPECT_TRUE(same(Get_Color_in_2D_01_space(0, 0), {65535, 65535, 65535}));
    EXPECT_TRUE(same(Get_Color_in_2D_01_space(0.5, 1), {0, 0, 0}));

    const struct {
        RGBColor colour;
        SInt32 column, row;
    } nearest[] = {
        {{65535, 65535, 65535}, 1, 1},
        {{0, 0, 0}, 1, 20},
        {Get_RGBColour_for_box(2, 7, 20, 30, 0), 2, 7},
        {Get_RGBColour_for_box(17, 12, 20, 30, 0), 17, 12},
    };
    for (const auto& c : nearest) {
        SInt32 column = 0, row = 0;
        EXPECT_EQ(Get_Box_for_Colour(column, row, c.colour, 20, 30), 0);
        EXPECT_EQ(column, c.column) << c.colour.red << " " << c.colour.green << " " << c.colour.blue;
        EXPECT_EQ(row, c.row) << c.colour.red << " " << c.colour.green << " " << c.colour.blue;
    }
    SInt32 column = 5, row = 6;
    Get_Box_for_Colour(column, row, {0, 0, 0}, 0, 30);
    EXPECT_EQ(column, 5) << "a grid without rows leaves the box";
    EXPECT_EQ(row, 6);
}
