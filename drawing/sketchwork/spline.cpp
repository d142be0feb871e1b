#include "drawing/sketchwork/spline.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/line_geometry.h"
#include "drawing/sketchwork/localization.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

const CFStringRef ZBSplineSmoothnessChangedNotification = CFSTR("ZBSplineSmoothnessChangedNotification");
const CFStringRef ZBSplineAddedPointNotification = CFSTR("ZBSplineAddedPointNotification");
const CFStringRef ZBSplineScaleFactorXCodingKey = CFSTR("ZBSplineScaleFactorXCodingKey");
const CFStringRef ZBSplineScaleFactorYCodingKey = CFSTR("ZBSplineScaleFactorYCodingKey");
const CFStringRef ZBSplinePointsCodingKey = CFSTR("ZBSplinePointsCodingKey");
const CFStringRef ZBSplineSmoothnessCodingKey = CFSTR("ZBSplineSmoothnessCodingKey");

const double ZBSplineUndefinedScaleFactor = 1.0;
const NSInteger ZBSplineMinPointsCount = 2;
const double ZBSplineSmoothLineMinimalDistance = 10.0;
const bool ZBSplineSmoothnessDefaultValue = true;

const NSKeyedArchiveClass kZBSplineArchiveClass{"ZBSpline", sketchwork::decodeNew<ZBSpline>};
const NSKeyedArchiveClass kZBFreehandToolModelObjectArchiveClass{"ZBFreehandToolModelObject",
                                                                 sketchwork::decodeNew<ZBFreehandToolModelObject>};

namespace {

bool isFinitePoint(CGPoint point) { return std::isfinite(point.x) && std::isfinite(point.y); }

bool isUsableScale(double scale) { return std::isfinite(scale) && scale > 0; }

// A scale factor as archived (a double); 0, with a warning line, when it is not finite.
double decodeScaleFactor(NSCoder* decoder, CFStringRef key)
{
    const double value = decoder->decodeDoubleForKey(key);
    if (std::isfinite(value))
        return value;
    platform::developerLog(platform::LogLevel::Warning, "sketchwork", "Warning: ZBSpline: scale factor %s is not finite",
                           CFStringToUTF8(key).c_str());
    return 0;
}

// The new coordinate of a point on one axis after rescaling about the frame's corner.
double rescaledCoordinate(double coordinate, double corner, double newFactor, double oldFactor, double delta)
{
    if (oldFactor == 0)
        return corner + std::fabs(delta * newFactor);
    return corner + (coordinate - corner) * newFactor / oldFactor;
}

}  // namespace

ZBProtoObject* ZBSpline::newObject() const { return new ZBSpline(); }

void ZBSpline::setUpWithPointsValues(const std::vector<CGPoint>& values, ZBLineEnding* originEnding,
                                     ZBLineEnding* destinationEnding, ZBStroke* stroke, bool smooth, double scale)
{
    setAllPoints_scaled(values, scale);
    setOriginLineEnding(originEnding);
    setDestinationLineEnding(destinationEnding);
    setStroke(stroke);
    setSmooth(smooth);
}

void ZBSpline::setUpWithPointsValues_endingIds(const std::vector<CGPoint>& values, CFStringRef originId,
                                               CFStringRef destinationId, ZBStroke* stroke, bool smooth, double scale)
{
    CFRef<ZBLineEnding*> origin = CFRef<ZBLineEnding*>::adopt(ZBLineEnding::lineEndingWithId(originId));
    CFRef<ZBLineEnding*> destination = CFRef<ZBLineEnding*>::adopt(ZBLineEnding::lineEndingWithId(destinationId));
    setUpWithPointsValues(values, origin.get(), destination.get(), stroke, smooth, scale);
}

CGPoint ZBSpline::deScaledPointWithPointValue_scaled(CGPoint value, double scale)
{
    return {value.x / scale, value.y / scale};
}

