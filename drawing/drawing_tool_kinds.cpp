#include "drawing/drawing_tool_kinds.h"

#include <array>

namespace {

using Kind = ZBDrawingToolKind;

constexpr std::array<DrawingToolKindFacts, ZBDrawingToolKindCount> kFacts = {{
    {Kind::line, "Line tool", "lineTool", false},
    {Kind::text, "Text tool", "textTool", false},
    {Kind::angle, "Angle tool", "angleTool", false},
    {Kind::ruler, "Ruler tool", "rulerTool", false},
    {Kind::spline, "Freehand tool", "splineTool", false},
    {Kind::ellipse, "Ellipse tool", "ellipseTool", true},
    {Kind::rectangle, "Rectangle tool", "rectangleTool", true},
    {Kind::roundedRectangle, "Rounded rectangle tool", "roundedRectangleTool", true},
}};

constexpr bool inKindOrder()
{
    for (std::size_t i = 0; i < kFacts.size(); ++i)
        if (static_cast<std::size_t>(kFacts[i].kind) != i || !kFacts[i].title)
            return false;
    return true;
}
static_assert(inKindOrder(), "one row per kind of drawing tool, in the kinds' order");

}  // namespace

const DrawingToolKindFacts& drawingToolKindFacts(ZBDrawingToolKind kind)
{
    return kFacts[static_cast<std::size_t>(kind)];
}
