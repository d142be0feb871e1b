// The time range bar of a matrix window: the movie length as a track, the counted range as a band
// with two handles, and the times as text.
#include "analysis/matrix/matrix_draw_text.h"
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace matrix;

// Begins a new path holding the closed capsule of the rectangle (round ends of radius half the
// height, rounded up); neither fills nor strokes.
void KQMatrixRoundedLine(CGContextRef context, CGRect rect)
{
    CGContextBeginPath(context);
    const CGFloat r = std::min(std::ceil(rect.size.height / 2), rect.size.width / 2);
    if (r <= 0)
        return;
    CGContextAddRect(context, CGRectMake(rect.origin.x + r, rect.origin.y, rect.size.width - 2 * r, rect.size.height));
    CGContextAddEllipseInRect(context, CGRectMake(rect.origin.x, rect.origin.y, 2 * r, rect.size.height));
    CGContextAddEllipseInRect(context,
                              CGRectMake(rect.origin.x + rect.size.width - 2 * r, rect.origin.y, 2 * r, rect.size.height));
}

namespace {

constexpr CGFloat kSlot = 6;

// "%d:%02d:%02d.%1d" of a time in seconds; a time that is not finite reads as 0.
CFRef<CFStringRef> time_text(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e9)
        seconds = 0;
    const long whole = static_cast<long>(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%d:%02d:%02d.%1d", static_cast<int>(whole / 3600), static_cast<int>(whole / 60 % 60),
                  static_cast<int>(whole % 60), static_cast<int>(static_cast<long>(seconds * 10) % 10));
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

void vertical_gradient(CGContextRef context, CGRect rect, const CGFloat top[3], const CGFloat bottom[3])
{
    const CGFloat components[8] = {top[0], top[1], top[2], 1, bottom[0], bottom[1], bottom[2], 1};
    CGGradientRef gradient = CGGradientCreateWithColorComponents(components, nullptr, 2);
    CGContextDrawLinearGradient(context, gradient, rect.origin,
                                CGPointMake(rect.origin.x, rect.origin.y + rect.size.height), 0);
    CGGradientRelease(gradient);
}

void handle(CGContextRef context, std::initializer_list<CGPoint> points)
{
    for (int pass = 0; pass < 2; ++pass) {
        CGContextBeginPath(context);
        bool first = true;
        for (CGPoint p : points) {
            if (first)
                CGContextMoveToPoint(context, p.x, p.y);
            else
                CGContextAddLineToPoint(context, p.x, p.y);
            first = false;
        }
        CGContextClosePath(context);
        if (pass == 0)
            CGContextFillPath(context);
        else
            CGContextStrokePath(context);
    }
}

// A pixel position along the track: the part of the width that time is of the movie length; 0
// for a movie without length or a track without width.
SInt32 pixel_of(double time, double length, CGFloat track_width)
{
    if (!(length > 0) || !(track_width > 0) || !std::isfinite(time))
        return 0;
    return static_cast<SInt32>(std::clamp(track_width * time / length, 0.0, static_cast<double>(track_width)));
}

}  // namespace

void MATRIX__View::draw_timeline(CGContextRef context, CGSize bounds)
{
    if (!context)
        return;
    const double M = get_end_time();
    const CGFloat W = bounds.width, L = g_MATRIX_timeline_left, R = g_MATRIX_timeline_right, T = g_MATRIX_timeline_top;
    CGContextSaveGState(context);
    fill_rect(context, CGRectMake(0, 0, W, bounds.height), g_MATRIX_timeline_background_red,
              g_MATRIX_timeline_background_green, g_MATRIX_timeline_background_blue);
    fill_rect(context, CGRectMake(0, 0, W, 1), 0.75, 0.75, 0.75);

    const CGFloat track_width = std::max<CGFloat>(0, W - L - R);
    const CGRect track = CGRectMake(L, T, track_width, kSlot + 2);
    time_drag_state.track = track;
    if (track_width > 0) {
        CGContextSaveGState(context);
        KQMatrixRoundedLine(context, track);
        CGContextClip(context);
        const CGFloat rim_top[3] = {48 / 255.0, 48 / 255.0, 48 / 255.0}, rim_bottom[3] = {245 / 255.0, 245 / 255.0, 245 / 255.0};
        vertical_gradient(context, track, rim_top, rim_bottom);
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        KQMatrixRoundedLine(context, CGRectMake(L + 1, T + 1, track_width - 2, kSlot));
        CGContextFillPath(context);
        CGContextRestoreGState(context);
    }

    const double start = std::max(0.0, start_selected_time);
    const double end = end_selected_time >= 0 ? end_selected_time : M;
    const SInt32 start_pixel = pixel_of(start, M, track_width);
    const SInt32 end_pixel = M > 0 ? pixel_of(end, M, track_width) : static_cast<SInt32>(track_width);
    time_drag_state.start_pixel = start_pixel;
    time_drag_state.end_pixel = end_pixel;
    if (end_pixel > start_pixel) {
        CGContextSaveGState(context);
        KQMatrixRoundedLine(context, CGRectMake(L + start_pixel, T + 1, end_pixel - start_pixel, kSlot));
        CGContextClip(context);
        const CGFloat top[3] = {36 / 255.0, 164 / 255.0, 1}, bottom[3] = {20 / 255.0, 92 / 255.0, 143 / 255.0};
        vertical_gradient(context, CGRectMake(L + start_pixel, T + 1, end_pixel - start_pixel, kSlot), top, bottom);
        CGContextRestoreGState(context);
    }

    const RGBColor text{g_MATRIX_timeline_text_red, g_MATRIX_timeline_text_green, g_MATRIX_timeline_text_blue};
    draw_text(context, time_text(M).get(), CGPointMake(W - R + 5, T - 2), L - 6, text, false, false);
    if (start > 0)
        draw_text(context, time_text(start).get(), CGPointMake(L + start_pixel - 100, T + 13), 99, text, false, false,
                  TextAlign::end);
    if (end < M)
        draw_text(context, time_text(end).get(), CGPointMake(L + end_pixel + 1, T + 13), 100, text, false, false);

    CGContextSetLineWidth(context, 0.5);
    CGContextSetRGBFillColor(context, g_MATRIX_timeline_slider_selected_red, g_MATRIX_timeline_slider_selected_green,
                             g_MATRIX_timeline_slider_selected_blue, 1);
    CGContextSetRGBStrokeColor(context, g_MATRIX_timeline_slider_selected_outline_red,
                               g_MATRIX_timeline_slider_selected_outline_green,
                               g_MATRIX_timeline_slider_selected_outline_blue, 1);
    const CGFloat a = L + start_pixel, b = L + end_pixel;
    handle(context, {{a, T + 5}, {a, T + 13}, {a - 8, T + 13}, {a - 8, T + 10}, {a - 5, T + 10}});
    handle(context, {{b, T + 5}, {b, T + 13}, {b + 8, T + 13}, {b + 8, T + 10}, {b + 5, T + 10}});
    time_drag_state.start_handle = CGRectMake(a - 8, T + 5, 8, 8);
    time_drag_state.end_handle = CGRectMake(b, T + 5, 8, 8);
    time_drag_state.drawn = true;
    CGContextRestoreGState(context);
}
