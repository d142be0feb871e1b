#include "drawing/sketchwork/angle_tool.h"
#include "drawing/sketchwork/drawing.h"
#include "drawing/sketchwork/line_ending.h"
#include "drawing/sketchwork/line_tools.h"
#include "drawing/sketchwork/spline_tool.h"
#include "drawing/sketchwork/visual/visual_spline.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/services/user_defaults.h"

#include <gtest/gtest.h>

namespace {

struct LineDrawing {
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    CFRef<ZBDrawing*> drawing = CFRef<ZBDrawing*>::adopt(new ZBDrawing());
    LineDrawing()
    {
        undo->setGroupsByEvent(false);
        drawing->setUndoManager(undo.get());
    }
    template <typename Kind>
    Kind* last() const
    {
        const CFIndex count = CFArrayGetCount(drawing->drawingObjects());
        return count ? dynamic_cast<Kind*>(static_cast<NSObject*>(
                           const_cast<void*>(CFArrayGetValueAtIndex(drawing->drawingObjects(), count - 1))))
                     : nullptr;
    }
    void drag(ZBDrawingTool* tool, CGPoint from, CGPoint to)
    {
        tool->setDrawing(drawing.get());
        undo->beginUndoGrouping();
        tool->toolDraggingDidStartAtPoint_withModifierFlags(from, 0);
        tool->toolDraggingAtPoint_withModifierFlags(to, 0);
        tool->toolDraggingDidEndAtPoint(to);
        undo->endUndoGrouping();
    }
};

std::string utf8(CFStringRef text) { return text ? CFStringToUTF8(text) : ""; }

TEST(LineTools, ALineFollowsThePointerUnscaledAndTakesTheTemplatesEndingsAndStroke)
{
    LineDrawing d;
    const CFRef<ZBLineTool*> tool = CFRef<ZBLineTool*>::adopt(new ZBLineTool());
    ZBStrokedLine* model = tool->lineToolModelObject();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->originPoint(), CGPointMake(10, 10));
    EXPECT_EQ(model->destinationPoint(), CGPointMake(34, 34));
    EXPECT_EQ(model->queryInterface(ZBFramedObjectInterfaceRef()), nullptr);
    model->setDestinationLineEndingId(CFSTR("Filled Arrow"));

    tool->setScale(2);
    tool->toolSingleMouseDownAtPoint(CGPointMake(4, 4));
    d.drag(tool.get(), CGPointMake(20, 40), CGPointMake(100, 60));
    auto* line = d.last<ZBStrokedLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->originPoint(), CGPointMake(10, 20));
    EXPECT_EQ(line->destinationPoint(), CGPointMake(50, 30));
    ASSERT_NE(line->destinationLineEnding(), nullptr);
    EXPECT_EQ(utf8(line->destinationLineEnding()->lineEndingId()), "Filled Arrow");
    EXPECT_EQ(line->originLineEnding(), nullptr);
    EXPECT_EQ(line->strokeWidth(), 3);
    d.undo->undo();
    EXPECT_EQ(d.last<ZBStrokedLine>(), nullptr);

    // A drag that ends where it began still adds its line.
    d.drag(tool.get(), CGPointMake(20, 40), CGPointMake(20, 40));
    EXPECT_NE(d.last<ZBStrokedLine>(), nullptr);
}

TEST(LineTools, TheTemplateRulerCalibratesNewRulersAndIsStoredOnEveryTextChange)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const CFStringRef key = CFSTR("ZBRulerToolModelObjectKey");
    defaults->removeObjectForKey(key);
    LineDrawing d;
    {
        const CFRef<ZBRulerTool*> tool = CFRef<ZBRulerTool*>::adopt(new ZBRulerTool());
        ZBRuler* model = tool->rulerModelObject();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->originPoint(), CGPointMake(6, 10));
        EXPECT_EQ(utf8(model->text()), "1.0");
        EXPECT_EQ(model->queryInterface(ZBTextInterfaceRef()), nullptr);
        model->setUserText(CFSTR("8 m"));
        EXPECT_DOUBLE_EQ(model->ratio(), 0.25);
        EXPECT_NE(defaults->objectForKey(key), nullptr);

        d.drag(tool.get(), CGPointMake(0, 0), CGPointMake(8, 0));
        auto* ruler = d.last<ZBRuler>();
        ASSERT_NE(ruler, nullptr);
        EXPECT_EQ(utf8(ruler->text()), "2.00 m");
        EXPECT_NE(ruler->textObject(), model->textObject());
    }
    const CFRef<ZBRulerTool*> restored = CFRef<ZBRulerTool*>::adopt(new ZBRulerTool());
    EXPECT_DOUBLE_EQ(restored->rulerModelObject()->ratio(), 0.25);
    defaults->removeObjectForKey(key);
}

