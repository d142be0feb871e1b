#include "core/pen_utilities.h"

#include "core/drawing_host.h"
#include "core/numeric.h"
#include "core/text/pen_text.h"
#include "core/rectangles.h"
#include "platform/toolbox/quickdraw_modes.h"
#include "platform/toolbox/windows/window.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

UInt16 shadeComponent(double value)
{
    return static_cast<UInt16>(std::clamp(std::trunc(value), 0.0, 65535.0));
}

RGBColor currentForeColour()
{
    RGBColor colour{};
    GetForeColor(&colour);
    return colour;
}

Point penPosition()
{
    Point p{};
    GetPen(&p);
    return p;
}

void setPortFace(Style face)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port)
        TextFace(face);
}

SInt16 rectWidth(const Rect& r)
{
    return static_cast<SInt16>(r.right - r.left);
}

SInt16 rectHeight(const Rect& r)
{
    return static_cast<SInt16>(r.bottom - r.top);
}

void placeRectAt(Rect& r, SInt32 left, SInt32 top)
{
    const SInt16 w = rectWidth(r);
    const SInt16 h = rectHeight(r);
    r = {static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(top + h), static_cast<SInt16>(left + w)};
}

}  // namespace

SInt32 Get_Line_Height()
{
    FontInfo info{};
    GetFontInfo(&info);
    return info.ascent + info.descent + info.leading;
}

void DL(double lines, SInt16 h)
{
    MoveTo(h, static_cast<SInt16>(std::trunc(penPosition().v + Get_Line_Height() * lines)));
}

void DL(double lines)
{
    DL(lines, kTextLineMargin);
}

void DownLi(double lines)
{
    DL(lines);
}

void DownLi(double lines, SInt16 h)
{
    DL(lines, h);
}

void Tab(SInt16 h)
{
    const Point at = penPosition();
    if (h >= at.h)
        MoveTo(h, at.v);
}

void DS(ConstStr255Param text)
{
    DrawString_(text);
}

void Draw_Text_Background_Shading(ConstStr255Param text, double width)
{
    const Point at = penPosition();
    const SInt32 natural = StringWidth_pStr(text);
    const double factor = natural > 0 ? width / natural : 1;
    const auto drawAt = [&](SInt32 dh, SInt32 dv) {
        MoveTo(static_cast<SInt16>(at.h + dh), static_cast<SInt16>(at.v + dv));
        DrawString_Stretched(text, factor);
    };
    for (SInt32 dv = -1; dv <= 1; ++dv)
        for (SInt32 dh = -2; dh <= 2; ++dh)
            drawAt(dh, dv);
    for (SInt32 dh = -1; dh <= 1; ++dh) {
        drawAt(dh, -2);
        drawAt(dh, 2);
    }
    MoveTo(at.h, at.v);
}

void Bold()
{
    setPortFace(kStyleBold);
}

void Plain()
{
    setPortFace(kStyleNormal);
}

void Set_RGB_ForeColor(UInt16 red, UInt16 green, UInt16 blue)
{
    const RGBColor colour{red, green, blue};
    RGBForeColor(&colour);
}

void Set_RGB_BackColor(UInt16 red, UInt16 green, UInt16 blue)
{
    const RGBColor colour{red, green, blue};
    RGBBackColor(&colour);
}

void Grey(UInt16 level)
{
    Set_RGB_ForeColor(level, level, level);
}

void Set_Grey_RGB_BackColor(UInt16 level)
{
    Set_RGB_BackColor(level, level, level);
}

void RGB_Fore_and_Back_Colour(const RGBColor& colour)
{
    RGBForeColor(&colour);
    RGBBackColor(&colour);
}

SInt32 Set_Background_Colour_to_Foreground_Colour()
{
    const RGBColor colour = currentForeColour();
    RGBBackColor(&colour);
    return 0;
}

void Set_Random_RGB_ForeColor()
{
    Set_RGB_ForeColor(shadeComponent(Random_01() * 65536), shadeComponent(Random_01() * 65536), shadeComponent(Random_01() * 65536));
}

void Set(RGBColor& colour, UInt16 red, UInt16 green, UInt16 blue)
{
    colour = {red, green, blue};
}

void Copy_RGB(const RGBColor& colour, RGBColor& out)
{
    out = colour;
}

void Get_RGB_Darker_Colour_by_fraction(double fraction, const RGBColor& colour, RGBColor& out)
{
    out = {shadeComponent(colour.red * fraction), shadeComponent(colour.green * fraction), shadeComponent(colour.blue * fraction)};
}