CGPoint ZBSpline::deScaledPointValueWithPointValue_scaled_relativeToPoint(CGPoint value, double scale, CGPoint point)
{
    const CGPoint p = deScaledPointWithPointValue_scaled(value, scale);
    return {p.x - point.x, p.y - point.y};
}

std::vector<CGPoint> ZBSpline::deScaledPointValuesWithPointValues_scaled(const std::vector<CGPoint>& values, double scale)
{
    std::vector<CGPoint> points;
    points.reserve(values.size());
    for (CGPoint value : values)
        points.push_back(deScaledPointWithPointValue_scaled(value, scale));
    return points;
}

CGRect ZBSpline::frameWithPointsValues(const std::vector<CGPoint>& values)
{
    if (values.empty())
        return CGRectNull;
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    for (CGPoint p : values) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

std::vector<CGPoint> ZBSpline::relativePointsValuesFromPointsValues(const std::vector<CGPoint>& values)
{
    std::vector<CGPoint> relative;
    relative.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        relative.push_back(i == 0 ? values[0] : CGPoint{values[i].x - values[0].x, values[i].y - values[0].y});
    return relative;
}

CGSize ZBSpline::boundsSizeWithRelativePoints_deltaOrigin_deltaDestination(const std::vector<CGPoint>& relative,
                                                                           CGPoint* deltaOrigin, CGPoint* deltaDestination)
{
    RelativeBox box;
    for (CGPoint offset : relative)
        box.include(offset);
    return boundsSizeOfBox(box, relative, deltaOrigin, deltaDestination);
}

void ZBSpline::RelativeBox::include(CGPoint offset)
{
    least = {std::min(least.x, offset.x), std::min(least.y, offset.y)};
    greatest = {std::max(greatest.x, offset.x), std::max(greatest.y, offset.y)};
}

CGSize ZBSpline::boundsSizeOfBox(const RelativeBox& box, const std::vector<CGPoint>& relative, CGPoint* deltaOrigin,
                                 CGPoint* deltaDestination)
{
    if (deltaOrigin)
        *deltaOrigin = relative.empty() ? CGPoint{} : CGPoint{-box.least.x, -box.least.y};
    if (deltaDestination)
        *deltaDestination = relative.empty() ? CGPoint{}
                                             : CGPoint{relative.back().x - box.least.x, relative.back().y - box.least.y};
    return {box.greatest.x - box.least.x, box.greatest.y - box.least.y};
}

CFStringRef ZBSpline::objectTitle() const
{
    static const CFRef<CFStringRef> title = sketchwork::localizedString(CFSTR("Spline"));
    return title.get();
}

void ZBSpline::addPoints_scaled(const std::vector<CGPoint>& values, double scale)
{
    std::vector<CGPoint> points;
    if (isUsableScale(scale))
        for (CGPoint value : values)
            if (isFinitePoint(value))
                points.push_back(deScaledPointWithPointValue_scaled(value, scale));
    if (points.empty())
        return;
    const bool firstIsOrigin = CGRectIsNull(frameCache_);
    const CGPoint origin = firstIsOrigin ? points.front() : originPoint();
    setOrigin_destination(origin, points.back());
    for (std::size_t i = firstIsOrigin ? 1 : 0; i < points.size(); ++i)
        appendRelativePoint({points[i].x - origin.x, points[i].y - origin.y});
    updateFrameWithSelfPoints();
}

void ZBSpline::setAllPoints_scaled(const std::vector<CGPoint>& values, double scale)
{
    replaceRelativePoints({});
    addPoints_scaled(values, scale);
}

void ZBSpline::addContinuousPoints_scaled(const std::vector<CGPoint>& values, double scale)
{
    addPoints_scaled(values, scale);
    setFrameResizing(frame());
    post(ZBSplineAddedPointNotification);
}

void ZBSpline::addPoint(CGPoint offset)
{
    appendRelativePoint(offset);
    updateFrameWithSelfPoints();
    setFrameResizing(frame());
}

void ZBSpline::setPoints(const std::vector<CGPoint>& values)
{
    replaceRelativePoints(relativePointsValuesFromPointsValues(values));
    updateFrameWithSelfPoints();
}

void ZBSpline::setNormalizedPoints_scaleFactorX_scaleFactorY(const std::vector<CGPoint>& relative, double factorX,
                                                             double factorY)
{
    replaceRelativePoints(relative);
    scaleX_ = factorX;
    scaleY_ = factorY;
    updateFrameWithSelfPoints();
}

std::vector<CGPoint> ZBSpline::normalizedPointsScaleFactorX_scaleFactorY(double factorX, double factorY) const
{
    const CGPoint origin = originPoint();
    std::vector<CGPoint> points{origin};
    points.reserve(relative_.size() + 1);
    for (CGPoint r : relative_)
        points.push_back({origin.x + r.x * factorX, origin.y + r.y * factorY});
    return points;
}

void ZBSpline::replaceRelativePoints(std::vector<CGPoint> relative)
{
    relative_ = std::move(relative);
    relativeBox_ = {};
    for (CGPoint offset : relative_)
        relativeBox_.include(offset);
}

void ZBSpline::appendRelativePoint(CGPoint offset)
{
    relative_.push_back(offset);
    relativeBox_.include(offset);
}

// The box of the absolute points from the box of the relative ones: scaling and moving keep the
// order of the coordinates (reversing it for a negative factor), so the extremes stay extremes.
CGRect ZBSpline::frame() const
{
    if (!CGRectIsNull(frameCache_))
        return frameCache_;
    const CGPoint origin = originPoint();
    const double x1 = origin.x + relativeBox_.least.x * scaleX_;
    const double x2 = origin.x + relativeBox_.greatest.x * scaleX_;
    const double y1 = origin.y + relativeBox_.least.y * scaleY_;
    const double y2 = origin.y + relativeBox_.greatest.y * scaleY_;
    frameCache_ = frameWithPointsValues({{std::min(x1, x2), std::min(y1, y2)}, {std::max(x1, x2), std::max(y1, y2)}});
    return frameCache_;
}

void ZBSpline::updateFrameWithSelfPoints()
{
    frameCache_ = CGRectNull;
    ZBStrokedLine::setFrame(frame());
}

void ZBSpline::setFrame(CGRect frame)
{
    setPosition(frame.origin);
    setBounds(frame);
    validateBounds();
}

void ZBSpline::setPosition(CGPoint position)
{
    ZBStrokedLine::setPosition(position);
    updateFrameWithSelfPoints();
}

void ZBSpline::setBounds(CGRect bounds)
{
    const double width = bounds.size.width > 0 ? bounds.size.width : 0;
    const double height = bounds.size.height > 0 ? bounds.size.height : 0;
    CGPoint deltaOrigin{}, deltaDestination{};
    const CGSize unscaled = boundsSizeOfBox(relativeBox_, relative_, &deltaOrigin, &deltaDestination);
    const CGPoint corner = frame().origin;
    const double oldX = scaleX_;
    const double oldY = scaleY_;
    scaleX_ = unscaled.width > 0 ? width / unscaled.width : 1.0;
    scaleY_ = unscaled.height > 0 ? height / unscaled.height : 1.0;
    const CGPoint origin = originPoint();
    const CGPoint destination = destinationPoint();
    setOrigin_destination({rescaledCoordinate(origin.x, corner.x, scaleX_, oldX, deltaOrigin.x),
                           rescaledCoordinate(origin.y, corner.y, scaleY_, oldY, deltaOrigin.y)},
                          {rescaledCoordinate(destination.x, corner.x, scaleX_, oldX, deltaDestination.x),
                           rescaledCoordinate(destination.y, corner.y, scaleY_, oldY, deltaDestination.y)});
    updateFrameWithSelfPoints();
}

CGRect ZBSpline::validFrameWithFrame(CGRect proposed) const
{
    if (CGRectIsNull(frameCache_))
        return proposed;
    CGRect valid = proposed;
    valid.origin.x = std::min(valid.origin.x, frameCache_.origin.x + frameCache_.size.width);
    valid.origin.y = std::min(valid.origin.y, frameCache_.origin.y + frameCache_.size.height);
    return valid;
}

void ZBSpline::setUserPosition_previousPosition(CGPoint position, CGPoint previous)
{
    ZBStrokedLine::setUserPosition_previousPosition(position, previous);
    updateFrameWithSelfPoints();
}

void ZBSpline::setUserSmooth(bool smooth)
{
    registerUndo([old = smooth_](ZBFramedObject* self) { static_cast<ZBSpline*>(self)->setUserSmooth(old); });
    smooth_ = smooth;
    post(ZBSplineSmoothnessChangedNotification);
}

void ZBSpline::setUpObjectWithSelf(ZBProtoObject* target) const
{
    auto* spline = static_cast<ZBSpline*>(target);
    spline->setNormalizedPoints_scaleFactorX_scaleFactorY(relative_, scaleX_, scaleY_);
    ZBStrokedLine::setUpObjectWithSelf(target);
    spline->updateFrameWithSelfPoints();
}

const char* ZBSpline::classNameForKeyedArchiver() const { return "ZBSpline"; }

void ZBSpline::encodeWithCoder(NSCoder* coder) const
{
    ZBStrokedLine::encodeWithCoder(coder);
    coder->encodeDouble_forKey(scaleX_, ZBSplineScaleFactorXCodingKey);
    coder->encodeDouble_forKey(scaleY_, ZBSplineScaleFactorYCodingKey);
    CFRef<CFArrayRef> points = CFRef<CFArrayRef>::adopt(ZBPoint::ZBpointsFromNSValuePoints(relative_));
    coder->encodeObject_forKey(points.get(), ZBSplinePointsCodingKey);
    coder->encodeBool_forKey(smooth_, ZBSplineSmoothnessCodingKey);
}

void ZBSpline::initWithCoder(NSCoder* decoder)
{
    ZBStrokedLine::initWithCoder(decoder);
    scaleX_ = decodeScaleFactor(decoder, ZBSplineScaleFactorXCodingKey);
    scaleY_ = decodeScaleFactor(decoder, ZBSplineScaleFactorYCodingKey);
    replaceRelativePoints(ZBPoint::NSValuePointsFromZBPoints(static_cast<CFArrayRef>(
        decoder->decodeObjectOfClasses_forKey({&kNSArrayArchiveClass, &kZBPointArchiveClass}, ZBSplinePointsCodingKey))));
    smooth_ = !decoder->containsValueForKey(ZBSplineSmoothnessCodingKey) || decoder->decodeBoolForKey(ZBSplineSmoothnessCodingKey);
    updateFrameWithSelfPoints();
}

bool ZBSpline::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 1> declared{ZBSplineInterfaceRef()};
    return sketchwork::declares(declared, interface) || ZBStrokedLine::conformsToInterface(interface);
}

ZBProtoObject* ZBFreehandToolModelObject::newObject() const { return new ZBFreehandToolModelObject(); }

CFStringRef ZBFreehandToolModelObject::objectTitle() const
{
    static const CFRef<CFStringRef> title = sketchwork::localizedString(CFSTR("Freehand Tool"));
    return title.get();
}

ZBQueryableObject* ZBFreehandToolModelObject::queryInterface(ZBInterfaceRef interface)
{
    if (interface == ZBFramedObjectInterfaceRef())
        return nullptr;
    return ZBSpline::queryInterface(interface);
}

const char* ZBFreehandToolModelObject::classNameForKeyedArchiver() const { return "ZBFreehandToolModelObject"; }
