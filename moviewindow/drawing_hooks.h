// What the drawing layer asks of the windows above it: the analytics line of each use of a drawing
// tool, named by the front movie display or timeline window, and the inspector window that the
// drawing tool palette shows. Registered at start-up. Main thread only.
#pragma once

void registerDrawingHooks();
