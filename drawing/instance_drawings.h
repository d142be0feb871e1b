// The drawings of timeline instances: an instance keeps its drawing as the keyed archive of the
// timeline file ("drawing data"); clips of made movies and sheet cells hold the drawing itself.
// Main thread only.
#pragma once

#include "platform/cf/data.h"

#include <vector>

class KQDrawing;
class ZBFramedObject;

// A new drawing (the caller releases it) read from an instance's archived drawing; null for no data
// or data that is not a drawing.
KQDrawing* KQDrawingFromInstanceData(CFDataRef data);

// The drawing shown over an instance from start to end seconds of its timeline's movie (a new
// drawing the caller releases): the instance's archived drawing, or without one a new empty drawing
// of the instance's length and zero size, with copies of the objects of the timeline's drawing (in
// the movie's time; none when null) that show during the instance, in the instance's time.
// fromTimeline, when given, receives those copies.
KQDrawing* KQDrawingOverInstance(CFDataRef instanceDrawing, const KQDrawing* timelineDrawing, double start, double end,
                                 std::vector<CFRef<ZBFramedObject*>>* fromTimeline = nullptr);

// A copy of the drawing without those of its objects that are given (a new drawing the caller
// releases).
KQDrawing* KQDrawingWithoutObjects(const KQDrawing* drawing, const std::vector<CFRef<ZBFramedObject*>>& objects);
