#include "ui/scroll_bar_factor.h"

#include <algorithm>

double Get_ControlViewSize_factor_from_proportion(double proportion)
{
    const double p = std::clamp(proportion, 0.0001, 0.9999);
    return std::clamp(p / (1 - p), 0.0001, 1000.0);
}
