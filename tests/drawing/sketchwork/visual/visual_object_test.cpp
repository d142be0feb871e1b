#include "drawing/sketchwork/framed_object.h"
#include "drawing/sketchwork/quartz_utilities.h"
#include "drawing/sketchwork/visual/visual_object.h"
#include "platform/appkit/services/undo_manager.h"
#include "tests/drawing/sketchwork/pixels.h"

#include <gtest/gtest.h>

namespace {

CFRef<ZBFramedObject*> newFramedObject(CGRect frame) { return CFRef<ZBFramedObject*>::adopt(new ZBFramedObject(frame)); }

class FixedScale : public ZBVisualFramedObjectDelegate {
public:
    explicit FixedScale(double scale) : scale_(scale) {}
    double scale() const override { return scale_; }
    bool respondsToVisualObjectDidChangeFrame() const override { return true; }
    void visualObjectDidChangeFrame(ZBVisualFramedObject*) override { ++frameChanges; }
    int frameChanges = 0;

private:
    double scale_;
};

// A visual that fills where its object lies, as the per-kind visuals draw their shapes.
class FilledVisual : public ZBVisualFramedObject {
public:
    using ZBVisualFramedObject::ZBVisualFramedObject;
    void drawInContext(CGContextRef context) override
    {
        CGContextSetRGBFillColor(context, 1, 0, 0, 1);
        CGContextFillRect(context, effectiveBounds());
    }
};

struct Placed {
    CFRef<ZBFramedObject*> object;
    FixedScale delegate;
    CFRef<ZBVisualFramedObject*> visual;

    Placed(CGRect frame, double scale, ZBVisualFramedObject* made = nullptr) : object(newFramedObject(frame)), delegate(scale)
    {
        visual = CFRef<ZBVisualFramedObject*>::adopt(made ? made : new ZBVisualFramedObject(nullptr));
        visual->setDataObject(object.get());
        visual->setDelegate(&delegate);
        visual->update();
    }
};

TEST(VisualFramedObject, MirrorsTheFrameAtTheScaleWithMargins)
{
    const struct {
        CGRect frame;
        double scale;
        CGRect effective;
    } cases[] = {
        {CGRectMake(10.4, 20.5, 30.49, 0.5), 1, CGRectMake(10, 21, 30, 1)},
        {CGRectMake(10.4, 20.5, 30.49, 0.5), 2, CGRectMake(21, 41, 61, 1)},
        {CGRectMake(100, 50, 40, 20), 1, CGRectMake(100, 50, 40, 20)},
    };
    for (const auto& c : cases) {
        Placed placed(c.frame, c.scale);
        EXPECT_EQ(placed.visual->effectiveRect(), c.effective) << c.scale;
    }
    Placed placed(CGRectMake(100, 50, 40, 20), 1);
    EXPECT_EQ(placed.visual->layer()->position(), CGPointMake(89, 39));
    EXPECT_EQ(placed.visual->layer()->bounds(), CGRectMake(0, 0, 62, 42));
    EXPECT_EQ(placed.visual->effectiveBounds(), CGRectMake(11, 11, 40, 20));

    placed.object->setUserPosition(CGPointMake(10, 5));
    EXPECT_EQ(placed.visual->layer()->position(), CGPointMake(-1, -6));
    placed.object->setUserZetOrder(7);
    EXPECT_EQ(placed.visual->layer()->zPosition(), 7);
    placed.object->setAnimatedVisible(false);
    EXPECT_FALSE(placed.visual->isVisible());
    EXPECT_GE(placed.delegate.frameChanges, 1);
}

TEST(VisualFramedObject, LinksTheDataObjectBothWaysAndAnswersLookupThroughIt)
{
    CFRef<ZBFramedObject*> object = newFramedObject(CGRectMake(0, 0, 10, 10));
    {
        CFRef<ZBVisualFramedObject*> visual = CFRef<ZBVisualFramedObject*>::adopt(new ZBVisualFramedObject(object.get()));
        EXPECT_EQ(object->visualObject(), visual.get());
        EXPECT_EQ(visual->queryInterface(ZBMovableObjectInterfaceRef()), visual.get());
        EXPECT_EQ(visual->queryInterface(ZBFramedObjectInterfaceRef()), object.get());
        EXPECT_EQ(visual->queryInterface(ZBTextInterfaceRef()), nullptr);
    }
    EXPECT_EQ(object->visualObject(), nullptr);
    object->setUserPosition(CGPointMake(3, 3));   // nobody observes a destroyed visual
}

TEST(VisualFramedObject, HitTestsItsEffectiveRectangle)
{
    Placed placed(CGRectMake(10, 20, 30, 10), 2);   // effective (20, 40, 60, 20)
    const struct {
        CGPoint point;
        bool hit;
    } points[] = {{{20, 40}, true}, {{79.9, 59.9}, true}, {{80, 50}, false}, {{50, 60}, false}, {{19, 45}, false}};
    for (const auto& p : points)
        EXPECT_EQ(placed.visual->selectableObjectAtPoint(p.point) != nullptr, p.hit) << p.point.x << "," << p.point.y;
    EXPECT_TRUE(placed.visual->isRectIntersectsObject(CGRectMake(0, 0, 21, 41)));
    EXPECT_FALSE(placed.visual->isRectIntersectsObject(CGRectMake(0, 0, 20, 40)));
    EXPECT_EQ(placed.visual->rectEffectiveRectIntersection(CGRectMake(70, 30, 50, 20)), CGRectMake(50, 0, 10, 10));
    EXPECT_EQ(placed.visual->pointInEffectiveRectFromPoint(CGPointMake(25, 45)), CGPointMake(5, 5));
    EXPECT_EQ(placed.visual->pointInLocalCoordinatesFromPoint(CGPointMake(25, 45)), CGPointMake(16, 16));
}

TEST(VisualFramedObject, MovesAndResizesUndoInOneStepAndLockedObjectsStay)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    Placed placed(CGRectMake(20, 30, 40, 20), 2);   // effective origin (40, 60)
    placed.object->setUndoManager(undo.get());

