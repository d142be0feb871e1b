// The time bar above the rows: its shaded background, its ticks and its time labels for the view.
#include "timeline/window/time_bar_drawing.h"

#include "model/timeline/time_line.h"

#include "model/capture/recorder_state.h"
#include "core/drawing_host.h"
#include "core/flags.h"
#include "core/main_thread.h"
#include "core/text/numbers_text.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "timeline/window/tab_strip.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 38> kLabelIntervals{
    0.01, 0.02, 0.04, 0.05, 0.1,  0.2,  0.25, 0.5,  1,    2,    2.5,   3,     4,     5,      6,      10,     12,  15, 20,
    30,   60,   75,   90,   120,  180,  240,  300,  600,  720,  900,   1200,  1500,  3000,   6000,   9000,   12000, 60000,
    240000};
constexpr std::int64_t kMostTicks = 10000;
const CGTextStyle kLabelStyle{11, false, false};

double timeBarTextWidth(CFStringRef text)
{
    return CGTextMeasure(text, kLabelStyle).width;
}

// The label template's width: " 00:00:00.00 " plus ".000".
double timeBarLabelWidth()
{
    static const double width = timeBarTextWidth(CFSTR(" 00:00:00.00 ")) + timeBarTextWidth(CFSTR(".000"));
    return width;
}

// The time bar split at x: recorded (left) and still to come (right).
void playHeadGetLeftGreenRectAndRightRedRectForCapturing(const Rect& bar, SInt16 x, Rect& left, Rect& right)
{
    left = right = bar;
    left.right = x;
    right.left = x;
}

CGRect timeBarCGRect(const Rect& r, CGFloat H)
{
    return CGRectMake(r.left, H - r.bottom, r.right - r.left, r.bottom - r.top);
}

// While the HD recorder appends to this timeline: the time bar is shaded green as far as its movie
// reaches and red beyond, with a stronger red line at the movie's end. X gives a time's x.
template <typename TimeToX>
void draw_green_and_red_shading_on_timebar(const Time_Line__& timeline, CGContextRef context, const Rect& bar,
                                           CGFloat H, TimeToX X)
{
    Movie movie = timeline.Get_Source_QuickTime_Movie();
    if (!g_CAPTURING_HD || !movie || timeline.c_FAKE_Source_Movie_DURATION_secs() == 0 ||
        CAPTURE_HD__Get_Capture_Target_Window() != timeline.window_ref())
        return;
    const double scale = GetMovieTimeScale(movie);
    const double duration = scale > 0 ? GetMovieDuration(movie) / scale : 0;
    const auto x = static_cast<SInt16>(std::trunc(X(duration)));
    Rect green, red;
    playHeadGetLeftGreenRectAndRightRedRectForCapturing(bar, x, green, red);
    constexpr double kFull = 65000.0 / 65535.0;
    CGContextSetRGBFillColor(context, 0, kFull, 0, 0.1);
    CGContextFillRect(context, timeBarCGRect(green, H));
    CGContextSetRGBFillColor(context, kFull, 0, 0, 0.1);
    CGContextFillRect(context, timeBarCGRect(red, H));
    CGContextSetRGBFillColor(context, kFull, 0, 0, 0.4);
    CGContextFillRect(context, CGRectMake(x, H - bar.bottom, 1, bar.bottom - bar.top));
}

void timeBarGradient(CGContextRef context, CGRect band, double alpha, bool darkAtTop)
{
    const CGFloat components[] = {0, 0, 0, alpha, 1, 1, 1, alpha};
    const CGFloat locations[] = {0, 1};
    CGGradientRef gradient = CGGradientCreateWithColorComponents(components, locations, 2);
    const CGFloat top = band.origin.y + band.size.height;
    const CGFloat bottom = band.origin.y;
    CGContextSaveGState(context);
    CGContextClipToRect(context, band);
    CGContextDrawLinearGradient(context, gradient, CGPointMake(0, darkAtTop ? top : bottom),
                                CGPointMake(0, darkAtTop ? bottom : top), 0);
    CGContextRestoreGState(context);
    CGGradientRelease(gradient);
}

}  // namespace

TimeBarScale Time_Bar_Scale(double start, double end, double usable)
{
    TimeBarScale scale;
    const double needed = (end - start) / (usable / timeBarLabelWidth());
    const auto found = std::find_if(kLabelIntervals.begin(), kLabelIntervals.end(), [&](double u) { return u >= needed; });
    scale.label = found == kLabelIntervals.end() ? kLabelIntervals.back() : *found;
    scale.tick = scale.label * 0.125;
    // Ticks are counted from a whole multiple of the tick step, so no error builds up along the bar.
    scale.firstTick = static_cast<std::int64_t>(std::trunc(start / scale.label)) * 8;
    scale.lastTick = static_cast<std::int64_t>(std::trunc(end / scale.label)) * 8 + 16;
    return scale;
}

