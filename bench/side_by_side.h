// Timing the program and its anchors alternately, round by round, in one run: each piece of work
// timed on its own, and the median of its rounds.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work>
double millisecondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
