#include "drawing/sketchwork/stroked_line.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/line_geometry.h"
#include "drawing/sketchwork/localization.h"

#include <cmath>

const CFStringRef ZBLineEndingOriginChangedNotification = CFSTR("ZBLineEndingOriginChangedNotification");
const CFStringRef ZBLineEndingDestinationChangedNotification = CFSTR("ZBLineEndingDestinationChangedNotification");
const CFStringRef ZBLineOriginLineEndingCodingKey = CFSTR("ZBLineOriginLineEndingCodingKey");
const CFStringRef ZBLineDestinationLineEndingCodingKey = CFSTR("ZBLineDestinationLineEndingCodingKey");
const CFStringRef ZBLineOriginPointCodingKey = CFSTR("ZBLineOriginPointCodingKey");
const CFStringRef ZBLineDestinationPointCodingKey = CFSTR("ZBLineDestinationPointCodingKey");

const NSKeyedArchiveClass kZBStrokedLineArchiveClass{"ZBStrokedLine", sketchwork::decodeNew<ZBStrokedLine>};

namespace {

CFRef<ZBLineEnding*> endingWithId(CFStringRef lineEndingId)
{
    return CFRef<ZBLineEnding*>::adopt(ZBLineEnding::lineEndingWithId(lineEndingId));
}

CFStringRef endingIdOf(const ZBLineEnding* ending) { return ending ? ending->lineEndingId() : nullptr; }

bool sameEndingId(CFStringRef a, CFStringRef b) { return a == b || (a && b && CFEqual(a, b)); }

// The ending after setting the id: unchanged for an equal id, the id written into it (a new one
// when there is none), or none for a null id.
CFRef<ZBLineEnding*> endingAfterSettingId(const CFRef<ZBLineEnding*>& ending, CFStringRef lineEndingId)
{
    if (sameEndingId(endingIdOf(ending.get()), lineEndingId))
        return ending;
    if (!lineEndingId)
        return {};
    if (!ending)
        return endingWithId(lineEndingId);
    ending->setLineEndingId(lineEndingId);
    return ending;
}

// An ending object of its own with the same id; none for none.
CFRef<ZBLineEnding*> endingCopyOf(const CFRef<ZBLineEnding*>& ending)
{
    if (!ending)
        return {};
    CFRef<ZBLineEnding*> copy = CFRef<ZBLineEnding*>::adopt(new ZBLineEnding());
    copy->setLineEndingId(ending->lineEndingId());
    return copy;
}

void encodeLinePoint(NSCoder* coder, CGPoint point, CFStringRef key)
{
    CFRef<ZBPoint*> object = CFRef<ZBPoint*>::adopt(new ZBPoint(point));
    coder->encodeObject_forKey(object.get(), key);
}

CGPoint decodeLinePoint(NSCoder* decoder, CFStringRef key)
{
    const auto* point = static_cast<const ZBPoint*>(decoder->decodeObjectOfClass_forKey(kZBPointArchiveClass, key));
    return point ? point->pointValue() : CGPoint{};
}

}  // namespace

ZBStrokedLine::ZBStrokedLine()
    : originEnding_(CFRef<ZBLineEnding*>::adopt(new ZBLineEnding())),
      destinationEnding_(CFRef<ZBLineEnding*>::adopt(new ZBLineEnding()))
{
}

ZBProtoObject* ZBStrokedLine::newObject() const { return new ZBStrokedLine(); }

ZBStrokedLine* ZBStrokedLine::lineWithOriginPoint_destinationPoint_originLineEnding_destinationLineEnding(
    CGPoint origin, CGPoint destination, ZBLineEnding* originEnding, ZBLineEnding* destinationEnding)
{
    auto* line = new ZBStrokedLine();
    line->setOrigin_destination(origin, destination);
    line->originEnding_ = CFRef<ZBLineEnding*>::retain(originEnding);
    line->destinationEnding_ = CFRef<ZBLineEnding*>::retain(destinationEnding);
    return line;
}

