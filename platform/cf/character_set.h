// The platform's predefined character sets, tested one UTF-16 unit at a time (a lone surrogate
// belongs to none of them):
// - whitespace: the space separators (general category Zs) and tab;
// - newline: U+000A to U+000D, U+0085, U+2028 and U+2029;
// - letter: letters and marks (categories L and M);
// - alphanumeric: letters, marks and numbers of every script (categories L, M and N);
// - decimal digit: decimal digits of every script (category Nd).
// Any thread.
#pragma once

#include "platform/cf/base.h"

enum CFCharacterSetPredefinedSet : CFIndex {
    kCFCharacterSetWhitespace = 2,
    kCFCharacterSetDecimalDigit = 4,
    kCFCharacterSetLetter = 5,
    kCFCharacterSetAlphaNumeric = 10,
    kCFCharacterSetNewline = 15,
};

struct __CFCharacterSet;
using CFCharacterSetRef = const __CFCharacterSet*;

// The predefined set; never released.
CFCharacterSetRef CFCharacterSetGetPredefined(CFCharacterSetPredefinedSet set);
Boolean CFCharacterSetIsCharacterMember(CFCharacterSetRef set, UniChar character);
