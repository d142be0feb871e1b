// Archives written by hand for the drawing tests: an object of any class name with the keyed
// values given, and the helpers that read them back and compare archives.
#pragma once

#include "platform/cf/keyed_archive.h"
#include "platform/cf/plist.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sketchworktest {

class HandWrittenObject : public NSObject, public NSCoding {
public:
    using Value = std::variant<SInt64, double, bool>;
    HandWrittenObject(std::string className, std::vector<std::pair<CFStringRef, Value>> values)
        : className_(std::move(className)), values_(std::move(values))
    {
    }
    const char* classNameForKeyedArchiver() const override { return className_.c_str(); }
    void encodeWithCoder(NSCoder* coder) const override
    {
        for (const auto& [key, value] : values_) {
            if (const auto* integer = std::get_if<SInt64>(&value))
                coder->encodeInt64_forKey(*integer, key);
            else if (const auto* real = std::get_if<double>(&value))
                coder->encodeDouble_forKey(*real, key);
            else
                coder->encodeBool_forKey(std::get<bool>(value), key);
        }
    }
    CFTypeID typeID() const override { return 0x54455354; }

private:
    std::string className_;
    std::vector<std::pair<CFStringRef, Value>> values_;
};

inline CFRef<CFDataRef> archive(const NSObject* root)
{
    return CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(root, nullptr));
}

inline CFRef<CFDataRef> handWritten(std::string className, std::vector<std::pair<CFStringRef, HandWrittenObject::Value>> values)
{
    CFRef<HandWrittenObject*> object = CFRef<HandWrittenObject*>::adopt(new HandWrittenObject(std::move(className), std::move(values)));
    return archive(object.get());
}

// The archive's property list with the key removed from every archived object.
inline CFRef<CFPropertyListRef> withoutKey(CFDataRef data, CFStringRef key)
{
    CFRef<CFPropertyListRef> plist = CFRef<CFPropertyListRef>::adopt(
        CFPropertyListCreateWithData(nullptr, data, kCFPropertyListMutableContainers, nullptr, nullptr));
    auto* objects = static_cast<CFArrayRef>(
        CFDictionaryGetValue(static_cast<CFDictionaryRef>(plist.get()), CFSTR("$objects")));
    for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i) {
        void* entry = const_cast<void*>(CFArrayGetValueAtIndex(objects, i));
        if (CFGetTypeID(entry) == CFDictionaryGetTypeID())
            CFDictionaryRemoveValue(static_cast<CFMutableDictionaryRef>(entry), key);
    }
    return plist;
}

}  // namespace sketchworktest
