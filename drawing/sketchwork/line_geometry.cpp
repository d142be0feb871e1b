#include "drawing/sketchwork/line_geometry.h"

#include "drawing/sketchwork/library_archive.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

const CFStringRef ZBPointXCodingKey = CFSTR("ZBPointXCodingKey");
const CFStringRef ZBPointYCodingKey = CFSTR("ZBPointYCodingKey");
const CFStringRef ZBLineOriginPointObjectCodingKey = CFSTR("ZBLineOriginPointObjectCodingKey");
const CFStringRef ZBLineDestinationPointObjectCodingKey = CFSTR("ZBLineDestinationPointObjectCodingKey");

const NSKeyedArchiveClass kZBPointArchiveClass{"ZBPoint", sketchwork::decodeNew<ZBPoint>};
const NSKeyedArchiveClass kZBLineArchiveClass{"ZBLine", sketchwork::decodeNew<ZBLine>};

namespace {

constexpr CFTypeID kPointTypeID = 0x5A42504F;   // 'ZBPO'
constexpr CFTypeID kLineTypeID = 0x5A424C4E;    // 'ZBLN'

CGPoint segmentVector(CGPoint a, CGPoint b) { return {a.x - b.x, a.y - b.y}; }

CGPoint pointOrOrigin(const ZBPoint* point) { return point ? point->pointValue() : CGPoint{}; }

}  // namespace

double ZBLineDistanceBetween2Points(CGPoint p1, CGPoint p2)
{
    return std::sqrt((p1.x - p2.x) * (p1.x - p2.x) + (p1.y - p2.y) * (p1.y - p2.y));
}

double ZBLineAngleRadiansBetween2Points(CGPoint p1, CGPoint p2)
{
    const double dx = p1.x - p2.x;
    const double angle = std::atan((p1.y - p2.y) / dx);
    return dx < 0 ? angle + std::numbers::pi : angle;
}

CGRect frameWith2Points(CGPoint p1, CGPoint p2)
{
    const double minX = std::min(p1.x, p2.x);
    const double minY = std::min(p1.y, p2.y);
    return CGRectMake(minX, minY, std::max(p1.x, p2.x) - minX, std::max(p1.y, p2.y) - minY);
}

CGPoint ZBLineMiddlePointBetween2Points(CGPoint p1, CGPoint p2)
{
    const CGRect frame = frameWith2Points(p1, p2);
    return {frame.origin.x + frame.size.width * 0.5, frame.origin.y + frame.size.height * 0.5};
}

CFArrayRef ZBPoint::ZBpointsFromNSValuePoints(const std::vector<CGPoint>& values)
{
    if (values.empty())
        return nullptr;
    CFMutableArrayRef points = CFArrayCreateMutable(nullptr, static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks);
    for (CGPoint value : values) {
        CFRef<ZBPoint*> point = CFRef<ZBPoint*>::adopt(new ZBPoint(value));
        CFArrayAppendValue(points, static_cast<const NSObject*>(point.get()));
    }
    return points;
}

std::vector<CGPoint> ZBPoint::NSValuePointsFromZBPoints(CFArrayRef points)
{
    std::vector<CGPoint> values;
    const CFIndex count = points ? CFArrayGetCount(points) : 0;
    values.reserve(static_cast<std::size_t>(count));
    for (CFIndex i = 0; i < count; ++i)
        if (const auto* point = dynamic_cast<const ZBPoint*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(points, i))))
            values.push_back(point->pointValue());
    return values;
}