void Get_RGB_Lighter_Colour_by_fraction(double fraction, const RGBColor& colour, RGBColor& out)
{
    const auto lighter = [&](UInt16 c) { return shadeComponent(c + (65535.0 - c) * (1 - fraction)); };
    out = {lighter(colour.red), lighter(colour.green), lighter(colour.blue)};
}

void Set_RGBForeColor_Darker(const RGBColor& colour, double fraction)
{
    RGBColor shade{};
    Get_RGB_Darker_Colour_by_fraction(fraction, colour, shade);
    RGBForeColor(&shade);
}

void Set_RGBForeColor_Lighter(const RGBColor& colour, double fraction)
{
    RGBColor shade{};
    Get_RGB_Lighter_Colour_by_fraction(fraction, colour, shade);
    RGBForeColor(&shade);
}

void FrameHIRect(CGRect rect)
{
    const auto width = static_cast<SInt16>(rect.size.width - 1);
    const auto height = static_cast<SInt16>(rect.size.height - 1);
    MoveTo_(static_cast<SInt16>(rect.origin.x), static_cast<SInt16>(rect.origin.y));
    Line(width, 0);
    Line(0, height);
    Line(static_cast<SInt16>(-width), 0);
    Line(0, static_cast<SInt16>(-height));
}

void PaintHIRect(CGRect rect)
{
    Rect r{};
    Copy_HIRect_to_Rect(r, rect);
    PaintRect_(r);
}

void Draw_Shaded_Ribbon_background(WindowRef) {}

void Draw_Shaded_Ribbon_background(const Rect&) {}

void Blend_Off()
{
    PenNormal();
}

void Blend_On(double) {}

void Blend_On_Intel_OK(double opacity)
{
    const auto level = static_cast<UInt16>(std::min(65535.0, std::trunc(std::clamp(opacity, 0.0, 1.0) * 65536.0)));
    const RGBColor colour{level, level, level};
    PenMode(blend);
    OpColor(&colour);
}

void FrameRect_depressed(const Rect& r)
{
    if (!FrontWindow())
        return;
    const RGBColor colour = currentForeColour();
    Set_RGBForeColor_Darker(colour, 0.8);
    MoveTo(r.left, r.bottom);
    LineTo(r.left, r.top);
    LineTo(r.right, r.top);
    Set_RGBForeColor_Lighter(colour, 0.1);
    LineTo(r.right, r.bottom);
    LineTo(r.left, r.bottom);
    RGBForeColor(&colour);
}

void Line(SInt16 ha, SInt16 va, SInt16 hb, SInt16 vb)
{
    MoveTo(ha, va);
    LineTo(hb, vb);
}

SInt32 Draw_Arrow_Head___pointing_down(SInt16 h, SInt16 v, SInt32 n)
{
    for (SInt32 i = 0; i < n; ++i)
        Line(static_cast<SInt16>(h - i), static_cast<SInt16>(v - i), static_cast<SInt16>(h + i), static_cast<SInt16>(v - i));
    return 0;
}

SInt32 Draw_OSX_Rect(const Rect& r, const RGBColor& c1, const RGBColor& c2)
{
    if (r.bottom - r.top < -1)
        return 0;
    const RGBColor saved = currentForeColour();
    const SInt32 middle = r.top + (r.bottom - r.top) / 2;
    const auto shade = [](UInt16 a, UInt16 b, SInt32 m) { return static_cast<UInt16>(a - (a - b) / m); };
    for (SInt32 m = 1; r.top + m - 1 <= middle; ++m) {
        const RGBColor colour{shade(c1.red, c2.red, m), shade(c1.green, c2.green, m), shade(c1.blue, c2.blue, m)};
        RGBForeColor(&colour);
        Line(r.left, static_cast<SInt16>(r.top + m - 1), static_cast<SInt16>(r.right - 1), static_cast<SInt16>(r.top + m - 1));
        Line(r.left, static_cast<SInt16>(r.bottom - m), static_cast<SInt16>(r.right - 1), static_cast<SInt16>(r.bottom - m));
    }
    RGBForeColor(&saved);
    return 0;
}

SInt32 Intersect_Current_Clip_with_Rect(const Rect& r)
{
    RgnHandle current = NewRgn();
    RgnHandle area = NewRgn();
    GetClip(current);
    RectRgn(area, &r);
    SectRgn(current, area, current);
    SetClip(current);
    DisposeRgn(area);
    DisposeRgn(current);
    return 0;
}

