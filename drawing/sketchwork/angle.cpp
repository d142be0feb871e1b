#include "drawing/sketchwork/angle.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/line_geometry.h"
#include "drawing/sketchwork/localization.h"

#include <algorithm>
#include <cmath>
#include <numbers>

const CFStringRef ZBAngleTextObjectCodingKey = CFSTR("ZBAngleTextObjectCodingKey");
const CFStringRef ZBAngleMiddlePointCodingKey = CFSTR("ZBAngleMiddlePointCodingKey");
const CFStringRef ZBAngleToolTextObjectCodingKey = CFSTR("ZBAngleToolTextObjectCodingKey");

const NSKeyedArchiveClass kZBAngleArchiveClass{"ZBAngle", sketchwork::decodeNew<ZBAngle>};

namespace {

constexpr double kPi = std::numbers::pi;

double unlessNaN(double value, double fallback) { return std::isnan(value) ? fallback : value; }

// A scale that is not a finite positive number leaves the point as it is.
CGPoint scaledDown(CGPoint point, double scale)
{
    if (!(std::isfinite(scale) && scale > 0))
        return point;
    return {point.x / scale, point.y / scale};
}

CGPoint moved(CGPoint point, double dx, double dy) { return {point.x + dx, point.y + dy}; }

}  // namespace

ZBAngle::ZBAngle() : ZBLabelledLine(ZBAngleDefaultFontSize) {}

ZBProtoObject* ZBAngle::newObject() const { return new ZBAngle(); }

double ZBAngle::radiansToDegree(double radians) { return radians * 180 / kPi; }

CFStringRef ZBAngle::objectTitle() const
{
    static const CFRef<CFStringRef> title = sketchwork::localizedString(CFSTR("Angle"));
    return title.get();
}

CGRect ZBAngle::frame() const
{
    const CGPoint o = originPoint();
    const CGPoint d = destinationPoint();
    const double minX = std::min({o.x, middle_.x, d.x});
    const double minY = std::min({o.y, middle_.y, d.y});
    return CGRectMake(minX, minY, std::max({o.x, middle_.x, d.x}) - minX, std::max({o.y, middle_.y, d.y}) - minY);
}

void ZBAngle::setMiddlePointChanging(CGPoint point)
{
    if (point == middle_)
        return;
    middle_ = point;
    setFrameResizing(frame());
}

void ZBAngle::setUserMiddlePoint(CGPoint point)
{
    registerUndo([old = middle_](ZBFramedObject* self) { static_cast<ZBAngle*>(self)->setUserMiddlePoint(old); });
    setMiddlePointChanging(point);
}

void ZBAngle::updateWithNewPosition(CGPoint position)
{
    const CGPoint corner = frame().origin;
    const double dx = position.x - corner.x;
    const double dy = position.y - corner.y;
    middle_ = moved(middle_, dx, dy);
    setOrigin_destination(moved(originPoint(), dx, dy), moved(destinationPoint(), dx, dy));
}

void ZBAngle::setPosition(CGPoint position)
{
    updateWithNewPosition(position);
    ZBStrokedObject::setPosition(position);
}

double ZBAngle::alphaWithPoint(CGPoint point) const { return ZBLineAngleRadiansBetween2Points(middle_, point); }

double ZBAngle::alphaOrigin() const
{
    return unlessNaN(alphaWithPoint(originPoint()), unlessNaN(alphaWithPoint(destinationPoint()), 0));
}

double ZBAngle::alphaDestination() const
{
    return unlessNaN(alphaWithPoint(destinationPoint()), unlessNaN(alphaWithPoint(originPoint()), 0));
}

double ZBAngle::angleRadians() const { return alphaDestination() - alphaOrigin(); }

double ZBAngle::bissectriceRadians(bool* beyondPi) const
{
    const double bisector = alphaOrigin() + angleRadians() / 2;
    if (beyondPi)
        *beyondPi = bisector > kPi;
    return bisector;
}

bool ZBAngle::isToFixSmallAnglePoint() const { return std::fabs(alphaOrigin() - alphaDestination()) <= kPi; }

CGPoint ZBAngle::pointInPolarCoordinatesWithRadius_radians(double radius, double radians)
{
    return {radius * std::cos(radians), radius * std::sin(radians)};
}

ZBAngle::Bisectors ZBAngle::bisectors() const
{
    const double alphaO = alphaOrigin();
    const double alphaD = alphaDestination();
    const double mean = (alphaO + alphaD) / 2;
    const bool fix = std::fabs(alphaO - alphaD) <= kPi;
    const double opposite = mean + (mean > kPi ? -kPi : kPi);
    double size = std::fabs(alphaD - alphaO);
    if (size > kPi)
        size = 2 * kPi - size;
    return {fix ? opposite : mean, fix ? mean : opposite, size};
}

double ZBAngle::minimalAngleInDegree() const { return radiansToDegree(bisectors().size); }

std::array<double, 2> ZBAngle::minimalAngleRaysAngles() const
{
    const Bisectors b = bisectors();
    return {b.smaller + b.size / 2, b.smaller - b.size / 2};
}

std::array<CGPoint, 2> ZBAngle::anglePointsWithSmallAngleRadius_bigAngleRadius(double smallRadius, double bigRadius) const
{
    const Bisectors b = bisectors();
    const CGPoint small = pointInPolarCoordinatesWithRadius_radians(smallRadius, b.smaller);
    const CGPoint big = pointInPolarCoordinatesWithRadius_radians(bigRadius, b.larger);
    return {moved(middle_, small.x, small.y), moved(middle_, big.x, big.y)};
}

void ZBAngle::setUpObjectWithSelf_scaled(ZBAngle* target, double scale) const
{
    ZBLabelledLine::setUpObjectWithSelf(target);
    target->setOrigin(scaledDown(originPoint(), scale));
    target->setMiddlePoint(scaledDown(middle_, scale));
    target->setDestination(scaledDown(destinationPoint(), scale));
    target->setTextObject(textObject());
}

void ZBAngle::setUpObjectWithSelf(ZBProtoObject* target) const
{
    setUpObjectWithSelf_scaled(static_cast<ZBAngle*>(target), 1.0);
}

const char* ZBAngle::classNameForKeyedArchiver() const { return "ZBAngle"; }

void ZBAngle::encodeWithCoder(NSCoder* coder) const
{
    ZBLabelledLine::encodeWithCoder(coder);
    coder->encodeObject_forKey(textObject(), ZBAngleTextObjectCodingKey);
    CFRef<ZBPoint*> middle = CFRef<ZBPoint*>::adopt(ZBPoint::valueWithPoint(middle_));
    coder->encodeObject_forKey(middle.get(), ZBAngleMiddlePointCodingKey);
}

void ZBAngle::initWithCoder(NSCoder* decoder)
{
    ZBLabelledLine::initWithCoder(decoder);
    decodeTextObject(decoder, ZBAngleTextObjectCodingKey);
    const auto* middle =
        static_cast<const ZBPoint*>(decoder->decodeObjectOfClass_forKey(kZBPointArchiveClass, ZBAngleMiddlePointCodingKey));
    middle_ = middle ? middle->pointValue() : CGPoint{};
}