NSString* ZBPoint::copyDescription() const
{
    CFRef<CFStringRef> base = CFRef<CFStringRef>::adopt(NSObject::copyDescription());
    return const_cast<NSString*>(
        CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@; x = %2.2f; y = %2.2f"), base.get(), x_, y_));
}

const char* ZBPoint::classNameForKeyedArchiver() const { return "ZBPoint"; }

void ZBPoint::encodeWithCoder(NSCoder* coder) const
{
    sketchwork::encodeFloat(coder, x_, ZBPointXCodingKey);
    sketchwork::encodeFloat(coder, y_, ZBPointYCodingKey);
}

void ZBPoint::initWithCoder(NSCoder* decoder)
{
    x_ = sketchwork::decodeFloat(decoder, ZBPointXCodingKey, classNameForKeyedArchiver());
    y_ = sketchwork::decodeFloat(decoder, ZBPointYCodingKey, classNameForKeyedArchiver());
}

CFTypeID ZBPoint::typeID() const { return kPointTypeID; }

ZBLine::ZBLine() : ZBLine(nullptr, nullptr) {}

ZBLine::ZBLine(ZBPoint* origin, ZBPoint* destination)
{
    setOrigin(origin);
    setDestination(destination);
}

ZBLine* ZBLine::lineWithOriginPoint_destinationPoint(ZBPoint* origin, ZBPoint* destination)
{
    return new ZBLine(origin, destination);
}

void ZBLine::setOrigin(ZBPoint* origin)
{
    origin_ = origin ? CFRef<ZBPoint*>::retain(origin) : CFRef<ZBPoint*>::adopt(new ZBPoint());
}

void ZBLine::setDestination(ZBPoint* destination)
{
    destination_ = destination ? CFRef<ZBPoint*>::retain(destination) : CFRef<ZBPoint*>::adopt(new ZBPoint());
}

double ZBLine::distanceFromPoint(const ZBPoint* point) const
{
    const CGPoint o = origin_->pointValue();
    const CGPoint along = segmentVector(destination_->pointValue(), o);
    const CGPoint toPoint = segmentVector(pointOrOrigin(point), o);
    const double t = (toPoint.x * along.x + toPoint.y * along.y) / (along.x * along.x + along.y * along.y);
    if (!(t >= 0 && t <= 1))
        return DBL_MAX;
    return ZBLineDistanceBetween2Points(pointOrOrigin(point), {o.x + t * along.x, o.y + t * along.y});
}

bool ZBLine::containsPoint_withLineWidth(const ZBPoint* point, double width) const
{
    const double distance = distanceFromPoint(point);
    return distance >= -width / 2 && distance <= width / 2;
}

ZBPoint* ZBLine::intersectionPointWithLine(const ZBLine* other) const
{
    if (!other)
        return nullptr;
    const CGPoint a = origin_->pointValue();
    const CGPoint b = destination_->pointValue();
    const CGPoint c = other->originPoint()->pointValue();
    const CGPoint d = other->destinationPoint()->pointValue();
    const double den = (d.y - c.y) * (b.x - a.x) - (d.x - c.x) * (b.y - a.y);
    if (den == 0)
        return nullptr;
    const double u = ((a.y - c.y) * (b.x - a.x) - (a.x - c.x) * (b.y - a.y)) / den;
    const double t = ((a.y - c.y) * (d.x - c.x) - (a.x - c.x) * (d.y - c.y)) / den;
    if (!(t >= 0 && t <= 1 && u >= 0 && u <= 1))
        return nullptr;
    return new ZBPoint(std::round(a.x + t * (b.x - a.x)), std::round(a.y + t * (b.y - a.y)));
}

CFMutableArrayRef ZBLine::intersectionPointsWithRect(CGRect rect) const
{
    const double minX = std::min(rect.origin.x, rect.origin.x + rect.size.width);
    const double maxX = std::max(rect.origin.x, rect.origin.x + rect.size.width);
    const double minY = std::min(rect.origin.y, rect.origin.y + rect.size.height);
    const double maxY = std::max(rect.origin.y, rect.origin.y + rect.size.height);
    struct Edge {
        CGPoint from, to;
        bool vertical;
        double at;
    };
    const Edge edges[] = {{{minX, minY}, {minX, maxY}, true, minX},
                          {{minX, minY}, {maxX, minY}, false, minY},
                          {{maxX, minY}, {maxX, maxY}, true, maxX},
                          {{minX, maxY}, {maxX, maxY}, false, maxY}};
    CFMutableArrayRef crossings = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const Edge& edge : edges) {
        CFRef<ZBPoint*> from = CFRef<ZBPoint*>::adopt(new ZBPoint(edge.from));
        CFRef<ZBPoint*> to = CFRef<ZBPoint*>::adopt(new ZBPoint(edge.to));
        CFRef<ZBLine*> side = CFRef<ZBLine*>::adopt(new ZBLine(from.get(), to.get()));
        CFRef<ZBPoint*> crossing = CFRef<ZBPoint*>::adopt(intersectionPointWithLine(side.get()));
        if (!crossing)
            continue;
        if (edge.vertical)
            crossing->setX(edge.at);
        else
            crossing->setY(edge.at);
        CFArrayAppendValue(crossings, static_cast<const NSObject*>(crossing.get()));
    }
    return crossings;
}

const char* ZBLine::classNameForKeyedArchiver() const { return "ZBLine"; }

void ZBLine::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(origin_.get(), ZBLineOriginPointObjectCodingKey);
    coder->encodeObject_forKey(destination_.get(), ZBLineDestinationPointObjectCodingKey);
}

void ZBLine::initWithCoder(NSCoder* decoder)
{
    setOrigin(static_cast<ZBPoint*>(decoder->decodeObjectOfClass_forKey(kZBPointArchiveClass, ZBLineOriginPointObjectCodingKey)));
    setDestination(
        static_cast<ZBPoint*>(decoder->decodeObjectOfClass_forKey(kZBPointArchiveClass, ZBLineDestinationPointObjectCodingKey)));
}

CFTypeID ZBLine::typeID() const { return kLineTypeID; }