double CONTROL__RHS(HIViewRef control)
{
    if (!control)
        return 0;
    const HIRect frame = control->frame();
    return frame.x + frame.width;
}

RgnHandle Get_Region_Surrounding_Line(Point a, Point b, SInt16 w)
{
    const auto at = [](SInt32 h, SInt32 v) { return Point{static_cast<SInt16>(v), static_cast<SInt16>(h)}; };
    const bool acrossMore = std::abs(b.v - a.v) < std::abs(b.h - a.h);
    const std::array<Point, 4> corners =
        acrossMore ? std::array<Point, 4>{at(a.h, a.v - w), at(b.h, b.v - w), at(b.h, b.v + w), at(a.h, a.v + w)}
                   : std::array<Point, 4>{at(a.h + w, a.v), at(b.h + w, b.v), at(b.h - w, b.v), at(a.h - w, a.v)};
    RgnHandle region = NewRgn();
    OpenRgn();
    MoveTo(corners[0].h, corners[0].v);
    for (std::size_t i = 1; i <= corners.size(); ++i)
        LineTo(corners[i % corners.size()].h, corners[i % corners.size()].v);
    CloseRgn(region);
    return region;
}

void Zero_Rect(Rect& r)
{
    placeRectAt(r, 0, 0);
}

void Zero_Rect(PMRect& r)
{
    r = {0, 0, r.bottom - r.top, r.right - r.left};
}

void Offset_PMRect(PMRect& r, double dh, double dv)
{
    r.top += dv;
    r.bottom += dv;
    r.left += dh;
    r.right += dh;
}

void SetRect_(PMRect& r, double left, double top, double right, double bottom)
{
    r = {top, left, bottom, right};
}

void ClipRect_PMRect(const PMRect& r)
{
    Rect whole{};
    Copy_PMRect_to_Rect(whole, r);
    ClipRect_(whole);
}

void Zero_CGSize(CGSize& size)
{
    size = {0, 0};
}

void Zero_CGRect(CGRect& rect)
{
    rect = {{0, 0}, {0, 0}};
}

void Zero_NSRect(NSRect& rect)
{
    Zero_CGRect(rect);
}

double q_POINT_distance_between_points(NSPoint a, NSPoint b)
{
    return NSPoints__distance_between(a, b);
}

void Centre_Rect_within_Rect(const Rect& outer, Rect& r)
{
    placeRectAt(r, outer.left + (rectWidth(outer) - rectWidth(r)) / 2, outer.top + (rectHeight(outer) - rectHeight(r)) / 2);
}

SInt32 Centre_Rect_within_Rect_v2(const Rect& outer, Rect& r)
{
    placeRectAt(r, (outer.left + outer.right) / 2 - rectWidth(r) / 2, (outer.top + outer.bottom) / 2 - rectHeight(r) / 2);
    return 0;
}

SInt32 Centre_Rect_about_Point(Rect& r, Point p)
{
    placeRectAt(r, p.h - rectWidth(r) / 2, p.v - rectHeight(r) / 2);
    return 0;
}

SInt32 Move_Rect_Inside_Rect_if_necessary(const Rect& outer, Rect& r)
{
    if (r.right > outer.right)
        placeRectAt(r, r.left - (r.right - outer.right), r.top);
    if (r.bottom > outer.bottom)
        placeRectAt(r, r.left, r.top - (r.bottom - outer.bottom));
    if (r.left < outer.left)
        placeRectAt(r, outer.left, r.top);
    if (r.top < outer.top)
        placeRectAt(r, r.left, outer.top);
    return 0;
}

double Shrink_Rect_To_Fit_Inside_Rect(Rect& r, const Rect& outer)
{
    const double across = rectWidth(r) > rectWidth(outer) ? static_cast<double>(rectWidth(outer)) / rectWidth(r) : 1;
    const double down = rectHeight(r) > rectHeight(outer) ? static_cast<double>(rectHeight(outer)) / rectHeight(r) : 1;
    const double scale = std::min(across, down);
    r.right = static_cast<SInt16>(r.left + static_cast<SInt32>(rectWidth(r) * scale));
    r.bottom = static_cast<SInt16>(r.top + static_cast<SInt32>(rectHeight(r) * scale));
    Centre_Rect_within_Rect(outer, r);
    return scale;
}

Rect Get_Rect_Intersection(const Rect& a, const Rect& b)
{
    const Rect both{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
    if (both.right < both.left || both.bottom < both.top)
        return {0, 0, 0, 0};
    return both;
}
