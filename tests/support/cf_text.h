// CF values that tests hand to the program: a string of UTF-8 text, an array of values; owned.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace testsupport {

inline CFRef<CFStringRef> cfText(std::string_view utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

inline CFRef<CFArrayRef> cfArray(std::initializer_list<CFTypeRef> values)
{
    std::vector<const void*> items(values.begin(), values.end());
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, items.data(), static_cast<CFIndex>(items.size()), &kCFTypeArrayCallBacks));
}

}  // namespace testsupport
