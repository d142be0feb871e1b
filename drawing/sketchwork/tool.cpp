#include "drawing/sketchwork/tool.h"

#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/drawing.h"
#include "drawing/sketchwork/framed_object.h"
#include "drawing/sketchwork/machine.h"
#include "platform/appkit/services/class_name.h"
#include "platform/appkit/color.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/developer_log.h"

const CGFloat ZBToolThumbnailWidth = 44;
const CGFloat ZBToolThumbnailHeight = 44;
const double ZBToolObjectZPozition = 1000000;
const double ZBDrawingObjectDefaultZPosition = 0;
const CFStringRef ZBToolDidChangeNotification = CFSTR("ZBToolDidChangeNotification");

ZBTool::~ZBTool()
{
    if (thumbnail_)
        thumbnail_->setDelegate(nullptr);
}

ZBFramedObject* ZBTool::modelObject()
{
    if (!modelObject_ && !settingsRestored_)
        restoreSettings();
    if (!modelObject_)
        setModelObject(CFRef<ZBFramedObject*>::adopt(newDefaultModelObject()).get());
    return modelObject_.get();
}

ZBQueryableObject* ZBTool::dataObject() { return modelObject(); }

void ZBTool::setModelObject(ZBFramedObject* object)
{
    if (object == modelObject_.get())
        return;
    modelObject_ = CFRef<ZBFramedObject*>::retain(object);
    if (thumbnail_)
        thumbnail_->setDataObject(object);
}

CFRef<CFStringRef> ZBTool::toolModelObjectKey() const
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(platform::className(this) + "ModelObjectKey"));
}

void ZBTool::storeSettings()
{
    if (!modelObject_)
        return;
    CFErrorRef error = nullptr;
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(modelObject_.get(), &error));
    if (!data) {
        platform::developerLog(platform::LogLevel::Warning, "sketchwork", "%s: settings could not be archived",
                               platform::className(this).c_str());
        if (error)
            CFRelease(error);
        return;
    }
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject_forKey(data.get(), toolModelObjectKey().get());
    defaults->synchronize();
}

void ZBTool::restoreSettings()
{
    settingsRestored_ = true;
    const NSKeyedArchiveClass* settingsClass = modelObjectArchiveClass();
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(toolModelObjectKey().get());
    if (!settingsClass || !stored)
        return;
    NSObject* object = CFGetTypeID(stored) == CFDataGetTypeID()
                           ? NSKeyedUnarchiver::unarchivedObjectOfClasses({settingsClass}, static_cast<CFDataRef>(stored), nullptr)
                           : nullptr;
    if (!object) {
        platform::developerLog(platform::LogLevel::Warning, "sketchwork", "%s: stored settings are not readable",
                               platform::className(this).c_str());
        return;
    }
    setModelObject(static_cast<ZBFramedObject*>(object));
}

ZBVisualFramedObject* ZBTool::visualToolThumbnail()
{
    if (thumbnail_)
        return thumbnail_.get();
    thumbnail_ = CFRef<ZBVisualFramedObject*>::adopt(newVisualToolThumbnail());
    if (!thumbnail_)
        return nullptr;
    thumbnail_->setDelegate(this);
    thumbnail_->setDataObject(modelObject());
    CALayer* layer = thumbnail_->layer();
    layer->setContentsScale(ZBMachine::mainScreenScale());
    const auto black = CFRef<CGColorRef>::adopt(CGColorCreateGenericRGB(0, 0, 0, 1));
    layer->setShadowColor(black.get());
    layer->setShadowOffset(CGSizeMake(0, -1));
    layer->setShadowRadius(1);
    layer->setShadowOpacity(0.75f);
    thumbnail_->update();
    return thumbnail_.get();
}

NSCursor* ZBTool::cursor() const { return NSCursor::crosshairCursor(); }

bool ZBTool::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 2> declared{&sketchwork::kZBVisualFramedObjectDelegate,
                                                        ZBSelectableObjectInterfaceRef()};
    return sketchwork::declares(declared, interface) || ZBProtoObject::conformsToInterface(interface);
}

