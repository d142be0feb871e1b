// The typed values of a timeline dictionary, as its readers take them: a value of another type
// counts as missing, and so does any value of a null dictionary.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

namespace timeline {

CFStringRef stringValue(CFDictionaryRef dictionary, CFStringRef key);
CFArrayRef arrayValue(CFDictionaryRef dictionary, CFStringRef key);
CFDictionaryRef dictionaryValue(CFDictionaryRef dictionary, CFStringRef key);
// The array's element when it is a dictionary.
CFDictionaryRef dictionaryAt(CFArrayRef array, CFIndex n);
double realValue(CFDictionaryRef dictionary, CFStringRef key, double missing = 0);
// Integers are kept to the SInt32 range; reals are truncated.
SInt64 integerValue(CFDictionaryRef dictionary, CFStringRef key, SInt64 missing = 0);
// A boolean, or an integer other than 0.
bool flagValue(CFDictionaryRef dictionary, CFStringRef key);
// A stored rectangle's sides ("top", "left", "bottom", "right"), each held within 16 bits.
Rect storedRect(CFDictionaryRef stored);

}  // namespace timeline
