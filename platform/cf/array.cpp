// Ordered collections: retained values (type callbacks) or plain pointers (null callbacks).
#include "platform/cf/array.h"

#include "platform/cf/developer_log.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cstdio>

const CFArrayCallBacks kCFTypeArrayCallBacks = {0, true};

namespace {

constexpr CFTypeID kArrayTypeID = 19;

bool validRange(CFArrayRef array, CFRange range)
{
    CFIndex count = CFArrayGetCount(array);
    return range.location >= 0 && range.length >= 0 && range.location <= count && range.length <= count - range.location;
}

bool sameValue(CFArrayRef array, const void* a, const void* b)
{
    if (a == b)
        return true;
    return array->retainsValues() && a && b && CFEqual(a, b);
}

// Strings in descriptions are quoted unless they are plain words, as in old-style property lists.
void appendQuotedIfNeeded(std::u16string& out, const std::u16string& text)
{
    bool plain = !text.empty();
    for (char16_t unit : text) {
        bool word = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                    (unit >= u'0' && unit <= u'9') || unit == u'_' || unit == u'.' || unit == u'$' ||
                    unit == u'/' || unit == u':' || unit == u'-';
        if (!word) {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += text;
        return;
    }
    out += u'"';
    for (char16_t unit : text) {
        if (unit == u'"' || unit == u'\\')
            out += u'\\';
        if (unit == u'\n') {
            out += u"\\n";
            continue;
        }
        out += unit;
    }
    out += u'"';
}

}  // namespace

namespace platform::cf_detail {

// The description of a value inside a collection, indented for nesting.
void appendNestedDescription(std::u16string& out, const void* value, bool retained, int indent);

void appendNestedDescription(std::u16string& out, const void* value, bool retained, int indent)
{
    if (!retained) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", value);
        for (const char* c = text; *c; ++c)
            out += static_cast<char16_t>(*c);
        return;
    }
    auto* object = static_cast<const NSObject*>(value);
    if (auto* string = dynamic_cast<const NSString*>(object)) {
        appendQuotedIfNeeded(out, string->characters());
        return;
    }
    NSString* description = CFCopyDescription(value);
    // Re-indent the lines of nested collections.
    const std::u16string& text = description->characters();
    for (char16_t unit : text) {
        out += unit;
        if (unit == u'\n')
            out.append(static_cast<size_t>(indent) * 4, u' ');
    }
    CFRelease(description);
}

}  // namespace platform::cf_detail

NSArray::NSArray(std::vector<const void*> values, const CFArrayCallBacks* callBacks)
    : values_(std::move(values)), retains_(callBacks && callBacks->retainsValues)
{
    if (retains_)
        for (const void* value : values_)
            if (value)
                CFRetain(value);
}

NSArray::~NSArray()
{
    if (retains_)
        for (const void* value : values_)
            if (value)
                CFRelease(value);
}

CFTypeID NSArray::typeID() const { return kArrayTypeID; }

bool NSArray::isEqual(const NSObject* other) const
{
    if (other == this)
        return true;
    auto* array = dynamic_cast<const NSArray*>(other);
    if (!array || array->values_.size() != values_.size())
        return false;
    for (size_t i = 0; i < values_.size(); ++i) {
        const void* a = values_[i];
        const void* b = array->values_[i];
        if (a == b)
            continue;
        if (!retains_ || !array->retains_ || !CFEqual(a, b))
            return false;
    }
    return true;
}

CFHashCode NSArray::hash() const { return static_cast<CFHashCode>(values_.size()); }

NSString* NSArray::copyDescription() const
{
    std::u16string out = u"(";
    for (size_t i = 0; i < values_.size(); ++i) {
        out += u"\n    ";
        platform::cf_detail::appendNestedDescription(out, values_[i], retains_, 1);
        if (i + 1 < values_.size())
            out += u',';
    }
    out += values_.empty() ? u")" : u"\n)";
    return new NSString(std::move(out));
}

CFTypeID CFArrayGetTypeID() { return kArrayTypeID; }

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex count, const CFArrayCallBacks* callBacks)
{
    if (count < 0 || (!values && count > 0))
        return nullptr;
    return new NSArray(std::vector<const void*>(values, values + count), callBacks);
}

CFArrayRef CFArrayCreateCopy(CFAllocatorRef, CFArrayRef array)
{
    if (!array)
        return nullptr;
    return new NSArray(array->values(), array->retainsValues() ? &kCFTypeArrayCallBacks : nullptr);
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity, const CFArrayCallBacks* callBacks)
{
    auto* array = new NSMutableArray({}, callBacks);
    if (capacity > 0 && capacity < 1 << 20)
        const_cast<std::vector<const void*>&>(array->values()).reserve(static_cast<size_t>(capacity));
    return array;
}

CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex, CFArrayRef array)
{
    if (!array)
        return new NSMutableArray({}, &kCFTypeArrayCallBacks);
    return new NSMutableArray(array->values(), array->retainsValues() ? &kCFTypeArrayCallBacks : nullptr);
}

