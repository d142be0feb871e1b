#include "drawing/drawing_background_proxy.h"

#include "core/cocoa_support.h"
#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/visual/visual_shaped_object.h"
#include "platform/appkit/services/undo_manager.h"

namespace {

constexpr CFTypeID kProxyTypeID = 0x4B514250;   // 'KQBP'

// Values compare with the new value's equality test; null equals only null.
bool sameObject(const ZBColor* newValue, const ZBColor* current)
{
    return newValue ? current && newValue->isEqualToColor(current) : current == nullptr;
}

bool sameObject(const NSObject* newValue, const NSObject* current)
{
    return newValue ? newValue->isEqual(current) : current == nullptr;
}

}  // namespace

KQDrawingBackgroundProxyLayer* KQDrawingBackgroundProxyLayer::newWithDrawing_backgroundVisualObject_undoManager(
    KQDrawing* drawing, ZBVisualShapedObject* background, NSUndoManager* undoManager)
{
    if (!drawing || !background) {
        core::cocoa::assertionFailed("drawing && background");
        return nullptr;
    }
    return new KQDrawingBackgroundProxyLayer(drawing, background, undoManager);
}

KQDrawingBackgroundProxyLayer* KQDrawingBackgroundProxyLayer::newProxy()
{
    core::cocoa::assertionFailed("Invalid initializer method called");
    return nullptr;
}

KQDrawingBackgroundProxyLayer::KQDrawingBackgroundProxyLayer(KQDrawing* drawing, ZBVisualShapedObject* background,
                                                             NSUndoManager* undoManager)
    : drawing_(CFRef<KQDrawing*>::retain(drawing)),
      background_(CFRef<ZBVisualShapedObject*>::retain(background)),
      fillInterface_(dynamic_cast<ZBFillObjectInterface*>(background->queryInterface(ZBFillObjectInterfaceRef()))),
      undoManager_(CFRef<NSUndoManager*>::retain(undoManager))
{
    const auto* sender = dynamic_cast<const NSObject*>(fillInterface_);
    if (!sender)
        return;
    auto* center = NSNotificationCenter::defaultCenter();
    for (CFStringRef name : {ZBFillObjectDidChangeNotification, ZBAvailableImageFillTypesDidChangeNotification})
        observations_.push_back(center->addObserver(
            name, sender, [this](const NSNotification& notification) { backgroundFillDidChange(notification); }));
}

KQDrawingBackgroundProxyLayer::~KQDrawingBackgroundProxyLayer()
{
    for (auto token : observations_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
}

bool KQDrawingBackgroundProxyLayer::conformsToInterface(ZBInterfaceRef interface) const
{
    return interface == ZBFillObjectInterfaceRef();
}

SInt32 KQDrawingBackgroundProxyLayer::fillType() const { return fillInterface_ ? fillInterface_->fillType() : 0; }

CFArrayRef KQDrawingBackgroundProxyLayer::availableFillTypes() const
{
    return fillInterface_ ? fillInterface_->availableFillTypes() : nullptr;
}

ZBColor* KQDrawingBackgroundProxyLayer::color() const { return fillInterface_ ? fillInterface_->color() : nullptr; }

ZBColor* KQDrawingBackgroundProxyLayer::gradientEndcolor() const
{
    return fillInterface_ ? fillInterface_->gradientEndcolor() : nullptr;
}

double KQDrawingBackgroundProxyLayer::gradientAngle() const { return fillInterface_ ? fillInterface_->gradientAngle() : 0; }

ZBImage* KQDrawingBackgroundProxyLayer::fillImage() const { return fillInterface_ ? fillInterface_->fillImage() : nullptr; }

SInt32 KQDrawingBackgroundProxyLayer::imageFillType() const
{
    return fillInterface_ ? fillInterface_->imageFillType() : 0;
}

CFArrayRef KQDrawingBackgroundProxyLayer::availableImageFillTypes() const
{
    return fillInterface_ ? fillInterface_->availableImageFillTypes() : nullptr;
}

void KQDrawingBackgroundProxyLayer::setColor(ZBColor* color)
{
    if (fillInterface_)
        fillInterface_->setColor(color);
}

void KQDrawingBackgroundProxyLayer::setGradientEndColor(ZBColor* color)
{
    if (fillInterface_)
        fillInterface_->setGradientEndColor(color);
}

void KQDrawingBackgroundProxyLayer::setGradientAngle(double degrees)
{
    if (fillInterface_)
        fillInterface_->setGradientAngle(degrees);
}

void KQDrawingBackgroundProxyLayer::registerUndo(std::function<void(ZBFillObjectInterface*)> restore)
{
    if (!undoManager_)
        return;
    // The step keeps the background layer, and with it the fill, alive.
    undoManager_->registerUndoWithTarget_handler(
        this, [background = background_, fill = fillInterface_, restore = std::move(restore)] { restore(fill); });
}

void KQDrawingBackgroundProxyLayer::setUserFillType(SInt32 type)
{
    if (!fillInterface_ || type == fillType())
        return;
    registerUndo([old = fillType()](ZBFillObjectInterface* fill) { fill->setUserFillType(old); });
    fillInterface_->setUserFillType(type);
}

void KQDrawingBackgroundProxyLayer::setUserColor(ZBColor* color)
{
    if (!fillInterface_ || sameObject(color, this->color()))
        return;
    registerUndo([old = CFRef<ZBColor*>::retain(this->color())](ZBFillObjectInterface* fill) { fill->setUserColor(old.get()); });
    fillInterface_->setUserColor(color);
}

void KQDrawingBackgroundProxyLayer::setUserGradientEndColor(ZBColor* color)
{
    if (!fillInterface_ || sameObject(color, gradientEndcolor()))
        return;
    registerUndo([old = CFRef<ZBColor*>::retain(gradientEndcolor())](ZBFillObjectInterface* fill) {
        fill->setUserGradientEndColor(old.get());
    });
    fillInterface_->setUserGradientEndColor(color);
}

void KQDrawingBackgroundProxyLayer::setUserGradientAngle(double degrees)
{
    if (!fillInterface_ || degrees == gradientAngle())
        return;
    registerUndo([old = gradientAngle()](ZBFillObjectInterface* fill) { fill->setUserGradientAngle(old); });
    fillInterface_->setUserGradientAngle(degrees);
}

void KQDrawingBackgroundProxyLayer::setUserFillImage(ZBImage* image)
{
    if (!fillInterface_ || sameObject(image, fillImage()))
        return;
    registerUndo([old = CFRef<ZBImage*>::retain(fillImage())](ZBFillObjectInterface* fill) { fill->setUserFillImage(old.get()); });
    fillInterface_->setUserFillImage(image);
}

void KQDrawingBackgroundProxyLayer::setUserImageFillType(SInt32 type)
{
    if (!fillInterface_ || type == imageFillType())
        return;
    registerUndo([old = imageFillType()](ZBFillObjectInterface* fill) { fill->setUserImageFillType(old); });
    fillInterface_->setUserImageFillType(type);
}

void KQDrawingBackgroundProxyLayer::backgroundFillDidChange(const NSNotification& notification)
{
    if (ZBShapedObject* shaped = background_->shapedObject())
        shaped->fill()->setUpObjectWithSelf(drawing_->backgroundFill());
    NSNotificationCenter::defaultCenter()->postNotificationName(notification.name(), static_cast<const NSObject*>(this));
}

CFTypeID KQDrawingBackgroundProxyLayer::typeID() const { return kProxyTypeID; }
