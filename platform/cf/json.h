// JSON text of property-list objects: dictionaries with string keys, arrays, strings, numbers,
// booleans and null. Any thread that owns the objects.
#pragma once

#include "platform/cf/data.h"
#include "platform/cf/error.h"

enum : unsigned long { NSJSONWritingPrettyPrinted = 1 };

// The object as UTF-8 JSON text, indented with NSJSONWritingPrettyPrinted; the top level must be
// a dictionary or an array. Null for anything else, for a dictionary key that is no string or for
// a number that is not finite, with *error (when given) set to a new error the caller releases.
CFDataRef NSJSONSerialization_dataWithJSONObject(CFTypeRef object, unsigned long options, CFErrorRef* error);
