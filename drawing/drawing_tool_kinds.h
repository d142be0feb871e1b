// What the drawing window says of each kind of drawing tool: its title in the inspector, its name
// in the analytics lines of tool use, and whether Shift keeps its drag square. Main thread only.
#pragma once

#include "drawing/sketchwork/tool.h"

struct DrawingToolKindFacts {
    ZBDrawingToolKind kind;
    const char* title;           // English, translated with the comment "drawing toolbar tool name"
    const char* analyticsName;
    bool constrainedToSquare;
};

// The facts of the kind.
const DrawingToolKindFacts& drawingToolKindFacts(ZBDrawingToolKind kind);