ZBStrokedLine* ZBStrokedLine::lineWithOriginPoint_destinationPoint_originLineEndingId_destinationLineEndingId(
    CGPoint origin, CGPoint destination, CFStringRef originId, CFStringRef destinationId)
{
    return lineWithOriginPoint_destinationPoint_originLineEnding_destinationLineEnding(
        origin, destination, endingWithId(originId).get(), endingWithId(destinationId).get());
}

CFStringRef ZBStrokedLine::objectTitle() const
{
    static const CFRef<CFStringRef> title = sketchwork::localizedString(CFSTR("Line"));
    return title.get();
}

void ZBStrokedLine::setOrigin(CGPoint origin)
{
    if (!(origin == origin_))
        origin_ = origin;
}

void ZBStrokedLine::setDestination(CGPoint destination)
{
    if (!(destination == destination_))
        destination_ = destination;
}

void ZBStrokedLine::setOrigin_destination(CGPoint origin, CGPoint destination)
{
    setOrigin(origin);
    setDestination(destination);
}

void ZBStrokedLine::setOriginChanging(CGPoint origin)
{
    if (origin == origin_)
        return;
    origin_ = origin;
    setFrameResizing(frame());
}

void ZBStrokedLine::setDestinationChanging(CGPoint destination)
{
    if (destination == destination_)
        return;
    destination_ = destination;
    setFrameResizing(frame());
}

void ZBStrokedLine::setUserOrigin(CGPoint origin)
{
    registerUndo([old = origin_](ZBFramedObject* self) { static_cast<ZBStrokedLine*>(self)->setUserOrigin(old); });
    setOriginChanging(origin);
}

void ZBStrokedLine::setUserDestination(CGPoint destination)
{
    registerUndo([old = destination_](ZBFramedObject* self) {
        static_cast<ZBStrokedLine*>(self)->setUserDestination(old);
    });
    setDestinationChanging(destination);
}

void ZBStrokedLine::setUserOrigin_destination(CGPoint origin, CGPoint destination)
{
    registerUndo([oldOrigin = origin_, oldDestination = destination_](ZBFramedObject* self) {
        static_cast<ZBStrokedLine*>(self)->setUserOrigin_destination(oldOrigin, oldDestination);
    });
    setOrigin_destination(origin, destination);
    post(ZBFramedObjectPositionDidChangeNotification);
}

double ZBStrokedLine::angleRadians() const
{
    if (origin_.y == destination_.y)
        return 0;
    return std::atan((origin_.y - destination_.y) / (origin_.x - destination_.x));
}

CGRect ZBStrokedLine::frame() const { return frameWith2Points(origin_, destination_); }

void ZBStrokedLine::setPosition(CGPoint position)
{
    const CGPoint corner = frame().origin;
    const double dx = position.x - corner.x;
    const double dy = position.y - corner.y;
    origin_ = {origin_.x + dx, origin_.y + dy};
    destination_ = {destination_.x + dx, destination_.y + dy};
    ZBStrokedObject::setPosition(position);
}

void ZBStrokedLine::setUserPosition(CGPoint position) { setUserPosition_previousPosition(position, frame().origin); }

const std::vector<ZBLineEndingShape*>& ZBStrokedLine::lineEndingShapes() const { return ZBLineEndingShape::lineEndingShapes(); }

std::vector<ZBLineEndingType> ZBStrokedLine::lineEndingTypes() const { return ZBLineEndingShape::lineEndingTypes(); }

double ZBStrokedLine::lineEndingOriginAngle() const { return ZBLineAngleRadiansBetween2Points(origin_, destination_); }

double ZBStrokedLine::lineEndingDestinationAngle() const
{
    return ZBLineAngleRadiansBetween2Points(destination_, origin_);
}