    undo->beginUndoGrouping();
    placed.visual->startMovingAtPoint(CGPointMake(100, 100));
    placed.visual->movingAtPoint(CGPointMake(120, 95));
    EXPECT_TRUE(placed.visual->isBeingMoved());
    EXPECT_EQ(placed.object->position(), CGPointMake(30, 28));
    placed.visual->endUserMovingAtPoint(CGPointMake(130, 90));
    undo->endUndoGrouping();
    EXPECT_FALSE(placed.visual->isBeingMoved());
    EXPECT_EQ(placed.object->position(), CGPointMake(35, 25));
    EXPECT_EQ(placed.visual->effectiveRect().origin, CGPointMake(70, 50));
    undo->undo();
    EXPECT_EQ(placed.object->position(), CGPointMake(20, 30));
    EXPECT_EQ(placed.visual->effectiveRect().origin, CGPointMake(40, 60));
    EXPECT_FALSE(undo->canUndo());

    // Points 10 further apart horizontally and 4 vertically at scale 2 (effective (40, 60, 80, 40)).
    undo->beginUndoGrouping();
    placed.visual->startResizingAtPoint1_point2(CGPointMake(50, 70), CGPointMake(90, 90));
    EXPECT_EQ(placed.visual->resizedRectWithPoint1_point2(CGPointMake(45, 70), CGPointMake(95, 94)), CGRectMake(17.5, 29, 45, 22));
    placed.visual->resizingAtPoint1_point2(CGPointMake(48, 70), CGPointMake(92, 90));
    placed.visual->endResizingAtPoint1_point2(CGPointMake(45, 70), CGPointMake(95, 94));
    undo->endUndoGrouping();
    EXPECT_EQ(placed.object->frame(), CGRectMake(17.5, 29, 45, 22));
    EXPECT_EQ(placed.visual->layer()->bounds().size, CGSizeMake(90 + 22, 44 + 22));
    undo->undo();
    EXPECT_EQ(placed.object->frame(), CGRectMake(20, 30, 40, 20));
    EXPECT_FALSE(undo->canUndo());

    placed.object->setLocked(true);
    placed.visual->startMovingAtPoint(CGPointMake(0, 0));
    placed.visual->movingAtPoint(CGPointMake(50, 50));
    placed.visual->endUserMovingAtPoint(CGPointMake(50, 50));
    placed.visual->startResizingAtPoint1_point2(CGPointMake(0, 0), CGPointMake(10, 10));
    placed.visual->endResizingAtPoint1_point2(CGPointMake(0, 0), CGPointMake(30, 30));
    EXPECT_EQ(placed.object->frame(), CGRectMake(20, 30, 40, 20));
    EXPECT_FALSE(placed.visual->isBeingMoved());
    EXPECT_FALSE(undo->canUndo());
}

