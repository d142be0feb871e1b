#include "ui/controls/scroll_bar_factor.h"

#include "ui/windows/window_class_base.h"

#include <algorithm>

double Get_ControlViewSize_factor_from_proportion(double proportion)
{
    const double p = std::clamp(proportion, 0.0001, 0.9999);
    return std::clamp(p / (1 - p), 0.0001, 1000.0);
}

Rect Get_Control_Scrolling_Indicator_Rect(const Rect& bounds, const BASE_Scroll_Bar& bar)
{
    const bool vertical = bounds.bottom - bounds.top > bounds.right - bounds.left;
    const SInt32 start = (vertical ? bounds.top : bounds.left) + kScrollBarArrowLength;
    const SInt32 track = (vertical ? bounds.bottom : bounds.right) - kScrollBarArrowLength - start;
    const double range = static_cast<double>(bar.maximum) - bar.minimum;
    if (range <= 0 || track <= 0)
        return {};
    const double viewSize = std::max<SInt32>(bar.view_size, 0);
    const double shown = track * viewSize / (range + viewSize);
    const auto length = static_cast<SInt32>(std::clamp(shown, std::min<double>(kScrollBarArrowLength, track), double(track)));
    const double along = std::clamp((bar.value - bar.minimum) / range, 0.0, 1.0);
    const auto from = static_cast<SInt16>(start + static_cast<SInt32>((track - length) * along));
    const auto to = static_cast<SInt16>(from + length);
    return vertical ? Rect{from, bounds.left, to, bounds.right} : Rect{bounds.top, from, bounds.bottom, to};
}
