#include "drawing/sketchwork/angle_tool.h"

#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/localization.h"
#include "drawing/sketchwork/stroke.h"
#include "drawing/sketchwork/text_box.h"

#include <cmath>

const NSKeyedArchiveClass kZBAngleToolModelObjectArchiveClass{"ZBAngleToolModelObject",
                                                              sketchwork::decodeNew<ZBAngleToolModelObject>};

CFStringRef ZBAngleToolModelObject::objectTitle() const
{
    static const CFRef<CFStringRef> title = sketchwork::localizedString(CFSTR("Angle Tool"));
    return title.get();
}

ZBQueryableObject* ZBAngleToolModelObject::queryInterface(ZBInterfaceRef interface)
{
    return interface == ZBFramedObjectInterfaceRef() ? nullptr : ZBAngle::queryInterface(interface);
}

const char* ZBAngleToolModelObject::classNameForKeyedArchiver() const { return "ZBAngleToolModelObject"; }

ZBProtoObject* ZBAngleToolModelObject::newObject() const { return new ZBAngleToolModelObject(); }

ZBFramedObject* ZBAngleTool::newDefaultModelObject() const
{
    const CGFloat x0 = std::round(static_cast<float>((ZBToolThumbnailWidth - 36) / 2));
    const CGFloat y0 = std::round(static_cast<float>((ZBToolThumbnailHeight - 36) / 2));
    auto* angle = new ZBAngleToolModelObject();
    angle->setOrigin_destination(CGPointMake(x0, y0), CGPointMake(x0 + 36 + 5, y0 + 18));
    angle->setMiddlePoint(CGPointMake(x0 + 18, y0 + 18));
    const auto stroke = CFRef<ZBStroke*>::adopt(new ZBStroke());
    stroke->setStrokeWidth(2.0);
    stroke->setStrokeColor(CFRef<ZBColor*>::adopt(defaultStrokeColor()).get());
    angle->setStroke(stroke.get());
    const auto text = CFRef<ZBTextObject*>::adopt(new ZBTextObject(CFSTR("1.0")));
    text->setTextColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, 1, 0.5, 1)).get());
    text->setTextFontSize(14.0);
    angle->setTextObject(text.get());
    return angle;
}

void ZBAngleTool::setModelObject(ZBFramedObject* object)
{
    if (object == storedModelObject())
        return;
    ZBLineTool::setModelObject(object);
    if (object)
        observeTemplate(object, ZBTextObjectDidChangeNotification);
}

ZBFramedObject* ZBAngleTool::newDrawingObjectWithHitPoint(CGPoint)
{
    auto* angle = new ZBAngle();
    takeTemplateStroke(angle);
    if (const ZBAngle* model = angleModelObject())
        angle->setTextObject(model->textObject());
    return angle;
}

ZBVisualFramedObject* ZBAngleTool::newVisualObjectWithDrawingObject(ZBFramedObject* object)
{
    auto* angle = dynamic_cast<ZBAngle*>(object);
    return angle ? ZBVisualSketchAngle::visualSketchAngleWithStartPoint_dataObject(startPoint(), angle) : nullptr;
}

void ZBAngleTool::setMaxBounds(CGSize size) { coverWithSketch(size); }

void ZBAngleTool::toolDraggingDidStartAtPoint_withModifierFlags(CGPoint point, UInt64)
{
    beginDrawing(point, CFRef<ZBFramedObject*>::adopt(newDrawingObjectWithHitPoint(point)).get());
}

void ZBAngleTool::toolDraggingAtPoint_withModifierFlags(CGPoint point, UInt64)
{
    if (auto* sketch = dynamic_cast<ZBAngleSketchInterface*>(sketchVisualObject()))
        sketch->addPointOfInterest(point);
}

void ZBAngleTool::toolDraggingDidEndAtPoint(CGPoint)
{
    const auto* drawn = dynamic_cast<const ZBAngle*>(drawingObject());
    if (!drawn)
        return;
    const auto angle = CFRef<ZBAngle*>::adopt(new ZBAngle());
    drawn->setUpObjectWithSelf_scaled(angle.get(), scale());
    angle->setZetOrder(ZBDrawingObjectDefaultZPosition);
    if (const ZBAngle* model = angleModelObject())
        angle->setTextObject(model->textObject());
    addDrawnObjectToDrawing(angle.get());
    endDrawing();
}
