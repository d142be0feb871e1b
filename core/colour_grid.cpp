#include "core/colour_grid.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr double kFull = 65535;
constexpr SInt32 kDarkenedRowsFrom = 40;   // grids of this many rows darken their last five
constexpr SInt32 kDarkenedRows = 5;

UInt16 component(double value)
{
    return static_cast<UInt16>(std::clamp(value, 0.0, kFull));
}

RGBColor scaled(const RGBColor& c, double factor)
{
    return {component(c.red * factor), component(c.green * factor), component(c.blue * factor)};
}

}  // namespace

double Get_Green_colour_index_01_for_degree(double a)
{
    while (a < 0)
        a += 360;
    while (a > 360)
        a -= 360;
    if (a >= 60 && a <= 180)
        return 1;
    if (a >= 240 && a <= 360)
        return 0;
    if (a <= 60)
        return a / 60;
    return 1 - (a - 180) / 60;
}

RGBColor Get_RGB_Outside_Colour_Ring_from_degree(double degrees)
{
    return {component(Get_Green_colour_index_01_for_degree(degrees + 120) * kFull),
            component(Get_Green_colour_index_01_for_degree(degrees) * kFull),
            component(Get_Green_colour_index_01_for_degree(degrees + 240) * kFull)};
}

RGBColor Get_Color_in_2D_01_space(double x, double y)
{
    x = x < 0 || x > 1 ? 0 : x;
    y = y < 0 || y > 1 ? 0 : y;
    const RGBColor hue = Get_RGB_Outside_Colour_Ring_from_degree(x * 360);
    if (y > 0.5)
        return scaled(hue, 2 - 2 * y);
    const auto lighter = [y](UInt16 c) { return component(c + (kFull - c) * (1 - 2 * y)); };
    return {lighter(hue.red), lighter(hue.green), lighter(hue.blue)};
}

RGBColor Get_RGBColour_for_box(SInt32 column, SInt32 row, SInt32 rows, SInt32 columns, double dim)
{
    RGBColor colour{};
    if (column == 1) {
        const UInt16 grey = row == 1 ? UInt16{65535} : component(static_cast<double>(rows - row) / rows * kFull);
        colour = {grey, grey, grey};
    } else {
        const double x = columns > 1 ? static_cast<double>(column - 1) / (columns - 1) : 0;
        const double y = rows > 1 ? static_cast<double>(row - 1) / (rows - 1) * 0.7 + 0.1 : 0.1;
        colour = Get_Color_in_2D_01_space(x, y);
    }
    if (dim != 0)
        colour = scaled(colour, 0.7);
    if (rows >= kDarkenedRowsFrom && row > rows - kDarkenedRows)
        colour = scaled(colour, std::clamp((rows - row) / 5.0 / 1.5 + 0.3333, 0.0, 1.0));
    return colour;
}

SInt32 Get_Box_for_Colour(SInt32& column, SInt32& row, const RGBColor& colour, SInt32 rows, SInt32 columns)
{
    if (rows < 1 || columns < 1)
        return 0;
    long best = -1;
    for (SInt32 r = 1; r <= rows; ++r) {
        for (SInt32 c = 1; c <= columns; ++c) {
            const RGBColor box = Get_RGBColour_for_box(c, r, rows, columns, 0);
            const long distance = std::labs(long{box.red} - colour.red) + std::labs(long{box.green} - colour.green) +
                                  std::labs(long{box.blue} - colour.blue);
            if (best < 0 || distance < best) {
                best = distance;
                column = c;
                row = r;
            }
        }
    }
    return 0;
}
