#include "drawing/sketchwork/line_tools.h"

#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/cursor_controller.h"
#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/line_ending.h"
#include "drawing/sketchwork/localization.h"
#include "drawing/sketchwork/stroke.h"
#include "drawing/sketchwork/text_box.h"

#include <cmath>

const NSKeyedArchiveClass kZBLineToolModelObjectArchiveClass{"ZBLineToolModelObject",
                                                             sketchwork::decodeNew<ZBLineToolModelObject>};
const NSKeyedArchiveClass kZBRulerToolModelObjectArchiveClass{"ZBRulerToolModelObject",
                                                              sketchwork::decodeNew<ZBRulerToolModelObject>};

namespace {

// The thumbnail's centring offset for an extent, whole in single precision.
CGFloat centred(CGFloat thumbnail, CGFloat extent) { return std::round(static_cast<float>((thumbnail - extent) / 2)); }

}  // namespace

CFStringRef ZBLineToolModelObject::objectTitle() const
{
    static const CFRef<CFStringRef> title = sketchwork::localizedString(CFSTR("Line Tool"));
    return title.get();
}

ZBQueryableObject* ZBLineToolModelObject::queryInterface(ZBInterfaceRef interface)
{
    return interface == ZBFramedObjectInterfaceRef() ? nullptr : ZBSpline::queryInterface(interface);
}

const char* ZBLineToolModelObject::classNameForKeyedArchiver() const { return "ZBLineToolModelObject"; }

ZBProtoObject* ZBLineToolModelObject::newObject() const { return new ZBLineToolModelObject(); }

CFStringRef ZBRulerToolModelObject::objectTitle() const
{
    static const CFRef<CFStringRef> title = sketchwork::localizedString(CFSTR("Ruler Tool"));
    return title.get();
}

ZBQueryableObject* ZBRulerToolModelObject::queryInterface(ZBInterfaceRef interface)
{
    if (interface == ZBFramedObjectInterfaceRef() || interface == ZBTextInterfaceRef())
        return nullptr;
    return ZBRuler::queryInterface(interface);
}

const char* ZBRulerToolModelObject::classNameForKeyedArchiver() const { return "ZBRulerToolModelObject"; }

ZBProtoObject* ZBRulerToolModelObject::newObject() const { return new ZBRulerToolModelObject(); }

CFStringRef ZBLineTool::endingId(const ZBLineEnding* ending) { return ending ? ending->lineEndingId() : nullptr; }

ZBLineTool::~ZBLineTool()
{
    for (NSNotificationCenter::Token token : observations_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
}

ZBFramedObject* ZBLineTool::newDefaultModelObject() const
{
    const auto stroke = CFRef<ZBStroke*>::adopt(new ZBStroke());
    stroke->setStrokeWidth(3);
    stroke->setStrokeColor(CFRef<ZBColor*>::adopt(defaultStrokeColor()).get());
    const CGFloat x0 = centred(ZBToolThumbnailWidth, 24);
    const CGFloat y0 = centred(ZBToolThumbnailHeight, 24);
    return ZBSpline::splineWithPointsValues_originLineEndingId_destinationLineEndingId_stroke_smooth_scaled<ZBLineToolModelObject>(
        {CGPointMake(x0, y0), CGPointMake(x0 + 24, y0 + 24)}, nullptr, nullptr, stroke.get(), ZBSplineSmoothnessDefaultValue, 1);
}

void ZBLineTool::observeTemplate(ZBFramedObject* object, CFStringRef notification)
{
    observations_.push_back(
        NSNotificationCenter::defaultCenter()->addObserver(notification, object, [this](const NSNotification&) { storeSettings(); }));
}

void ZBLineTool::setModelObject(ZBFramedObject* object)
{
    if (object == storedModelObject())
        return;
    for (NSNotificationCenter::Token token : observations_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    observations_.clear();
    ZBTool::setModelObject(object);
    if (object)
        observeTemplate(object, ZBStrokeObjectDidChangeNotification);
}

void ZBLineTool::takeTemplateStroke(ZBStrokedLine* line)
{
    const ZBFramedObject* model = modelObject();
    line->setZetOrder(ZBDrawingObjectDefaultZPosition);
    line->setStrokeColor(model->strokeColor());
    line->setStrokeWidth(model->strokeWidth());
    line->setStrokePatternType(model->strokePatternType());
}

ZBFramedObject* ZBLineTool::newDrawingObjectWithHitPoint(CGPoint point)
{
    const ZBStrokedLine* model = lineToolModelObject();
    ZBStrokedLine* line = ZBStrokedLine::lineWithOriginPoint_destinationPoint_originLineEndingId_destinationLineEndingId(
        point, point, model ? endingId(model->originLineEnding()) : nullptr,
        model ? endingId(model->destinationLineEnding()) : nullptr);
    takeTemplateStroke(line);
    return line;
}

void ZBLineTool::toolDraggingAtPoint_withModifierFlags(CGPoint point, UInt64)
{
    if (auto* line = dynamic_cast<ZBStrokedLine*>(drawingObject()))
        line->setDestinationChanging(CGPointMake(point.x / scale(), point.y / scale()));
}

NSCursor* ZBLineTool::cursor() const { return ZBCursorController::sharedController()->lineCursor(); }

ZBFramedObject* ZBRulerTool::newDefaultModelObject() const
{
    const CGFloat x0 = centred(ZBToolThumbnailWidth, 32);
    const CGFloat y0 = centred(ZBToolThumbnailHeight, 24);
    auto* ruler = new ZBRulerToolModelObject();
    ruler->setOrigin_destination(CGPointMake(x0, y0), CGPointMake(x0 + 32, y0));
    ruler->setRatio(1);
    ruler->setStrokeColor(CFRef<ZBColor*>::adopt(defaultStrokeColor()).get());
    ruler->setStrokeWidth(2);
    const auto text = CFRef<ZBTextObject*>::adopt(new ZBTextObject(CFSTR("1.0")));
    text->setTextColor(CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(1, 1, 0.5, 1)).get());
    text->setTextFontSize(20);
    ruler->setTextObject(text.get());
    return ruler;
}

void ZBRulerTool::setModelObject(ZBFramedObject* object)
{
    if (object == storedModelObject())
        return;
    ZBLineTool::setModelObject(object);
    if (object)
        observeTemplate(object, ZBTextObjectDidChangeNotification);
}

ZBFramedObject* ZBRulerTool::newDrawingObjectWithHitPoint(CGPoint point)
{
    const ZBRuler* model = rulerModelObject();
    ZBRuler* ruler = ZBRuler::rulerWithOriginPoint_destinationPoint_ratio(point, point, model ? model->ratio() : 0);
    takeTemplateStroke(ruler);
    if (model)
        ruler->setTextObject(model->textObject());
    return ruler;
}
