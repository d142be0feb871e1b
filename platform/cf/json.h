// JSON text and the property-list objects: objects become dictionaries with string keys, arrays
// arrays, numbers numbers (whole numbers as integers), true and false the booleans, null the null
// object, texts strings. Reading gives mutable containers and refuses invalid text or nesting
// deeper than kPropertyListMaxDepth; writing refuses other object types (dates, data) and keys
// that are not strings. Any thread.
#pragma once

#include "platform/cf/base.h"

#include <optional>
#include <string>

// The object of the UTF-8 JSON text; null when the text is not valid JSON.
CFRef<CFTypeRef> JSONObjectWithData(const std::string& bytes);
// The UTF-8 JSON text of the object, indented when pretty; none for an object JSON cannot hold.
std::optional<std::string> dataWithJSONObject(CFTypeRef object, bool pretty);
