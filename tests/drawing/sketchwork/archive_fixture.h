// Archives written by hand for the drawing tests: an object of any class name with the keyed
// values given, and the helpers that read them back and compare archives.
#pragma once

#include "drawing/sketchwork/timeline_instance.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/number.h"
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

// An archive as a mutable property list, edited and written back.
struct EditedArchive {
    CFRef<CFPropertyListRef> plist;
    explicit EditedArchive(CFDataRef data)
        : plist(CFRef<CFPropertyListRef>::adopt(
              CFPropertyListCreateWithData(nullptr, data, kCFPropertyListMutableContainers, nullptr, nullptr)))
    {
    }
    CFArrayRef objects() const
    {
        return static_cast<CFArrayRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(plist.get()), CFSTR("$objects")));
    }
    CFMutableDictionaryRef entry(CFIndex uid) const
    {
        return static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFArrayGetValueAtIndex(objects(), uid)));
    }
    static CFIndex uidOf(CFTypeRef reference)
    {
        SInt64 uid = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(reference), CFSTR("CF$UID"))),
                         kCFNumberSInt64Type, &uid);
        return static_cast<CFIndex>(uid);
    }
    // The uids of the archived objects of the class, in archive order.
    std::vector<CFIndex> uidsOfClass(const char* name) const
    {
        std::vector<CFIndex> uids;
        for (CFIndex i = 0; i < CFArrayGetCount(objects()); ++i) {
            CFTypeRef value = CFArrayGetValueAtIndex(objects(), i);
            if (CFGetTypeID(value) != CFDictionaryGetTypeID() || !CFDictionaryGetValue(entry(i), CFSTR("$class")))
                continue;
            CFDictionaryRef classEntry = entry(uidOf(CFDictionaryGetValue(entry(i), CFSTR("$class"))));
            if (CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(classEntry, CFSTR("$classname")))) == name)
                uids.push_back(i);
        }
        return uids;
    }
    void setNumber(CFIndex uid, CFStringRef key, double value) const
    {
        CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &value));
        CFDictionarySetValue(entry(uid), key, number.get());
    }
    static CFRef<CFDictionaryRef> reference(SInt64 target)
    {
        CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &target));
        const void* keys[] = {CFSTR("CF$UID")};
        const void* values[] = {number.get()};
        return CFRef<CFDictionaryRef>::adopt(
            CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    }
    void setReference(CFIndex uid, CFStringRef key, SInt64 target) const
    {
        CFDictionarySetValue(entry(uid), key, reference(target).get());
    }
    // The uid of the archived instance that starts at the time.
    CFIndex instanceStartingAt(double start) const
    {
        for (CFIndex uid : uidsOfClass("ZBTimelineInstance")) {
            double value = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(entry(uid), ZBTimelineInstanceStartTimeKey)),
                             kCFNumberFloat64Type, &value);
            if (value == start)
                return uid;
        }
        return -1;
    }
    // The list object that the key of the entry refers to.
    CFMutableArrayRef listMembers(CFIndex uid, CFStringRef key) const
    {
        CFMutableDictionaryRef list = entry(uidOf(CFDictionaryGetValue(entry(uid), key)));
        return static_cast<CFMutableArrayRef>(const_cast<void*>(CFDictionaryGetValue(list, CFSTR("NS.objects"))));
    }
    CFRef<CFDataRef> data() const
    {
        return CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, plist.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
    }
};

}  // namespace sketchworktest
