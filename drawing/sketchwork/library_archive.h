// The classes a drawing archive may hold: reading never makes any other class.
#pragma once

#include "platform/cf/keyed_archive.h"

namespace sketchwork {

// The value of the key when it is a list whose members are all of the library's classes; null
// when the key is absent. Any other value fails the whole decoding.
CFArrayRef decodeObjectList(NSCoder* decoder, CFStringRef key);

}  // namespace sketchwork
