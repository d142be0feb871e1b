// Crafting code window files for tests: an object archived under any class name with any keyed
// values, wrapped in the file container.
#pragma once

#include "codewindow/code_window_file.h"
#include "platform/cf/cf.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace codewindow_test {

class RawObject : public NSObject, public NSCoding {
public:
    using Entry = std::pair<const char*, CFRef<CFTypeRef>>;
    // A new object (the caller releases it): integers, reals and booleans are written as such,
    // other values as objects.
    static RawObject* make(const char* className, std::initializer_list<Entry> entries)
    {
        auto* object = new RawObject;
        object->className_ = className;
        object->entries_.assign(entries.begin(), entries.end());
        return object;
    }
    CFTypeID typeID() const override { return 0x52415721; }
    const char* classNameForKeyedArchiver() const override { return className_.c_str(); }
    void encodeWithCoder(NSCoder* coder) const override
    {
        for (const auto& [name, value] : entries_) {
            CFRef<CFStringRef> key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
            auto* number = dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(value.get()));
            if (number && number->kind() == NSNumber::Kind::integer)
                coder->encodeInt64_forKey(number->longLongValue(), key);
            else if (number && number->kind() == NSNumber::Kind::real)
                coder->encodeDouble_forKey(number->doubleValue(), key);
            else if (number)
                coder->encodeBool_forKey(number->boolValue(), key);
            else
                coder->encodeObject_forKey(static_cast<const NSObject*>(value.get()), key);
        }
    }

private:
    std::string className_;
    std::vector<Entry> entries_;
};

inline CFRef<CFTypeRef> integer(SInt64 value)
{
    return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value));
}

inline CFRef<CFTypeRef> real(double value)
{
    return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &value));
}

inline CFRef<CFTypeRef> boolean(bool value)
{
    return CFRef<CFTypeRef>::retain(value ? kCFBooleanTrue : kCFBooleanFalse);
}

inline CFRef<CFTypeRef> object(NSObject* adopted)
{
    return CFRef<CFTypeRef>::adopt(adopted);
}

inline CFRef<CFTypeRef> arrayOf(std::initializer_list<CFTypeRef> values)
{
    std::vector<const void*> items(values.begin(), values.end());
    return CFRef<CFTypeRef>::adopt(CFArrayCreate(nullptr, items.data(), CFIndex(items.size()), &kCFTypeArrayCallBacks));
}

inline CFRef<CFTypeRef> dictionaryOf(std::initializer_list<std::pair<const char*, CFRef<CFTypeRef>>> entries)
{
    CFMutableDictionaryRef dictionary =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    for (const auto& [name, value] : entries)
        CFDictionarySetValue(dictionary, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name)).get(), value.get());
    return CFRef<CFTypeRef>::adopt(dictionary);
}

// The archive of the root, in a code window file.
inline CFRef<CFDataRef> fileOf(const NSObject* root)
{
    CFRef<CFDataRef> archive = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(root, nullptr));
    return CFRef<CFDataRef>::adopt(archive ? CWCodeWindowFileCreateData(archive) : nullptr);
}

}  // namespace codewindow_test
