// The stretch of an instance edit movie: the start and end (seconds of the source movie) that the
// window plays and trims, its strip strip_Marker_Times, and the rules of each trim. No window here: the
// window (instance_edit_movie.h) applies the results to its movie and to the source instance.
#pragma once

#include "platform/cf/types.h"

#include <array>

// A strip marker that is not set.
inline constexpr double kStripMarkerUnset = -134572347.0;

// Entries 1 to 5 are strip_Marker_Times; entry 0 is never one.
using StripMarkerTimes = std::array<double, 6>;

struct InstanceEditStretch {
    double start_Seconds = 0;
    double end_Seconds = 0;
    StripMarkerTimes strip_Marker_Times{kStripMarkerUnset, kStripMarkerUnset, kStripMarkerUnset,
                             kStripMarkerUnset, kStripMarkerUnset, kStripMarkerUnset};

    // Markers 1 and 2 become start and end.
    void markEdges();
    // Set strip_Marker_Times 1 to 5 to the front in ascending order (ties keep the first), then each set
    // marker clamped into start … end.
    void sortMarkers();
    // Each set marker 1 to 5 clamped into start … end; unset ones stay unset.
    void clampMarkers();
    // The set marker among 1 to 4 nearest t (the later one on a tie); 0 when none is set.
    SInt32 closestMarker(double t) const;
    // Tab: moves the pair 1…2 by its span (a tenth with option) later, or earlier when
    // backwards; with control only marker 2 moves, by a tenth of the span. The pair is pushed
    // back inside the stretch.
    void tabMarkers(bool backwards, bool control, bool option);
};

// Edge trims; duration is the movie's in seconds, t its current time.
// Mark in / mark out: the edge becomes t (no order kept between the edges).
void Stretch_Mark_Start(InstanceEditStretch& stretch, double t);
void Stretch_Mark_End(InstanceEditStretch& stretch, double t);
// The chosen edges move by seconds, each within 0 … duration, and come back in order.
void Stretch_Move_Edges_by_Seconds(InstanceEditStretch& stretch, bool moveStart, bool moveEnd, double seconds,
                                   double duration);
// The edge nearer t (the end on a tie) moves outwards by seconds; crossed edges are exchanged
// and both are kept within 0 … duration.
void Stretch_Widen_Nearer_Edge(InstanceEditStretch& stretch, double t, double seconds, double duration);
// The edge nearer t (the end on a tie) becomes t.
void Stretch_Trim_Nearer_Edge(InstanceEditStretch& stretch, double t);

// The four ribbon buttons: 1 start earlier, 2 start later, 3 end earlier, 4 end later.
struct StretchButtonSearch {
    double from = 0;     // where to look for the next frame edge
    bool forward = true;
};
// extra: the acceleration of fast repeated steps, in seconds.
StretchButtonSearch Stretch_Button_Search(SInt32 button, const InstanceEditStretch& stretch, double extra);
// The found frame edge becomes the button's edge when it keeps the edges in order.
void Stretch_Apply_Button_Step(InstanceEditStretch& stretch, SInt32 button, double found);

// Steps less than 0.1 s apart accelerate: each adds 0.04 s to the search, up to four times.
class StretchStepAcceleration {
public:
    // The extra seconds of a step taken at now (seconds).
    double extraFor(double now);

private:
    double previous_ = -1e9;
    double count_ = 0;
};

// The seconds of movie time that a controller line from left to right gives at x (the ends
// beyond the line give the stretch's ends), and the x of a time.
double Stretch_Time_at_X(const InstanceEditStretch& stretch, double left, double right, double x);
SInt32 Stretch_X_of_Time(const InstanceEditStretch& stretch, double left, double right, double t);