TEST(VisualFramedObject, RedrawsOnlyWhenSelectionOrHighlightChanges)
{
    Placed placed(CGRectMake(0, 0, 10, 10), 1);
    CALayer* layer = placed.visual->layer();
    layer->renderInContext(nullptr);
    placed.visual->setHighlighted(false);
    placed.visual->setSelected(false);
    EXPECT_FALSE(layer->needsDisplay());
    placed.visual->setDuplicationHightlight(true);
    EXPECT_EQ(placed.visual->hightlightType(), 2);
    layer->renderInContext(nullptr);
    placed.visual->setHighlighted(true);
    EXPECT_TRUE(layer->needsDisplay());
    EXPECT_EQ(placed.visual->hightlightType(), 0);
    layer->renderInContext(nullptr);
    placed.visual->setSelected(true);
    EXPECT_TRUE(layer->needsDisplay());

    ZBShadow* duplication = ZBHighlightShadow(2);
    double red = 0, green = 0, blue = 0, alpha = 0;
    duplication->shadowColor()->getRed_green_blue_alpha(&red, &green, &blue, &alpha);
    EXPECT_EQ((std::array{red, green, blue}), (std::array{1.0, 0.5, 0.0}));
    EXPECT_EQ(ZBHighlightShadow(0), duplication);
    duplication->shadowColor()->getRed_green_blue_alpha(&red, &green, &blue, &alpha);
    EXPECT_EQ((std::array{red, green, blue}), (std::array{1.0, 0.0, 0.2}));
    EXPECT_EQ(ZBSelectionShadow()->shadowBlurRadius(), 10);
}

// The visual of the frame (10, 20, 30, 10) in a 200 × 100 host layer (y down) drawn at the scale.
QImage hostPixels(double scale)
{
    Placed placed(CGRectMake(10, 20, 30, 10), scale, new FilledVisual(nullptr));
    CFRef<CALayer*> host = CFRef<CALayer*>::adopt(CALayer::layer());
    host->setGeometryFlipped(true);
    host->setBounds(CGRectMake(0, 0, 200, 100));
    host->addSublayer(placed.visual->layer());
    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(ZBCreateImageWithLayer(host.get()));
    return sketchworktest::pixelsOfImage(image.get());
}

TEST(VisualFramedObject, DrawsItsLayerAtScaleOneAndTwo)
{
    const struct {
        double scale;
        std::vector<std::pair<QPoint, bool>> pixels;   // painted or not
    } cases[] = {
        {1, {{{10, 20}, true}, {{39, 29}, true}, {{9, 20}, false}, {{40, 25}, false}, {{20, 30}, false}, {{20, 19}, false}}},
        {2, {{{20, 40}, true}, {{79, 59}, true}, {{19, 45}, false}, {{80, 45}, false}, {{40, 60}, false}, {{40, 39}, false}}},
    };
    for (const auto& c : cases) {
        const QImage pixels = hostPixels(c.scale);
        ASSERT_EQ(pixels.size(), QSize(200, 100));
        for (const auto& [at, painted] : c.pixels)
            EXPECT_EQ(pixels.pixel(at), painted ? qRgb(255, 0, 0) : qRgba(0, 0, 0, 0)) << c.scale << " " << at.x() << "," << at.y();
    }
}

TEST(VisualFramedObject, PicturesItsObjectTreeAtItsLayerSize)
{
    Placed placed(CGRectMake(0, 0, 20, 10), 1, new FilledVisual(nullptr));
    CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(ZBVisualFramedObject::newCGImageWithVisualFramedObject(placed.visual.get()));
    const QImage pixels = sketchworktest::pixelsOfImage(image.get());
    ASSERT_EQ(pixels.size(), QSize(42, 32));
    EXPECT_EQ(pixels.pixel(11, 11), qRgb(255, 0, 0));
    EXPECT_EQ(pixels.pixel(30, 20), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(pixels.pixel(5, 5)), 0);
}

}  // namespace
