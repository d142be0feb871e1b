// The drawings of timeline instances: an instance keeps its drawing as the keyed archive of the
// timeline file ("drawing data"); clips of made movies and sheet cells hold the drawing itself.
// Main thread only.
#pragma once

#include "platform/cf/data.h"

class KQDrawing;

// A new drawing (the caller releases it) read from an instance's archived drawing; null for no data
// or data that is not a drawing.
KQDrawing* KQDrawingFromInstanceData(CFDataRef data);
