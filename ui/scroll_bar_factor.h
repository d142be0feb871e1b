// The view-size factor of a scroll bar: what the platform's thumb size takes for a visible part
// that is the proportion of the whole.
#pragma once

// The proportion bounded to 0.0001..0.9999, then p / (1 - p) bounded to 0.0001..1000.
double Get_ControlViewSize_factor_from_proportion(double proportion);
