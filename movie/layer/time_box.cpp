// The time box of the movie ribbon.
#include "movie/layer/time_box.h"

#include "core/drawing_host.h"
#include "core/text/numbers_text.h"
#include "platform/appkit/graphics.h"

#include <cmath>

namespace {

constexpr RGBColor kBoxGrey{55000, 55000, 55000};
constexpr RGBColor kFrameGrey{30000, 30000, 30000};
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kBeforeZero{50000, 1000, 10000};
constexpr RGBColor kAfterZero{1000, 21000, 45000};

CGFloat component(UInt16 value)
{
    return static_cast<CGFloat>(value) / 65535.0;
}

// The frame: grey along the left and top edges, white along the bottom and right ones.
void KQDrawMovieDrawFrameForSmallMovies(CGContextRef context, const Rect& box, SInt32, CGFloat flipHeight)
{
    QDX_RGBForeColor(kFrameGrey, context);
    QDX_MoveTo(box.left, static_cast<SInt16>(box.bottom - 1), context, flipHeight);
    QDX_LineTo(box.left, box.top, context, flipHeight);
    QDX_LineTo(static_cast<SInt16>(box.right - 1), box.top, context, flipHeight);
    QDX_Stroke(context);
    QDX_RGBForeColor(kWhite, context);
    QDX_MoveTo(static_cast<SInt16>(box.left + 1), static_cast<SInt16>(box.bottom - 1), context, flipHeight);
    QDX_LineTo(static_cast<SInt16>(box.right - 1), static_cast<SInt16>(box.bottom - 1), context, flipHeight);
    QDX_LineTo(static_cast<SInt16>(box.right - 1), static_cast<SInt16>(box.top + 1), context, flipHeight);
    QDX_Stroke(context);
}

}  // namespace

SInt32 KQGetFrontSizeGiveFontOption(SInt32 fontOption)
{
    switch (fontOption) {
    case 2: return 9;
    case 4: return 10;
    default: return 12;
    }
}

RGBColor KQGetTextColorIfTimeHasBeenOffsetByClickingInIt(double& seconds, double offsetSeconds)
{
    if (offsetSeconds == 0)
        return {0, 0, 0};
    const double t = seconds + offsetSeconds;
    seconds = std::fabs(t);
    return t < 0 ? kBeforeZero : kAfterZero;
}

void Draw_Time(NSWindow* window, Point topLeft, double seconds, Rect& box, SInt32 flag, SInt32 fontOption,
               double offsetSeconds)
{
    if (!window || !window->isVisible())
        return;
    const RGBColor colour = KQGetTextColorIfTimeHasBeenOffsetByClickingInIt(seconds, offsetSeconds);
    Str255 text = {0};
    Get_Time_pString_from_seconds(seconds, text, 0);
    const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, text, kCFStringEncodingMacRoman));
    CGTextStyle style;
    style.fontSize = KQGetFrontSizeGiveFontOption(fontOption);
    style.bold = true;
    const CGTextMetrics size = CGTextMeasure(string.get(), style);

    NSGraphicsContext* nsContext = nullptr;
    CGContextRef context = nullptr;
    CGFloat flipHeight = 0;
    QDX_CTX__Start_Contexts_for_Window(window, nullptr, nsContext, context, flipHeight);
    box.top = topLeft.v;
    box.left = topLeft.h;
    box.right = static_cast<SInt16>(box.left + std::trunc(size.width + 0.1) + 2);
    box.bottom = static_cast<SInt16>(box.top + std::trunc(size.height) + 5);
    QDX_RGBForeColor(kBoxGrey, context);
    QDX_PaintRect(box, context, flipHeight);

    const CGFloat baseline = box.top + std::trunc(size.height) + 2;
    const CGFloat lineTop = flipHeight - (baseline - size.ascent);
    CGContextSetRGBFillColor(context, component(colour.red), component(colour.green), component(colour.blue), 1);
    CGContextShowTextInRect(context, string.get(), style,
                            CGRectMake(box.left + 6, lineTop - size.height, size.width, size.height));
    KQDrawMovieDrawFrameForSmallMovies(context, box, flag, flipHeight);
    QDX_CTX__End_Contexts_for_Window(window, nullptr, nsContext, context);
}
