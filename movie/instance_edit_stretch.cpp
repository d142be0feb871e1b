#include "movie/instance_edit_stretch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kEdgeNudge = 0.0001;
constexpr double kFastStepGap = 0.1;
constexpr double kFastStepExtra = 0.04;
constexpr double kFastStepLimit = 4;

bool isSet(double marker)
{
    return marker != kStripMarkerUnset;
}

bool startIsNearer(const InstanceEditStretch& stretch, double t)
{
    return std::fabs(t - stretch.start_Seconds) < std::fabs(stretch.end_Seconds - t);
}

}  // namespace

void InstanceEditStretch::markEdges()
{
    strip_Marker_Times[1] = start_Seconds;
    strip_Marker_Times[2] = end_Seconds;
}

void InstanceEditStretch::sortMarkers()
{
    for (size_t k = 1; k <= 4; ++k) {
        size_t smallest = 0;
        for (size_t i = k; i <= 5; ++i) {
            if (isSet(strip_Marker_Times[i]) && (smallest == 0 || strip_Marker_Times[i] < strip_Marker_Times[smallest]))
                smallest = i;
        }
        if (smallest)
            std::swap(strip_Marker_Times[k], strip_Marker_Times[smallest]);
    }
    clampMarkers();
}

void InstanceEditStretch::clampMarkers()
{
    for (size_t i = 1; i <= 5; ++i) {
        if (isSet(strip_Marker_Times[i]))
            strip_Marker_Times[i] = std::clamp(strip_Marker_Times[i], start_Seconds, std::max(start_Seconds, end_Seconds));
    }
}

SInt32 InstanceEditStretch::closestMarker(double t) const
{
    SInt32 closest = 0;
    double best = 0;
    for (SInt32 i = 1; i <= 4; ++i) {
        if (!isSet(strip_Marker_Times[i]))
            continue;
        const double distance = std::fabs(strip_Marker_Times[i] - t);
        if (closest == 0 || distance <= best) {
            closest = i;
            best = distance;
        }
    }
    return closest;
}

void InstanceEditStretch::tabMarkers(bool backwards, bool control, bool option)
{
    sortMarkers();
    if (!isSet(strip_Marker_Times[1]) || !isSet(strip_Marker_Times[2]))
        return;
    const double span = strip_Marker_Times[2] - strip_Marker_Times[1];
    const double sign = backwards ? -1 : 1;
    if (control) {
        strip_Marker_Times[2] += sign * span / 10;
    } else {
        const double step = option ? span / 10 : span;
        strip_Marker_Times[1] += sign * step;
        strip_Marker_Times[2] += sign * step;
    }
    if (strip_Marker_Times[2] > end_Seconds) {
        const double excess = strip_Marker_Times[2] - end_Seconds;
        strip_Marker_Times[1] -= excess;
        strip_Marker_Times[2] -= excess;
    }
    if (strip_Marker_Times[1] < start_Seconds) {
        const double shortfall = start_Seconds - strip_Marker_Times[1];
        strip_Marker_Times[1] += shortfall;
        strip_Marker_Times[2] += shortfall;
    }
    sortMarkers();
}

void Stretch_Mark_Start(InstanceEditStretch& stretch, double t)
{
    stretch.start_Seconds = t;
    stretch.markEdges();
}

void Stretch_Mark_End(InstanceEditStretch& stretch, double t)
{
    stretch.end_Seconds = t;
    stretch.markEdges();
}

void Stretch_Move_Edges_by_Seconds(InstanceEditStretch& stretch, bool moveStart, bool moveEnd, double seconds,
                                   double duration)
{
    double a = stretch.start_Seconds + (moveStart ? seconds : 0);
    double b = stretch.end_Seconds + (moveEnd ? seconds : 0);
    a = std::clamp(a, 0.0, std::max(0.0, duration));
    b = std::clamp(b, 0.0, std::max(0.0, duration));
    stretch.start_Seconds = std::min(a, b);
    stretch.end_Seconds = std::max(a, b);
    stretch.markEdges();
}

void Stretch_Widen_Nearer_Edge(InstanceEditStretch& stretch, double t, double seconds, double duration)
{
    if (startIsNearer(stretch, t))
        stretch.start_Seconds -= seconds;
    else
        stretch.end_Seconds += seconds;
    if (stretch.end_Seconds < stretch.start_Seconds)
        std::swap(stretch.start_Seconds, stretch.end_Seconds);
    const double limit = std::max(0.0, duration);
    stretch.start_Seconds = std::clamp(stretch.start_Seconds, 0.0, limit);
    stretch.end_Seconds = std::clamp(stretch.end_Seconds, 0.0, limit);
    stretch.markEdges();
}

void Stretch_Trim_Nearer_Edge(InstanceEditStretch& stretch, double t)
{
    if (startIsNearer(stretch, t))
        stretch.start_Seconds = t;
    else
        stretch.end_Seconds = t;
    stretch.markEdges();
}

StretchButtonSearch Stretch_Button_Search(SInt32 button, const InstanceEditStretch& stretch, double extra)
{
    switch (button) {
    case 1:
        return {stretch.start_Seconds - kEdgeNudge - extra, false};
    case 2:
        return {stretch.start_Seconds + kEdgeNudge + extra, true};
    case 3:
        return {stretch.end_Seconds - kEdgeNudge - extra, false};
    default:
        return {stretch.end_Seconds + kEdgeNudge + extra, true};
    }
}

void Stretch_Apply_Button_Step(InstanceEditStretch& stretch, SInt32 button, double found)
{
    if (button >= 3) {
        if (found > stretch.start_Seconds)
            stretch.end_Seconds = found;
    } else if (found < stretch.end_Seconds) {
        stretch.start_Seconds = found;
    }
    stretch.markEdges();
}

double StretchStepAcceleration::extraFor(double now)
{
    const double elapsed = now - previous_;
    previous_ = now;
    count_ = elapsed < kFastStepGap ? std::min(count_ + 1, kFastStepLimit) : 0;
    return count_ * kFastStepExtra;
}

double Stretch_Time_at_X(const InstanceEditStretch& stretch, double left, double right, double x)
{
    const double p = right > left ? std::clamp((x - left) / (right - left), 0.0, 1.0) : 0.0;
    return stretch.start_Seconds + (stretch.end_Seconds - stretch.start_Seconds) * p;
}

SInt32 Stretch_X_of_Time(const InstanceEditStretch& stretch, double left, double right, double t)
{
    const double length = stretch.end_Seconds - stretch.start_Seconds;
    if (length <= 0)
        return static_cast<SInt32>(left);
    return static_cast<SInt32>((right - left) * (t - stretch.start_Seconds) / length + left);
}