CFIndex CFArrayGetCount(CFArrayRef array) { return array ? static_cast<CFIndex>(array->values().size()) : 0; }

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index)
{
    if (!array || index < 0 || index >= CFArrayGetCount(array)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/array", "CFArrayGetValueAtIndex: index out of bounds");
        return nullptr;
    }
    return array->values()[static_cast<size_t>(index)];
}

void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values)
{
    if (!values || !validRange(array, range)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/array", "CFArrayGetValues: range out of bounds");
        return;
    }
    std::copy_n(array ? array->values().begin() + range.location : std::vector<const void*>::const_iterator(),
                range.length, values);
}

CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef array, CFRange range, const void* value)
{
    if (!array || !validRange(array, range))
        return kCFNotFound;
    for (CFIndex i = range.location; i < range.location + range.length; ++i)
        if (sameValue(array, array->values()[static_cast<size_t>(i)], value))
            return i;
    return kCFNotFound;
}

Boolean CFArrayContainsValue(CFArrayRef array, CFRange range, const void* value)
{
    return CFArrayGetFirstIndexOfValue(array, range, value) != kCFNotFound;
}

CFIndex CFArrayGetCountOfValue(CFArrayRef array, CFRange range, const void* value)
{
    if (!array || !validRange(array, range))
        return 0;
    CFIndex count = 0;
    for (CFIndex i = range.location; i < range.location + range.length; ++i)
        if (sameValue(array, array->values()[static_cast<size_t>(i)], value))
            ++count;
    return count;
}

namespace {

std::vector<const void*>& storage(CFMutableArrayRef array)
{
    return const_cast<std::vector<const void*>&>(array->values());
}

void take(CFMutableArrayRef array, const void* value)
{
    if (array->retainsValues() && value)
        CFRetain(value);
}

void drop(CFMutableArrayRef array, const void* value)
{
    if (array->retainsValues() && value)
        CFRelease(value);
}

}  // namespace

void CFArrayAppendValue(CFMutableArrayRef array, const void* value)
{
    if (!array)
        return;
    take(array, value);
    storage(array).push_back(value);
}

void CFArrayAppendArray(CFMutableArrayRef array, CFArrayRef other, CFRange range)
{
    if (!array || !other || !validRange(other, range)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/array", "CFArrayAppendArray: range out of bounds");
        return;
    }
    std::vector<const void*> added(other->values().begin() + range.location,
                                   other->values().begin() + range.location + range.length);
    for (const void* value : added)
        CFArrayAppendValue(array, value);
}

void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value)
{
    if (!array || index < 0 || index > CFArrayGetCount(array)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/array",
                               "CFArrayInsertValueAtIndex: index out of bounds");
        return;
    }
    take(array, value);
    storage(array).insert(storage(array).begin() + index, value);
}

void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value)
{
    if (!array || index < 0 || index > CFArrayGetCount(array)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/array", "CFArraySetValueAtIndex: index out of bounds");
        return;
    }
    take(array, value);
    if (index == CFArrayGetCount(array)) {
        storage(array).push_back(value);
        return;
    }
    const void* old = storage(array)[static_cast<size_t>(index)];
    storage(array)[static_cast<size_t>(index)] = value;
    drop(array, old);
}

void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index)
{
    if (!array || index < 0 || index >= CFArrayGetCount(array)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/array",
                               "CFArrayRemoveValueAtIndex: index out of bounds");
        return;
    }
    const void* old = storage(array)[static_cast<size_t>(index)];
    storage(array).erase(storage(array).begin() + index);
    drop(array, old);
}

void CFArrayRemoveAllValues(CFMutableArrayRef array)
{
    if (!array)
        return;
    std::vector<const void*> old;
    old.swap(storage(array));
    for (const void* value : old)
        drop(array, value);
}

void CFArrayExchangeValuesAtIndices(CFMutableArrayRef array, CFIndex a, CFIndex b)
{
    CFIndex count = CFArrayGetCount(array);
    if (!array || a < 0 || b < 0 || a >= count || b >= count) {
        platform::developerLog(platform::LogLevel::Warning, "cf/array",
                               "CFArrayExchangeValuesAtIndices: index out of bounds");
        return;
    }
    std::swap(storage(array)[static_cast<size_t>(a)], storage(array)[static_cast<size_t>(b)]);
}

void CFArraySortValues(CFMutableArrayRef array, CFRange range, CFComparatorFunction comparator, void* context)
{
    if (!array || !comparator || !validRange(array, range)) {
        platform::developerLog(platform::LogLevel::Warning, "cf/array", "CFArraySortValues: range out of bounds");
        return;
    }
    auto begin = storage(array).begin() + range.location;
    std::stable_sort(begin, begin + range.length, [&](const void* a, const void* b) {
        return comparator(a, b, context) == kCFCompareLessThan;
    });
}