void ZBStrokedLine::setOriginLineEnding(ZBLineEnding* ending)
{
    if (ending != originEnding_.get())
        originEnding_ = CFRef<ZBLineEnding*>::retain(ending);
}

void ZBStrokedLine::setDestinationLineEnding(ZBLineEnding* ending)
{
    if (ending != destinationEnding_.get())
        destinationEnding_ = CFRef<ZBLineEnding*>::retain(ending);
}

void ZBStrokedLine::setOriginLineEndingId(CFStringRef lineEndingId)
{
    originEnding_ = endingAfterSettingId(originEnding_, lineEndingId);
}

void ZBStrokedLine::setDestinationLineEndingId(CFStringRef lineEndingId)
{
    destinationEnding_ = endingAfterSettingId(destinationEnding_, lineEndingId);
}

void ZBStrokedLine::setUserOriginLineEndingId(CFStringRef lineEndingId)
{
    registerUndo([old = CFRef<CFStringRef>::retain(endingIdOf(originEnding_.get()))](ZBFramedObject* self) {
        static_cast<ZBStrokedLine*>(self)->setUserOriginLineEndingId(old.get());
    });
    setOriginLineEndingId(lineEndingId);
    post(ZBLineEndingOriginChangedNotification);
}

void ZBStrokedLine::setUserDestinationLineEndingId(CFStringRef lineEndingId)
{
    registerUndo([old = CFRef<CFStringRef>::retain(endingIdOf(destinationEnding_.get()))](ZBFramedObject* self) {
        static_cast<ZBStrokedLine*>(self)->setUserDestinationLineEndingId(old.get());
    });
    setDestinationLineEndingId(lineEndingId);
    post(ZBLineEndingDestinationChangedNotification);
}

void ZBStrokedLine::setUpObjectWithSelf(ZBProtoObject* target) const
{
    ZBStrokedObject::setUpObjectWithSelf(target);
    auto* line = static_cast<ZBStrokedLine*>(target);
    line->setOrigin_destination(origin_, destination_);
    line->originEnding_ = endingCopyOf(originEnding_);
    line->destinationEnding_ = endingCopyOf(destinationEnding_);
}

const char* ZBStrokedLine::classNameForKeyedArchiver() const { return "ZBStrokedLine"; }

void ZBStrokedLine::encodeWithCoder(NSCoder* coder) const
{
    if (originEnding_)
        coder->encodeObject_forKey(originEnding_.get(), ZBLineOriginLineEndingCodingKey);
    if (destinationEnding_)
        coder->encodeObject_forKey(destinationEnding_.get(), ZBLineDestinationLineEndingCodingKey);
    encodeLinePoint(coder, origin_, ZBLineOriginPointCodingKey);
    encodeLinePoint(coder, destination_, ZBLineDestinationPointCodingKey);
    ZBStrokedObject::encodeWithCoder(coder);
}

void ZBStrokedLine::initWithCoder(NSCoder* decoder)
{
    ZBStrokedObject::initWithCoder(decoder);
    originEnding_ = CFRef<ZBLineEnding*>::retain(static_cast<ZBLineEnding*>(
        decoder->decodeObjectOfClass_forKey(kZBLineEndingArchiveClass, ZBLineOriginLineEndingCodingKey)));
    destinationEnding_ = CFRef<ZBLineEnding*>::retain(static_cast<ZBLineEnding*>(
        decoder->decodeObjectOfClass_forKey(kZBLineEndingArchiveClass, ZBLineDestinationLineEndingCodingKey)));
    origin_ = decodeLinePoint(decoder, ZBLineOriginPointCodingKey);
    destination_ = decodeLinePoint(decoder, ZBLineDestinationPointCodingKey);
}

bool ZBStrokedLine::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 2> declared{ZBLineEndingsInterfaceRef(), &sketchwork::kZBLineVectorInterface};
    return sketchwork::declares(declared, interface) || ZBStrokedObject::conformsToInterface(interface);
}
