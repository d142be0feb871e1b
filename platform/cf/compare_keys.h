// Texts made ready for many comparisons under one set of options, as a sort makes them: each is
// folded once, so that CFStringCompareKeys(CFStringCompareKeyOf(a, options),
// CFStringCompareKeyOf(b, options)) orders a and b as CFStringCompare(a, b, options) does.
#pragma once

#include "platform/cf/string.h"

#include <string>
#include <string_view>

struct CFStringCompareKey {
    std::u16string folded;   // the characters as the options compare them
    std::u16string text;     // the characters themselves, kept for kCFCompareLocalized only
    CFOptionFlags options = 0;
};

CFStringCompareKey CFStringCompareKeyOf(CFStringRef text, CFOptionFlags options);
// The key of a text's characters, as of a string holding them.
CFStringCompareKey CFStringCompareKeyOf(std::u16string_view characters, CFOptionFlags options);
// Both keys made under the same options.
CFComparisonResult CFStringCompareKeys(const CFStringCompareKey& a, const CFStringCompareKey& b);
