#include "drawing/sketchwork/framed_object.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/localization.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/developer_log.h"

#include <cfloat>
#include <cmath>
#include <typeinfo>

const CFStringRef ZBFramedObjectPositionDidChangeNotification = CFSTR("ZBFramedObjectPositionDidChangeNotification");
const CFStringRef ZBFramedObjectPositionIsChangingNotification = CFSTR("ZBFramedObjectPositionIsChangingNotification");
const CFStringRef ZBFramedObjectBoundsDidChangeNotification = CFSTR("ZBFramedObjectBoundsDidChangeNotification");
const CFStringRef ZBFramedObjectBoundsIsChangingNotification = CFSTR("ZBFramedObjectBoundsIsChangingNotification");
const CFStringRef ZBFramedObjectLockDidChangeNotification = CFSTR("ZBFramedObjectLockDidChangeNotification");
const CFStringRef ZBFramedObjectZPositionDidChangeNotification = CFSTR("ZBFramedObjectZPositionDidChangeNotification");
const CFStringRef ZBAnimatedVisibleDidChangeNotification = CFSTR("ZBAnimatedVisibleDidChangeNotification");

const CFStringRef ZBObjectVersionCodingKey = CFSTR("ZBObjectVersionCodingKey");
const CFStringRef ZBObjectHashCodingKey = CFSTR("ZBObjectHashCodingKey");
const CFStringRef ZBObjectFrameOriginXCodingKey = CFSTR("ZBObjectFrameOriginXCodingKey");
const CFStringRef ZBObjectFrameOriginYCodingKey = CFSTR("ZBObjectFrameOriginYCodingKey");
const CFStringRef ZBObjectFrameSizeWidthCodingKey = CFSTR("ZBObjectFrameSizeWidthCodingKey");
const CFStringRef ZBObjectFrameSizeHeightCodingKey = CFSTR("ZBObjectFrameSizeHeightCodingKey");
const CFStringRef ZBObjectLockedCodingKey = CFSTR("ZBObjectLockedCodingKey");
const CFStringRef ZBObjectZetOrderCodingKey = CFSTR("ZBObjectZetOrderCodingKey");

namespace {

constexpr CFTypeID kFramedObjectTypeID = 0x5A42464F;   // 'ZBFO'

CGSize g_maximumFieldSize{FLT_MAX, FLT_MAX};

// A size component kept finite, not below the minimum and not beyond the field.
double validLength(double length, double minimum, double field)
{
    if (!std::isfinite(length) || minimum > length)
        return minimum;
    return std::min(length, field);
}

}  // namespace

const NSKeyedArchiveClass kZBFramedObjectArchiveClass{"ZBFramedObject", sketchwork::decodeNew<ZBFramedObject>};

ZBFramedObject::ZBFramedObject(CGRect frame) : storedHash_(identityHash()), frame_(frame) {}

UInt64 ZBFramedObject::identityHash() const { return NSObject::hash(); }

void ZBFramedObject::updateStoredHash() { storedHash_ = identityHash(); }

ZBProtoObject* ZBFramedObject::newObject() const { return new ZBFramedObject(); }

void ZBFramedObject::setUpObjectWithSelf(ZBProtoObject* target) const
{
    ZBProtoObject::setUpObjectWithSelf(target);
    auto* framed = static_cast<ZBFramedObject*>(target);
    framed->setFrame(frame_);
    if (typeid(*this) == typeid(ZBFramedObject))
        framed->setZetOrder(zetOrder_);
    framed->setLocked(locked_);
}

const char* ZBFramedObject::classNameForKeyedArchiver() const { return "ZBFramedObject"; }

void ZBFramedObject::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeInt64_forKey(kZBFramedObjectVersionCurrent, ZBObjectVersionCodingKey);
    coder->encodeInt64_forKey(static_cast<SInt64>(identityHash()), ZBObjectHashCodingKey);
    sketchwork::encodeFloat(coder, frame_.origin.x, ZBObjectFrameOriginXCodingKey);
    sketchwork::encodeFloat(coder, frame_.origin.y, ZBObjectFrameOriginYCodingKey);
    sketchwork::encodeFloat(coder, frame_.size.width, ZBObjectFrameSizeWidthCodingKey);
    sketchwork::encodeFloat(coder, frame_.size.height, ZBObjectFrameSizeHeightCodingKey);
    coder->encodeBool_forKey(locked_, ZBObjectLockedCodingKey);
    sketchwork::encodeFloat(coder, zetOrder_, ZBObjectZetOrderCodingKey);
}

