#include "drawing/drawing_tool_use.h"

namespace {

KQDrawingToolUseWriter& writer()
{
    static KQDrawingToolUseWriter installed;
    return installed;
}

}  // namespace

void KQSetDrawingToolUseWriter(KQDrawingToolUseWriter replacement) { writer() = std::move(replacement); }

void KQLogDrawingToolUse(const KQDrawingToolUse& use)
{
    if (writer())
        writer()(use);
}
