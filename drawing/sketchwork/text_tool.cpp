#include "drawing/sketchwork/text_tool.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/localization.h"
#include "drawing/sketchwork/visual/text_box_visual.h"

#include <cmath>

const NSKeyedArchiveClass kZBTextToolModelObjectArchiveClass{"ZBTextToolModelObject",
                                                             sketchwork::decodeNew<ZBTextToolModelObject>};

CFStringRef ZBTextToolModelObject::objectTitle() const
{
    static const CFRef<CFStringRef> title = sketchwork::localizedString(CFSTR("Text Tool"));
    return title.get();
}

ZBQueryableObject* ZBTextToolModelObject::queryInterface(ZBInterfaceRef interface)
{
    if (interface == ZBFramedObjectInterfaceRef() || interface == ZBTextInterfaceRef())
        return nullptr;
    return ZBTextBox::queryInterface(interface);
}

const char* ZBTextToolModelObject::classNameForKeyedArchiver() const { return "ZBTextToolModelObject"; }

ZBProtoObject* ZBTextToolModelObject::newObject() const { return new ZBTextToolModelObject(); }

ZBTextTool::~ZBTextTool() { NSNotificationCenter::defaultCenter()->removeObserver(textObservation_); }

ZBFramedObject* ZBTextTool::newDefaultModelObject() const
{
    constexpr CGFloat side = 36;
    auto* model = new ZBTextToolModelObject();
    ZBTextObject* text = model->textObject();
    text->setText(CFSTR("T"));
    text->setTextColor(defaultColor());
    text->setTextFontName(CFSTR("TimesNewRomanPSMT"));
    text->setTextFontSize(36);
    text->setTextAlignment(2);
    const CGFloat origin = std::round((ZBToolThumbnailWidth - side) / 2);
    model->setFrame(CGRectMake(origin, origin, side, side));
    return model;
}

void ZBTextTool::setModelObject(ZBFramedObject* object)
{
    if (object == storedModelObject())
        return;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    centre->removeObserver(textObservation_);
    textObservation_ = 0;
    ZBTool::setModelObject(object);
    if (object)
        textObservation_ = centre->addObserver(ZBTextObjectDidChangeNotification, object,
                                               [this](const NSNotification&) { storeSettings(); });
}

ZBFramedObject* ZBTextTool::newDrawingObjectWithHitPoint(CGPoint)
{
    auto* box = new ZBTextBox();
    modelObject()->setUpObjectWithSelf(box);
    box->setZetOrder(ZBDrawingObjectDefaultZPosition);
    box->textObject()->setText(sketchwork::localizedString(CFSTR("Text")).get());
    return box;
}

ZBFramedObject* ZBTextTool::newDefaultDrawingObjectWithHitPoint(CGPoint point)
{
    ZBFramedObject* box = newDrawingObjectWithHitPoint(point);
    const CGSize preferred = static_cast<ZBTextBox*>(box)->textObject()->prefferedTextBoundingBox();
    box->setFrame(CGRectMake(point.x, point.y, preferred.width + 10, preferred.height));
    return box;
}

ZBVisualFramedObject* ZBTextTool::newVisualObjectWithDrawingObject(ZBFramedObject* object)
{
    return new ZBVisualSketchTextBox(object);
}

ZBVisualFramedObject* ZBTextTool::newVisualToolThumbnail() const { return new ZBVisualTextBox(); }