void ZBFramedObject::initWithCoder(NSCoder* decoder)
{
    objectVersion_ = decoder->containsValueForKey(ZBObjectVersionCodingKey)
                         ? decoder->decodeInt64ForKey(ZBObjectVersionCodingKey)
                         : 0;
    storedHash_ = static_cast<UInt64>(decoder->decodeInt64ForKey(ZBObjectHashCodingKey));
    frame_.origin.x = decodeCGFloatForKey_decoder(ZBObjectFrameOriginXCodingKey, decoder);
    frame_.origin.y = decodeCGFloatForKey_decoder(ZBObjectFrameOriginYCodingKey, decoder);
    frame_.size.width = decodeCGFloatForKey_decoder(ZBObjectFrameSizeWidthCodingKey, decoder);
    frame_.size.height = decodeCGFloatForKey_decoder(ZBObjectFrameSizeHeightCodingKey, decoder);
    frame_.size.width = std::max(frame_.size.width, 0.0);
    frame_.size.height = std::max(frame_.size.height, 0.0);
    locked_ = decoder->decodeBoolForKey(ZBObjectLockedCodingKey);
    zetOrder_ = objectVersion_ < kZBFramedObjectVersionStyleObjects
                    ? static_cast<double>(decoder->decodeInt64ForKey(ZBObjectZetOrderCodingKey))
                    : decodeCGFloatForKey_decoder(ZBObjectZetOrderCodingKey, decoder);
    animatedVisible_ = true;
}

double ZBFramedObject::decodeCGFloatForKey_decoder(CFStringRef key, NSCoder* decoder) const
{
    return sketchwork::decodeFloat(decoder, key, classNameForKeyedArchiver());
}

CGSize ZBFramedObject::maximumFieldSize() { return g_maximumFieldSize; }

void ZBFramedObject::setMaximumFieldSize(CGSize size)
{
    platform::developerLog(platform::LogLevel::Warning, "sketchwork",
                           "The method [ZBFramedObject setMaximumFieldSize] is deprecated and cannot be used");
    g_maximumFieldSize = size;
}

void ZBFramedObject::setFrame(CGRect frame)
{
    frame_ = frame;
    validatePosition();
    validateBounds();
    if (container_)
        container_->objectDidChangeFrame(this);
}

void ZBFramedObject::setPosition(CGPoint position)
{
    frame_.origin = position;
    validatePosition();
    if (container_)
        container_->objectDidChangeFrame(this);
}

void ZBFramedObject::setBounds(CGRect bounds)
{
    frame_.size = bounds.size;
    validateBounds();
    if (container_)
        container_->objectDidChangeFrame(this);
}

void ZBFramedObject::validatePosition()
{
    const CGSize field = maximumFieldSize();
    const double width = validLength(frame_.size.width, 0, field.width);
    const double height = validLength(frame_.size.height, 0, field.height);
    const CGPoint max{std::round(field.width - width), std::round(field.height - height)};
    const CGPoint min = container_ ? container_->validatePosition_forObject({0, 0}, this) : CGPoint{0, 0};
    CGPoint& origin = frame_.origin;
    if (!std::isfinite(origin.x) || min.x > origin.x)
        origin.x = min.x;
    if (!std::isfinite(origin.y) || min.y > origin.y)
        origin.y = min.y;
    if (origin.x > max.x)
        origin.x = max.x;
    if (origin.y > max.y)
        origin.y = max.y;
}

void ZBFramedObject::validateBounds()
{
    const CGSize minimal = minimalSize();
    const CGSize field = maximumFieldSize();
    frame_.size.width = validLength(frame_.size.width, minimal.width, field.width);
    frame_.size.height = validLength(frame_.size.height, minimal.height, field.height);
}

CGRect ZBFramedObject::validFrameWithFrame(CGRect frame) const
{
    if (frame_ == CGRectZero)
        return frame;
    const CGSize minimal = minimalSize();
    CGRect valid = frame;
    if (minimal.width >= frame_.size.width)
        valid.origin.x = frame_.origin.x;
    if (minimal.height >= frame_.size.height)
        valid.origin.y = frame_.origin.y;
    return valid;
}

CGPoint ZBFramedObject::positionInContainer(const ZBFramedContainerInterface* container) const
{
    CGPoint position = frame_.origin;
    if (container_ && container_ != container) {
        const CGPoint outer = container_->positionInContainer(container);
        position.x += outer.x;
        position.y += outer.y;
    }
    return position;
}

CGRect ZBFramedObject::frameInContainer(const ZBFramedContainerInterface* container) const
{
    return {positionInContainer(container), frame_.size};
}

bool ZBFramedObject::isNestedIn(const ZBFramedContainerInterface* container) const
{
    if (!container_)
        return false;
    return container_ == container || container_->isNestedIn(container);
}

void ZBFramedObject::post(CFStringRef name) { NSNotificationCenter::defaultCenter()->postNotificationName(name, this); }

