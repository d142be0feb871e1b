// The analytics line "makeDrawing" of each use of a drawing tool, named by the front movie display
// or timeline window (or "drawingWindow"), written for the drawing layer (drawingServices()).
// Main thread only.
#pragma once

struct KQDrawingToolUse;

void writeDrawingToolUse(const KQDrawingToolUse& use);