TEST(LineTools, TheFreehandToolAppendsEachDragPositionToItsSpline)
{
    LineDrawing d;
    const CFRef<ZBSplineTool*> tool = CFRef<ZBSplineTool*>::adopt(new ZBSplineTool());
    const std::vector<CGPoint> thumbnail = tool->freehandToolModelObject()->points();
    ASSERT_EQ(thumbnail.size(), 10u);
    EXPECT_EQ(thumbnail.front(), CGPointMake(14, 15));
    EXPECT_EQ(thumbnail.back(), CGPointMake(30, 31));

    tool->setScale(2);
    tool->setDrawing(d.drawing.get());
    d.undo->beginUndoGrouping();
    tool->toolDraggingDidStartAtPoint_withModifierFlags(CGPointMake(20, 20), 0);
    auto* sketch = dynamic_cast<ZBVisualSpline*>(tool->sketchVisualObject());
    ASSERT_NE(sketch, nullptr) << "the stroke grows on a spline visual";
    EXPECT_EQ(sketch->dataObject(), tool->drawingObject());
    for (CGPoint point : {CGPointMake(40, 20), CGPointMake(60, 40), CGPointMake(60, 40), CGPointMake(80, 80)})
        tool->toolDraggingAtPoint_withModifierFlags(point, 0);
    tool->toolDraggingDidEndAtPoint(CGPointMake(80, 80));
    d.undo->endUndoGrouping();

    auto* spline = d.last<ZBSpline>();
    ASSERT_NE(spline, nullptr);
    const std::vector<CGPoint> points = spline->points();
    ASSERT_EQ(points.size(), 4u);   // the start and three positions: the repeated one is not appended
    EXPECT_EQ(points.front(), CGPointMake(10, 10));
    EXPECT_EQ(points.back(), CGPointMake(40, 40));
    EXPECT_EQ(spline->strokeWidth(), 3);
    d.undo->undo();
    EXPECT_EQ(d.last<ZBSpline>(), nullptr);
}

// The sketch takes the last position as the destination and the position before it farthest from
// both ends as the vertex.
TEST(LineTools, AnAngleIsTheSketchsAngleInDrawingUnitsWithTheTemplatesText)
{
    LineDrawing d;
    const CFRef<ZBAngleTool*> tool = CFRef<ZBAngleTool*>::adopt(new ZBAngleTool());
    ZBAngle* model = tool->angleModelObject();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->middlePoint(), CGPointMake(22, 22));
    EXPECT_EQ(model->destinationPoint(), CGPointMake(45, 22));

    tool->setScale(2);
    tool->setDrawing(d.drawing.get());
    d.undo->beginUndoGrouping();
    tool->toolDraggingDidStartAtPoint_withModifierFlags(CGPointMake(20, 20), 0);
    EXPECT_EQ(tool->drawingObject()->zetOrder(), 1000000);
    EXPECT_NE(dynamic_cast<ZBVisualSketchAngle*>(tool->sketchVisualObject()), nullptr);
    for (CGPoint point : {CGPointMake(40, 20), CGPointMake(100, 60), CGPointMake(60, 100)})
        tool->toolDraggingAtPoint_withModifierFlags(point, 0);
    tool->toolDraggingDidEndAtPoint(CGPointMake(60, 100));
    d.undo->endUndoGrouping();

    auto* angle = d.last<ZBAngle>();
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->originPoint(), CGPointMake(10, 10));
    EXPECT_EQ(angle->middlePoint(), CGPointMake(50, 30));
    EXPECT_EQ(angle->destinationPoint(), CGPointMake(30, 50));
    EXPECT_EQ(utf8(angle->textObject()->text()), "1.0");
    EXPECT_NE(angle->textObject(), model->textObject());
    EXPECT_EQ(tool->drawingObject(), nullptr);
    d.undo->undo();
    EXPECT_EQ(d.last<ZBAngle>(), nullptr);
}

}  // namespace
