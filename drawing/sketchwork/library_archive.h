// The classes a drawing archive may hold: reading never makes any other class.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/cf/keyed_archive.h"

#include <optional>

namespace sketchwork {

// The value of the key when it is a list whose members are all of the library's classes; null
// when the key is absent. Any other value fails the whole decoding.
SKETCHWORK_EXPORT CFArrayRef decodeObjectList(NSCoder* decoder, CFStringRef key);

// The decode function of an allow-list entry: a default object of the class that reads itself.
template <typename Class>
NSObject* decodeNew(NSCoder* decoder)
{
    auto* object = new Class();
    object->initWithCoder(decoder);
    return object;
}

// The value as archives store geometry: a 32-bit float; a value beyond the float range is taken to
// its nearest end. Null when the value is not a number or, with finiteOnly, not finite.
std::optional<double> narrowedToFloat(double value, bool finiteOnly);
// Writes the value as a 32-bit float (not a number as 0).
void encodeFloat(NSCoder* coder, double value, CFStringRef key);
// The key's value through a 32-bit float; 0, with a warning line naming the class, when it is not
// a finite float.
double decodeFloat(NSCoder* decoder, CFStringRef key, const char* className);

}  // namespace sketchwork