void ZBFramedObject::registerUndo(std::function<void(ZBFramedObject* self)> action)
{
    if (!undoManager())
        return;
    undoManager()->registerUndoWithTarget_handler(
        this, [self = CFRef<ZBFramedObject*>::retain(this), action = std::move(action)] { action(self.get()); });
}

void ZBFramedObject::setActionName(CFStringRef key)
{
    if (undoManager())
        undoManager()->setActionName(sketchwork::localizedString(key));
}

void ZBFramedObject::setUserFrame(CGRect frame)
{
    registerUndo([old = frame_](ZBFramedObject* self) { self->setUserFrame(old); });
    setActionName(CFSTR("Resize"));
    setFrame(frame);
    post(ZBFramedObjectBoundsDidChangeNotification);
    post(ZBFramedObjectPositionDidChangeNotification);
}

void ZBFramedObject::setUserFrame_previousFrame(CGRect frame, CGRect previous)
{
    registerUndo([frame, previous](ZBFramedObject* self) { self->setUserFrame_previousFrame(previous, frame); });
    setFrame(frame);
    post(ZBFramedObjectBoundsDidChangeNotification);
    post(ZBFramedObjectPositionDidChangeNotification);
}

void ZBFramedObject::setUserPosition(CGPoint position) { setUserPosition_previousPosition(position, frame_.origin); }

void ZBFramedObject::setUserPosition_previousPosition(CGPoint position, CGPoint previous)
{
    registerUndo([position, previous](ZBFramedObject* self) {
        self->setUserPosition_previousPosition(previous, position);
    });
    setActionName(CFSTR("Move Object"));
    setPosition(position);
    post(ZBFramedObjectPositionDidChangeNotification);
}

void ZBFramedObject::setUserBounds(CGRect bounds)
{
    registerUndo([old = this->bounds()](ZBFramedObject* self) { self->setUserBounds(old); });
    setBoundsAndNotify(bounds);
}

void ZBFramedObject::setUserLocked(bool locked)
{
    if (locked == locked_)
        return;
    registerUndo([old = locked_](ZBFramedObject* self) { self->setUserLocked(old); });
    const bool undoing = undoManager() && undoManager()->isUndoing();
    setActionName(locked != undoing ? CFSTR("Lock") : CFSTR("Unlock"));
    locked_ = locked;
    post(ZBFramedObjectLockDidChangeNotification);
}

void ZBFramedObject::setUserZetOrder(double zetOrder)
{
    if (zetOrder == zetOrder_)
        return;
    registerUndo([old = zetOrder_](ZBFramedObject* self) { self->setUserZetOrder(old); });
    setZetOrder(zetOrder);
    post(ZBFramedObjectZPositionDidChangeNotification);
}

void ZBFramedObject::setFrameResizing(CGRect frame)
{
    setFrame(frame);
    post(ZBFramedObjectPositionIsChangingNotification);
    post(ZBFramedObjectBoundsIsChangingNotification);
}

void ZBFramedObject::setPositionChanging(CGPoint position)
{
    setPosition(position);
    post(ZBFramedObjectPositionIsChangingNotification);
}

void ZBFramedObject::setBoundsAndNotify(CGRect bounds)
{
    setBounds(bounds);
    post(ZBFramedObjectBoundsDidChangeNotification);
}

void ZBFramedObject::changeAnimatedVisible(bool visible)
{
    animatedVisible_ = visible;
    post(ZBAnimatedVisibleDidChangeNotification);
}

void ZBFramedObject::removeFromSuperContainer()
{
    if (!container_)
        return;
    const void* self = static_cast<const NSObject*>(this);
    CFRef<CFArrayRef> objects = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &self, 1, &kCFTypeArrayCallBacks));
    container_->deleteObjects(objects);
}

void ZBFramedObject::userRemoveFromSuperContainer()
{
    if (container_)
        container_->userDeleteObject(this);
}

UInt64 ZBFramedObject::orderIndex() const
{
    if (!(zetOrder_ >= 0))
        return 0;
    if (zetOrder_ >= 18446744073709551616.0)
        return UINT64_MAX;
    return static_cast<UInt64>(zetOrder_);
}

void ZBFramedObject::setOrderIndex(UInt64 orderIndex)
{
    zetOrder_ = static_cast<double>(orderIndex);
    post(ZBFramedObjectZPositionDidChangeNotification);
}

bool ZBFramedObject::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 4> declared{ZBHeldObjectInterfaceRef(), ZBFramedObjectInterfaceRef(),
                                                        ZBAnimatedVisibleInterfaceRef(),
                                                        &sketchwork::kZBSortableItemInterface};
    return sketchwork::declares(declared, interface) || ZBProtoObject::conformsToInterface(interface);
}

CFTypeID ZBFramedObject::typeID() const { return kFramedObjectTypeID; }
