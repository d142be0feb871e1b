#include "drawing/sketchwork/shape_tools.h"

#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/localization.h"
#include "drawing/sketchwork/stroke.h"

#include <cmath>

const SInt32 ZBShapeToolDefaultShape = ZBShapeRectangle;
const float ZBStrokeToolStrokeWidthDefault = 3.0f;
const NSKeyedArchiveClass kZBShapedToolModelObjectArchiveClass{"ZBShapedToolModelObject",
                                                               sketchwork::decodeNew<ZBShapedToolModelObject>};

CFStringRef ZBShapedToolModelObject::objectTitle() const
{
    static const CFRef<CFStringRef> title = sketchwork::localizedString(CFSTR("Shape Tool"));
    return title.get();
}

ZBQueryableObject* ZBShapedToolModelObject::queryInterface(ZBInterfaceRef interface)
{
    if (interface == ZBFramedObjectInterfaceRef() || interface == ZBShapeObjectInterfaceRef())
        return nullptr;
    return ZBShapedObject::queryInterface(interface);
}

const char* ZBShapedToolModelObject::classNameForKeyedArchiver() const { return "ZBShapedToolModelObject"; }

ZBProtoObject* ZBShapedToolModelObject::newObject() const { return new ZBShapedToolModelObject(); }

void ZBShapedDrawingObject::validateBounds()
{
    storeFrame(CGRectStandardize(frame()));
    // The base checks keep the turned frame finite and inside the field.
    ZBShapedObject::validateBounds();
    ZBShapedObject::validatePosition();
}

ZBColor* ZBStrokeTool::defaultStrokeColor() { return ZBColor::colorWithRed_green_blue_alpha(0.6, 1.0, 0.0, 1.0); }

ZBShapeTool::~ZBShapeTool()
{
    for (NSNotificationCenter::Token token : observations_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
}

ZBFramedObject* ZBShapeTool::newDefaultModelObject() const
{
    auto* model = new ZBShapedToolModelObject(CGRectMake(std::round((ZBToolThumbnailWidth - 32) / 2),
                                                         std::round((ZBToolThumbnailHeight - 24) / 2), 32, 24));
    const auto fill = CFRef<ZBFill*>::adopt(new ZBFill());
    fill->setFillType(1);
    fill->setFillColor(CFRef<ZBColor*>::adopt(ZBColor::yellowColor()).get());
    model->setFill(fill.get());
    const auto stroke = CFRef<ZBStroke*>::adopt(new ZBStroke());
    stroke->setStrokeWidth(2.0);
    stroke->setStrokeColor(CFRef<ZBColor*>::adopt(defaultStrokeColor()).get());
    model->setStroke(stroke.get());
    model->setShape(defaultShape());
    return model;
}

void ZBShapeTool::setModelObject(ZBFramedObject* object)
{
    if (object == storedModelObject())
        return;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    for (NSNotificationCenter::Token token : observations_)
        centre->removeObserver(token);
    observations_.clear();
    ZBTool::setModelObject(object);
    if (!object)
        return;
    for (CFStringRef name : {ZBFillObjectDidChangeNotification, ZBStrokeObjectDidChangeNotification})
        observations_.push_back(centre->addObserver(name, object, [this](const NSNotification&) { storeSettings(); }));
}

void ZBShapeTool::storeSettings()
{
    if (auto* model = dynamic_cast<ZBShapedObject*>(storedModelObject()))
        if (model->fillType() != ZBFillTypeImage && model->fill()->fillImage())
            model->fill()->setFillImage(nullptr);
    ZBTool::storeSettings();
}

ZBFramedObject* ZBShapeTool::newDrawingObjectWithHitPoint(CGPoint point)
{
    const ZBShapedObject* model = shapeModelObject();
    auto* object = new ZBShapedDrawingObject();
    const auto stroke = CFRef<ZBStroke*>::adopt(new ZBStroke());
    model->stroke()->setUpObjectWithSelf(stroke.get());
    object->setStroke(stroke.get());
    object->setZetOrder(ZBDrawingObjectDefaultZPosition);
    const auto fill = CFRef<ZBFill*>::adopt(new ZBFill());
    model->fill()->setUpObjectWithSelf(fill.get());
    object->setFill(fill.get());
    object->setShape(model->shape());
    object->setFrame(CGRectMake(point.x, point.y, 1, 1));
    object->setCornerRadius(model->cornerRadius());
    return object;
}

void ZBRoundedRectangleTool::takeTemplateCornerRadius()
{
    if (auto* shaped = dynamic_cast<ZBShapedObject*>(drawingObject()))
        shaped->setCornerRadius(shapeModelObject()->cornerRadius());
}

void ZBRoundedRectangleTool::toolDraggingDidStartAtPoint_withModifierFlags(CGPoint point, UInt64 flags)
{
    ZBShapeTool::toolDraggingDidStartAtPoint_withModifierFlags(point, flags);
    takeTemplateCornerRadius();
}

void ZBRoundedRectangleTool::toolDraggingAtPoint_withModifierFlags(CGPoint point, UInt64 flags)
{
    takeTemplateCornerRadius();
    ZBShapeTool::toolDraggingAtPoint_withModifierFlags(point, flags);
}

void ZBRoundedRectangleTool::toolDraggingDidEndAtPoint(CGPoint point)
{
    takeTemplateCornerRadius();
    ZBShapeTool::toolDraggingDidEndAtPoint(point);
}
