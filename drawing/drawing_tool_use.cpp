#include "drawing/drawing_tool_use.h"

#include "drawing/services.h"

void KQLogDrawingToolUse(const KQDrawingToolUse& use)
{
    if (const auto& write = drawingServices().writeToolUse)
        write(use);
}
