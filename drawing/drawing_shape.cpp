#include "drawing/drawing_shape.h"

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"

#include <vector>

namespace {

CFNumberRef newNumber(double value) { return CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &value); }

std::optional<double> numberOf(CFDictionaryRef dictionary, CFStringRef key)
{
    const CFTypeRef value = CFDictionaryGetValue(dictionary, key);
    double number = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number))
        return std::nullopt;
    return number;
}

// The numbers of an array of exactly N numbers.
template <std::size_t N>
std::optional<std::array<CGFloat, N>> numbersOf(CFDictionaryRef dictionary, CFStringRef key)
{
    const CFTypeRef value = CFDictionaryGetValue(dictionary, key);
    if (!value || CFGetTypeID(value) != CFArrayGetTypeID() || CFArrayGetCount(static_cast<CFArrayRef>(value)) != N)
        return std::nullopt;
    std::array<CGFloat, N> numbers{};
    for (std::size_t i = 0; i < N; ++i) {
        const CFTypeRef item = CFArrayGetValueAtIndex(static_cast<CFArrayRef>(value), static_cast<CFIndex>(i));
        double number = 0;
        if (!item || CFGetTypeID(item) != CFNumberGetTypeID() ||
            !CFNumberGetValue(static_cast<CFNumberRef>(item), kCFNumberDoubleType, &number))
            return std::nullopt;
        numbers[i] = number;
    }
    return numbers;
}

template <std::size_t N>
CFArrayRef newNumbers(const std::array<CGFloat, N>& numbers)
{
    std::vector<CFRef<CFNumberRef>> owned;
    std::vector<const void*> values;
    for (CGFloat number : numbers) {
        owned.push_back(CFRef<CFNumberRef>::adopt(newNumber(number)));
        values.push_back(owned.back().get());
    }
    return CFArrayCreate(kCFAllocatorDefault, values.data(), static_cast<CFIndex>(N), &kCFTypeArrayCallBacks);
}

void setValue(CFMutableDictionaryRef dictionary, CFStringRef key, CFTypeRef value)
{
    CFDictionarySetValue(dictionary, key, value);
    CFRelease(value);
}

void addShapePath(CGContextRef context, SInt32 shape, CGRect frame)
{
    CGContextBeginPath(context);
    if (shape == ZBShapeEllipse)
        CGContextAddEllipseInRect(context, frame);
    else
        CGContextAddRect(context, frame);
}

}  // namespace

std::optional<KQDrawingShape> KQDrawingShape::fromValue(CFTypeRef value)
{
    if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID())
        return std::nullopt;
    const auto* dictionary = static_cast<CFDictionaryRef>(value);
    const std::optional<double> shape = numberOf(dictionary, CFSTR("shape"));
    const auto frame = numbersOf<4>(dictionary, CFSTR("frame"));
    const SInt32 code = shape ? static_cast<SInt32>(*shape) : -1;
    if (!shape || code != *shape || (code != ZBShapeRectangle && code != ZBShapeEllipse) || !frame)
        return std::nullopt;
    KQDrawingShape object;
    object.shape = code;
    object.frame = CGRectMake((*frame)[0], (*frame)[1], (*frame)[2], (*frame)[3]);
    object.fillColor = numbersOf<4>(dictionary, CFSTR("fillColor"));
    object.strokeColor = numbersOf<4>(dictionary, CFSTR("strokeColor"));
    object.strokeWidth = numberOf(dictionary, CFSTR("strokeWidth")).value_or(1);
    const std::optional<double> start = numberOf(dictionary, CFSTR("startTime"));
    const std::optional<double> duration = numberOf(dictionary, CFSTR("duration"));
    if (start && duration)
        object.span = Span{*start, *duration};
    return object;
}

CFDictionaryRef KQDrawingShape::copyValue() const
{
    CFMutableDictionaryRef dictionary = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                                  &kCFTypeDictionaryValueCallBacks);
    setValue(dictionary, CFSTR("shape"), newNumber(shape));
    setValue(dictionary, CFSTR("frame"),
             newNumbers(std::array<CGFloat, 4>{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height}));
    if (fillColor)
        setValue(dictionary, CFSTR("fillColor"), newNumbers(*fillColor));
    if (strokeColor)
        setValue(dictionary, CFSTR("strokeColor"), newNumbers(*strokeColor));
    setValue(dictionary, CFSTR("strokeWidth"), newNumber(strokeWidth));
    if (span) {
        setValue(dictionary, CFSTR("startTime"), newNumber(span->startTime));
        setValue(dictionary, CFSTR("duration"), newNumber(span->duration));
    }
    return dictionary;
}

bool KQDrawingShape::isShownAt(double seconds) const
{
    return !span || (span->startTime <= seconds && seconds <= span->startTime + span->duration);
}

void KQDrawingShape::draw(CGContextRef context) const
{
    CGContextSaveGState(context);
    if (fillColor) {
        CGContextSetRGBFillColor(context, (*fillColor)[0], (*fillColor)[1], (*fillColor)[2], (*fillColor)[3]);
        addShapePath(context, shape, frame);
        CGContextFillPath(context);
    }
    if (strokeColor && strokeWidth > 0) {
        CGContextSetRGBStrokeColor(context, (*strokeColor)[0], (*strokeColor)[1], (*strokeColor)[2], (*strokeColor)[3]);
        CGContextSetLineWidth(context, strokeWidth);
        addShapePath(context, shape, frame);
        CGContextStrokePath(context);
    }
    CGContextRestoreGState(context);
}
