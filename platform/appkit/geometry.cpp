// Rectangle arithmetic and the dictionary forms of points and rectangles.
#include "platform/appkit/geometry_dictionary.h"

#include "platform/cf/number.h"

#include <cmath>
#include <initializer_list>
#include <algorithm>
#include <utility>
#include <charconv>
#include <string>

CGRect CGRectStandardize(CGRect rect)
{
    if (rect.size.width < 0) {
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
    }
    if (rect.size.height < 0) {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
    }
    return rect;
}

bool CGRectIsEmpty(CGRect rect)
{
    rect = CGRectStandardize(rect);
    return rect.size.width <= 0 || rect.size.height <= 0;
}

CGRect CGRectUnion(CGRect a, CGRect b)
{
    if (CGRectIsEmpty(a))
        return CGRectStandardize(b);
    if (CGRectIsEmpty(b))
        return CGRectStandardize(a);
    return CGRectSpanning(a, b);
}

CGRect CGRectSpanning(CGRect a, CGRect b)
{
    a = CGRectStandardize(a);
    b = CGRectStandardize(b);
    const CGFloat minX = std::min(a.origin.x, b.origin.x);
    const CGFloat minY = std::min(a.origin.y, b.origin.y);
    const CGFloat maxX = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const CGFloat maxY = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

CGRect CGRectIntersection(CGRect a, CGRect b)
{
    a = CGRectStandardize(a);
    b = CGRectStandardize(b);
    const CGFloat minX = std::max(a.origin.x, b.origin.x);
    const CGFloat minY = std::max(a.origin.y, b.origin.y);
    const CGFloat maxX = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const CGFloat maxY = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return maxX > minX && maxY > minY ? CGRectMake(minX, minY, maxX - minX, maxY - minY) : CGRectZero;
}

bool CGRectIntersectsRect(CGRect a, CGRect b)
{
    if (CGRectIsEmpty(a) || CGRectIsEmpty(b))
        return false;
    a = CGRectStandardize(a);
    b = CGRectStandardize(b);
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

CGRect CGRectOffset(CGRect rect, CGFloat dx, CGFloat dy)
{
    return CGRectMake(rect.origin.x + dx, rect.origin.y + dy, rect.size.width, rect.size.height);
}

CGRect CGRectInset(CGRect rect, CGFloat dx, CGFloat dy)
{
    rect = CGRectStandardize(rect);
    return CGRectMake(rect.origin.x + dx, rect.origin.y + dy, rect.size.width - 2 * dx, rect.size.height - 2 * dy);
}

CGRect CGRectIntegral(CGRect rect)
{
    rect = CGRectStandardize(rect);
    const CGFloat minX = std::floor(rect.origin.x);
    const CGFloat minY = std::floor(rect.origin.y);
    const CGFloat maxX = std::ceil(rect.origin.x + rect.size.width);
    const CGFloat maxY = std::ceil(rect.origin.y + rect.size.height);
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

namespace {

CFRef<CFNumberRef> realNumber(CGFloat value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &value));
}

CFDictionaryRef newDictionary(std::initializer_list<std::pair<CFStringRef, CGFloat>> entries)
{
    CFMutableDictionaryRef dictionary =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    for (const auto& [key, value] : entries)
        CFDictionarySetValue(dictionary, key, realNumber(value));
    return dictionary;
}

// The number under the key as a real; false when it is missing or not a number.
bool realFor(CFDictionaryRef dictionary, CFStringRef key, CGFloat* value)
{
    auto* number = dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(CFDictionaryGetValue(dictionary, key)));
    if (!number)
        return false;
    *value = number->doubleValue();
    return true;
}

bool isDictionary(CFDictionaryRef dictionary)
{
    return dictionary && CFGetTypeID(dictionary) == CFDictionaryGetTypeID();
}

}  // namespace

CFDictionaryRef CGPointCreateDictionaryRepresentation(CGPoint point)
{
    return newDictionary({{CFSTR("X"), point.x}, {CFSTR("Y"), point.y}});
}