SInt32 TIMEBAR__Draw_shaded_background(CGContextRef context, const Rect& r, double H, bool grey)
{
    const CGRect whole = timeBarCGRect(r, H);
    if (grey) {
        CGContextSetRGBFillColor(context, 0.8, 0.8, 0.8, 1);
        CGContextFillRect(context, whole);
        return 0;
    }
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, whole);
    const double h = r.bottom - r.top;
    const CGRect upper = CGRectMake(whole.origin.x, H - (r.top + h / 2.5), whole.size.width, h / 2.5);
    const CGRect lower = CGRectMake(whole.origin.x, H - r.bottom, whole.size.width, h - h / 1.5);
    timeBarGradient(context, upper, 0.15, true);
    timeBarGradient(context, lower, 0.35, false);
    return 0;
}

SInt32 Prepare_Timeline_Bar_Background_Pic()
{
    return 0;
}

SInt32 PLAY_HEAD__Draw_TIME_bar_with_Times(Time_Line__& timeline)
{
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return 0;
    const CGFloat H = timeline.window_state().c_pass_flip_height;
    Rect bar;
    Get_Time_Bar_Rect(timeline, bar);
    TIMEBAR__Draw_shaded_background(context, bar, H, timeline.Get_Source_Movie_Class() == nullptr);
    QDX_RGBForeColor(RGBColor{32767, 32767, 32767}, context);
    QDX_MoveTo(bar.left, static_cast<SInt16>(bar.bottom - 1), context, H);
    QDX_LineTo(static_cast<SInt16>(bar.right - 1), static_cast<SInt16>(bar.bottom - 1), context, H);
    QDX_Stroke(context);
    PLAY_HEAD__Draw_timebar_marks_and_times(timeline, bar);
    TAB_STRIP___Draw(timeline);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
    return 0;
}

void PLAY_HEAD__Draw_timebar_marks_and_times(Time_Line__& timeline, const Rect& bar)
{
    auto& state = timeline.window_state();
    if (!core::isMainThread())
        return;
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    const CGFloat H = state.c_pass_flip_height;
    const bool hasMovie = timeline.Get_Source_Movie_Class() != nullptr;
    const bool hasTimes = hasMovie || timeline.c_FAKE_Source_Movie_DURATION_secs() != 0;
    double S = 0, play = 0, E = 0.055;
    if (hasTimes)
        timeline.Get_Movie_Times(S, play, E);
    const double L = bar.left;
    const double U = (bar.right - bar.left) - state.c_playhead_width;
    const TimeBarScale scale = Time_Bar_Scale(S, E, U);
    if (scale.tick <= 0 || scale.lastTick - scale.firstTick > kMostTicks || !(E - S > 0)) {
        NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
        return;
    }
    const auto X = [&](double t) {
        return std::clamp((t - S) * U / (E - S) + state.c_playhead_width * 0.5 + L, -100000.0, 100000.0);
    };
    CGContextSaveGState(context);
    CGContextClipToRect(context, timeBarCGRect(bar, H));

    CGContextSetRGBStrokeColor(context, 0.5, 0.5, 0.6, 1);
    CGContextSetLineWidth(context, 1);
    CGContextBeginPath(context);
    SInt32 count = 0;
    for (std::int64_t i = scale.firstTick; i <= scale.lastTick; ++i) {
        const double t = static_cast<double>(i) * scale.tick;
        const double x = std::trunc(X(t)) + 0.5;
        const bool longTick = count > 3 || i == 0;
        count = longTick ? 1 : count + 1;
        CGContextMoveToPoint(context, x, H - (bar.top + 2));
        CGContextAddLineToPoint(context, x, H - (bar.top + (longTick ? 8 : 4)));
    }
    CGContextStrokePath(context);
    draw_green_and_red_shading_on_timebar(timeline, context, bar, H, X);

    const double alpha = (hasMovie || timeline.is_capturing()) ? 1 : 0.5;
    CGContextSetRGBFillColor(context, 0, 0, 0, alpha);
    const double halfLabel = timeBarTextWidth(CFSTR(" 00:00:00.00 ")) / 2;
    const double boxTop = bar.bottom - 3 - 12;
    const double ascent = CGTextMeasure(CFSTR("0"), kLabelStyle).ascent;
    for (std::int64_t i = scale.firstTick; i <= scale.lastTick; i += 8) {
        const double t = static_cast<double>(i) * scale.tick;
        const double x = std::trunc(X(t));
        Str255 text{};
        Get_Time_pString_from_seconds(hasTimes ? t : 0, text, 0);
        const auto label = i == 0 ? CFRef<CFStringRef>::retain(CFSTR("0"))
                                  : CFRef<CFStringRef>::adopt(
                                        CFStringCreateWithPascalString(nullptr, text, kCFStringEncodingMacRoman));
        const double left = i == 0 ? x - timeBarTextWidth(CFSTR("0")) / 2 + 1 : x - halfLabel + 0.5;
        CGContextShowTextAtPoint(context, label.get(), kLabelStyle, CGPointMake(left, H - (boxTop + ascent)));
    }
    CGContextRestoreGState(context);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}
