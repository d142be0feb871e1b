// The analytics line "makeDrawing" of each use of a drawing tool, named by the front movie display
// or timeline window (or "drawingWindow"), written for the drawing layer. Registered at start-up.
// Main thread only.
#pragma once

void registerDrawingToolUseLog();
