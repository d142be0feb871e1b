#include "drawing/sketchwork/drawing.h"
#include "drawing/sketchwork/image.h"
#include "drawing/sketchwork/shape_tools.h"
#include "drawing/sketchwork/stroke.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/services/user_defaults.h"

#include <gtest/gtest.h>

namespace {

struct ShapeDrawing {
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    CFRef<ZBDrawing*> drawing = CFRef<ZBDrawing*>::adopt(new ZBDrawing());
    ShapeDrawing()
    {
        undo->setGroupsByEvent(false);
        drawing->setUndoManager(undo.get());
    }
    ZBShapedObject* last() const
    {
        const CFIndex count = CFArrayGetCount(drawing->drawingObjects());
        return count ? dynamic_cast<ZBShapedObject*>(static_cast<NSObject*>(
                           const_cast<void*>(CFArrayGetValueAtIndex(drawing->drawingObjects(), count - 1))))
                     : nullptr;
    }
    void drag(ZBDrawingTool* tool, CGPoint from, const std::vector<CGPoint>& through)
    {
        tool->setDrawing(drawing.get());
        undo->beginUndoGrouping();
        tool->toolDraggingDidStartAtPoint_withModifierFlags(from, 0);
        for (CGPoint point : through)
            tool->toolDraggingAtPoint_withModifierFlags(point, 0);
        tool->toolDraggingDidEndAtPoint(through.back());
        undo->endUndoGrouping();
    }
};

TEST(ShapeTools, DragOutTheirKindFromTheTemplate)
{
    const struct {
        ZBShapeTool* tool;
        SInt32 shape;
    } kinds[] = {{new ZBRectangleTool(), ZBShapeRectangle},
                 {new ZBEllipseTool(), ZBShapeEllipse},
                 {new ZBRoundedRectangleTool(), ZBShapeRoundedRectangle}};
    for (const auto& kind : kinds) {
        const CFRef<ZBShapeTool*> tool = CFRef<ZBShapeTool*>::adopt(kind.tool);
        ShapeDrawing d;
        tool->toolSingleMouseDownAtPoint(CGPointMake(5, 5));
        d.drag(tool.get(), CGPointMake(100, 80), {CGPointMake(90, 70), CGPointMake(40, 20)});
        ZBShapedObject* shape = d.last();
        ASSERT_NE(shape, nullptr) << kind.shape;
        EXPECT_EQ(shape->shape(), kind.shape);
        EXPECT_EQ(shape->frame().origin.x, 40);
        EXPECT_EQ(shape->frame().origin.y, 20);
        EXPECT_EQ(shape->frame().size.width, 60);
        EXPECT_EQ(shape->frame().size.height, 60);
        EXPECT_EQ(shape->fillType(), 1);
        EXPECT_EQ(shape->strokeWidth(), 2);
        EXPECT_NE(shape->stroke(), tool->shapeModelObject()->stroke());
        // The template radius survives the tiny first frames of a rounded rectangle only.
        EXPECT_EQ(shape->cornerRadius(), kind.shape == ZBShapeRoundedRectangle ? 4 : 0) << kind.shape;
        d.undo->undo();
        EXPECT_EQ(d.last(), nullptr);
    }
}

TEST(ShapeTools, ADrawnObjectTurnsANegativeSizeIntoThePositiveFrameOverTheSameArea)
{
    const CFRef<ZBShapedDrawingObject*> shape = CFRef<ZBShapedDrawingObject*>::adopt(new ZBShapedDrawingObject());
    shape->setFrame(CGRectMake(50, 50, -20, -10));
    EXPECT_EQ(shape->frame().origin.x, 30);
    EXPECT_EQ(shape->frame().origin.y, 40);
    EXPECT_EQ(shape->frame().size.width, 20);
    EXPECT_EQ(shape->frame().size.height, 10);
}

TEST(ShapeTools, TemplateChangesAreStoredWithoutAStrayImage)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const CFStringRef key = CFSTR("ZBEllipseToolModelObjectKey");
    defaults->removeObjectForKey(key);
    {
        const CFRef<ZBEllipseTool*> tool = CFRef<ZBEllipseTool*>::adopt(new ZBEllipseTool());
        ZBShapedToolModelObject* model = tool->shapeModelObject();
        EXPECT_EQ(model->queryInterface(ZBFramedObjectInterfaceRef()), nullptr);
        EXPECT_EQ(model->queryInterface(ZBShapeObjectInterfaceRef()), nullptr);
        model->fill()->setFillImage(CFRef<ZBImage*>::adopt(new ZBImage()).get());
        EXPECT_EQ(defaults->objectForKey(key), nullptr);
        model->setUserStrokeWidth(5);
        EXPECT_NE(defaults->objectForKey(key), nullptr);
        EXPECT_EQ(model->fill()->fillImage(), nullptr);
    }
    const CFRef<ZBEllipseTool*> restored = CFRef<ZBEllipseTool*>::adopt(new ZBEllipseTool());
    EXPECT_EQ(restored->shapeModelObject()->strokeWidth(), 5);
    EXPECT_EQ(restored->shapeModelObject()->shape(), ZBShapeEllipse);
    defaults->removeObjectForKey(key);
}

}  // namespace
