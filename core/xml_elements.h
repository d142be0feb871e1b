// The text of one element of a flat XML-like string, found by plain text search: no parsing,
// entities or attributes; and the escaping of text put into such elements. Main thread or a thread
// owning the string.
#pragma once

#include "platform/cf/string.h"

// The text between the first "<tag>" and the first "</tag>" of the xml, both searched from its
// start with the compare options (kCFCompareCaseInsensitive or 0), as a new string; null for a
// null tag or xml, a missing tag, or a closing tag before the end of the opening one. An empty
// element gives an empty string; an opening tag with attributes is not found.
CFStringRef XML__Get_data(CFStringRef tag, CFStringRef xml, CFOptionFlags options);
CFStringRef XML__Get_data(CFStringRef tag, CFStringRef xml);

// A new string with "&", "<", ">", the quotation mark and the apostrophe written as entities; null
// for null.
CFStringRef STR__encodeAsHTML(CFStringRef text);
// A new string with the five named entities and decimal or hexadecimal character references
// replaced by their characters; anything else, a malformed reference included, stays as it is.
// Null for null.
CFStringRef STR__decodeAsHTML(CFStringRef text);
