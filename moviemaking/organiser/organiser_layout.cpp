#include "organiser_layout.h"
#include "core/pen_utilities.h"

#include "core/row_colours.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SInt32 kDarkColourTotal = 60000;

SInt16 cut(double value)
{
    return static_cast<SInt16>(std::trunc(value));
}

}  // namespace

Rect Organiser_Clip_Area(const Rect& row, SInt16 titleListRHS)
{
    return {static_cast<SInt16>(row.top + 3), static_cast<SInt16>(titleListRHS + 10), static_cast<SInt16>(row.bottom - 2),
            static_cast<SInt16>(row.right - 10)};
}

std::vector<Rect> Organiser_Clip_Rects(const Rect& area, const std::vector<double>& lengths, double maximum)
{
    std::vector<Rect> rects(lengths.size(), Rect{0, 0, 0, 0});
    if (!(maximum > 0))
        return rects;
    const double left = area.left;
    const double width = area.right - area.left;
    double placed = 0;
    SInt16 x = area.left;
    for (size_t i = 0; i < lengths.size(); ++i) {
        const double start = std::trunc(left + width * placed / maximum);
        placed += lengths[i];
        const SInt16 end = cut(start + width * lengths[i] / maximum);
        const SInt16 right = end > x + 1 ? static_cast<SInt16>(end - 1) : end;
        rects[i] = {area.top, x, area.bottom, right};
        x = end;
    }
    return rects;
}

Rect Organiser_Main_Pict_Rect(const Rect& row, SInt16 clipAreaLeft)
{
    const SInt32 top = row.top + 4;
    const SInt32 bottom = row.bottom - 3;
    const double width = 1.5 * (bottom - top);
    SInt32 left = cut((clipAreaLeft + row.right) / 2.0 - width / 2);
    left = std::max<SInt32>(left, clipAreaLeft + 6);
    const SInt32 right = std::min<SInt32>(cut(left + width), row.right - 6);
    if (bottom <= top || right <= left)
        return {0, 0, 0, 0};
    return {static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(bottom), static_cast<SInt16>(right)};
}

Rect Organiser_Tick_Box_Rect(const Rect& row, SInt32 separator, SInt32 iconColumnWidth, SInt32 tickColumnWidth)
{
    const SInt32 centreX = separator - iconColumnWidth - tickColumnWidth / 2;
    const SInt32 centreY = (row.top + row.bottom) / 2;
    return {static_cast<SInt16>(centreY - 5), static_cast<SInt16>(centreX - 5), static_cast<SInt16>(centreY + 5),
            static_cast<SInt16>(centreX + 5)};
}

bool Organiser_Colour_Is_Dark(const RGBColor& colour)
{
    return SInt32{colour.red} + colour.green + colour.blue < kDarkColourTotal;
}

bool Organiser_Point_In(const Rect& r, Point p)
{
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

Rect Organiser_Inset(const Rect& r, SInt16 d)
{
    return {static_cast<SInt16>(r.top + d), static_cast<SInt16>(r.left + d), static_cast<SInt16>(r.bottom - d),
            static_cast<SInt16>(r.right - d)};
}

RGBColor Organiser_Darker(double fraction, const RGBColor& colour)
{
    RGBColor out{};
    Get_RGB_Darker_Colour_by_fraction(fraction, colour, out);
    return out;
}

RGBColor Organiser_Lighter(double fraction, const RGBColor& colour)
{
    RGBColor out{};
    Get_RGB_Lighter_Colour_by_fraction(fraction, colour, out);
    return out;
}

SInt32 Organiser_Scroll_Offset_Showing(const Rect& row, const Rect& content, SInt32 offset)
{
    SInt32 top = row.top;
    if (row.bottom > content.bottom) {
        offset -= row.bottom - content.bottom;
        top -= row.bottom - content.bottom;
    }
    if (top < content.top)
        offset = std::min(0, offset + (content.top - top));
    return offset;
}