ZBDrawingTool::~ZBDrawingTool() = default;

ZBColor* ZBDrawingTool::defaultColor()
{
    static ZBColor* const yellow = ZBColor::colorWithRed_green_blue_alpha(1, 1, 0, 1);
    return yellow;
}

ZBFramedObject* ZBDrawingTool::newDrawingObjectWithHitPoint(CGPoint) { return nullptr; }

ZBFramedObject* ZBDrawingTool::newDefaultDrawingObjectWithHitPoint(CGPoint) { return nullptr; }

ZBVisualFramedObject* ZBDrawingTool::newVisualObjectWithDrawingObject(ZBFramedObject*) { return nullptr; }

void ZBDrawingTool::setDrawing(ZBDrawing* drawing) { drawing_ = CFRef<ZBDrawing*>::retain(drawing); }

namespace {

CGPoint unscaled(CGPoint point, double scale) { return CGPointMake(point.x / scale, point.y / scale); }

}  // namespace

void ZBDrawingTool::toolSingleMouseDownAtPoint(CGPoint point)
{
    const auto object = CFRef<ZBFramedObject*>::adopt(newDefaultDrawingObjectWithHitPoint(unscaled(point, scale())));
    if (object)
        addDrawnObjectToDrawing(object.get());
}

void ZBDrawingTool::beginDrawing(CGPoint startPoint, ZBFramedObject* object)
{
    startPoint_ = startPoint;
    drawingObject_ = CFRef<ZBFramedObject*>::retain(object);
    if (!object)
        return;
    object->setZetOrder(ZBToolObjectZPozition);
    sketchVisualObject_ = CFRef<ZBVisualFramedObject*>::adopt(newVisualObjectWithDrawingObject(object));
}

void ZBDrawingTool::endDrawing()
{
    drawingObject_ = {};
    if (sketchVisualObject_)
        sketchVisualObject_->setDataObject(nullptr);
    sketchVisualObject_ = {};
}

void ZBDrawingTool::coverWithSketch(CGSize size)
{
    ZBVisualFramedObject* sketch = sketchVisualObject();
    if (!sketch)
        return;
    CALayer* layer = sketch->layer();
    layer->setBounds(CGRectMake(0, 0, size.width, size.height));
    layer->setPosition(CGPointMake(layer->anchorPoint().x * size.width, layer->anchorPoint().y * size.height));
}

void ZBDrawingTool::toolDraggingDidStartAtPoint_withModifierFlags(CGPoint point, UInt64)
{
    const CGPoint start = unscaled(point, scale());
    beginDrawing(start, CFRef<ZBFramedObject*>::adopt(newDrawingObjectWithHitPoint(start)).get());
    if (drawingObject_)
        drawingObject_->setFrame(CGRectMake(start.x, start.y, 0.1, 0.1));
}

void ZBDrawingTool::toolDraggingAtPoint_withModifierFlags(CGPoint point, UInt64)
{
    if (drawingObject_)
        drawingObject_->setFrameResizing(frameWithPoint1_point2(startPoint_, unscaled(point, scale())));
}

void ZBDrawingTool::toolDraggingDidEndAtPoint(CGPoint)
{
    if (!drawingObject_)
        return;
    const CFRef<ZBFramedObject*> object = drawingObject_;
    object->setZetOrder(ZBDrawingObjectDefaultZPosition);
    addDrawnObjectToDrawing(object.get());
    endDrawing();
}

void ZBDrawingTool::addDrawnObjectToDrawing(ZBFramedObject* object)
{
    if (delegate_ && !delegate_->drawingTool_shouldAddObjectToDrawing(this, object))
        return;
    if (!drawing_)
        return;
    const void* members[] = {object};
    drawing_->addUserNotTimedDrawingObjects(
        CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, members, 1, &kCFTypeArrayCallBacks)).get());
}

CGRect ZBDrawingTool::frameWithPoint1_point2(CGPoint point1, CGPoint point2)
{
    return CGRectMake(std::min(point1.x, point2.x), std::min(point1.y, point2.y), std::abs(point2.x - point1.x),
                      std::abs(point2.y - point1.y));
}