CFDictionaryRef CGRectCreateDictionaryRepresentation(CGRect rect)
{
    return newDictionary({{CFSTR("X"), rect.origin.x},
                          {CFSTR("Y"), rect.origin.y},
                          {CFSTR("Width"), rect.size.width},
                          {CFSTR("Height"), rect.size.height}});
}

bool CGPointMakeWithDictionaryRepresentation(CFDictionaryRef dictionary, CGPoint* point)
{
    CGPoint read;
    if (!isDictionary(dictionary) || !point || !realFor(dictionary, CFSTR("X"), &read.x) ||
        !realFor(dictionary, CFSTR("Y"), &read.y))
        return false;
    *point = read;
    return true;
}

bool CGRectMakeWithDictionaryRepresentation(CFDictionaryRef dictionary, CGRect* rect)
{
    CGRect read;
    if (!isDictionary(dictionary) || !rect || !realFor(dictionary, CFSTR("X"), &read.origin.x) ||
        !realFor(dictionary, CFSTR("Y"), &read.origin.y) || !realFor(dictionary, CFSTR("Width"), &read.size.width) ||
        !realFor(dictionary, CFSTR("Height"), &read.size.height))
        return false;
    *rect = read;
    return true;
}

namespace {

std::string pairText(double a, double b)
{
    char first[32] = {};
    char second[32] = {};
    std::to_chars(first, first + sizeof first - 1, a);
    std::to_chars(second, second + sizeof second - 1, b);
    return std::string("{") + first + ", " + second + "}";
}

// Reads the text forms "{a, b}" and "{{a, b}, {c, d}}": spaces are allowed around the numbers,
// which must be finite, and nothing may follow.
class GeometryTextReader {
public:
    explicit GeometryTextReader(CFStringRef text)
    {
        constexpr std::size_t kMaxLength = 128;
        if (text && CFStringGetLength(text) <= CFIndex(kMaxLength))
            utf8_ = CFStringToUTF8(text);
        else
            failed_ = true;
        cursor_ = utf8_.c_str();
    }
    bool pair(double& a, double& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool expect(char c)
    {
        skipSpaces();
        return !failed_ && *cursor_ == c ? (++cursor_, true) : false;
    }
    bool atEnd()
    {
        skipSpaces();
        return !failed_ && !*cursor_;
    }

private:
    void skipSpaces()
    {
        while (*cursor_ == ' ')
            ++cursor_;
    }
    bool number(double& value)
    {
        skipSpaces();
        const char* end = cursor_ + std::char_traits<char>::length(cursor_);
        const auto [next, error] = std::from_chars(cursor_, end, value);
        cursor_ = next;
        return error == std::errc() && std::isfinite(value);
    }

    std::string utf8_;
    const char* cursor_ = nullptr;
    bool failed_ = false;
};

}  // namespace

CFStringRef NSStringCreateFromPoint(CGPoint point)
{
    return CFStringCreateWithUTF8(pairText(point.x, point.y));
}

CGPoint NSPointFromString(CFStringRef text)
{
    GeometryTextReader reader(text);
    CGPoint point;
    return reader.pair(point.x, point.y) && reader.atEnd() ? point : CGPoint{};
}

CFStringRef NSStringCreateFromRect(CGRect rect)
{
    return CFStringCreateWithUTF8("{" + pairText(rect.origin.x, rect.origin.y) + ", " +
                                  pairText(rect.size.width, rect.size.height) + "}");
}

CGRect NSRectFromString(CFStringRef text)
{
    GeometryTextReader reader(text);
    CGRect rect;
    const bool read = reader.expect('{') && reader.pair(rect.origin.x, rect.origin.y) && reader.expect(',') &&
                      reader.pair(rect.size.width, rect.size.height) && reader.expect('}') && reader.atEnd();
    return read ? rect : CGRect{};
}
