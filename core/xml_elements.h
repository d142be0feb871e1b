// The text of one element of a flat XML-like string, found by plain text search: no parsing,
// entities or attributes; and the escaping of text put into such elements. Main thread or a thread
// owning the string.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"

// The text between the first "<tag>" and the first "</tag>" of the xml, both searched from its
// start with the compare options (kCFCompareCaseInsensitive or 0), as a new string; null for a
// null tag or xml, a missing tag, or a closing tag before the end of the opening one. An empty
// element gives an empty string; an opening tag with attributes is not found.
CFStringRef XML__Get_data(CFStringRef tag, CFStringRef xml, CFOptionFlags options);
CFStringRef XML__Get_data(CFStringRef tag, CFStringRef xml);
// The same element text as a new mutable string; null when XML__Get_data gives null.
CFMutableStringRef XML__Get_Mutable(CFStringRef tag, CFStringRef xml);
// out = the element text in the system encoding; empty when missing or longer than 255 bytes.
// Returns 0.
SInt32 XML__get_pStr(CFStringRef tag, CFStringRef xml, Str255 out);
// out = 0, then the element's leading number (0 when none). -1 when the element is missing.
SInt32 XML__Get_double_(CFStringRef tag, CFStringRef xml, double& out);
// The element's number truncated toward zero to 32 or 64 bits (through a double); out = 0 and -1
// when the element is missing.
SInt32 XML__Get_long(CFStringRef tag, CFStringRef xml, SInt32& out);
SInt32 XML__Get_long_long(CFStringRef tag, CFStringRef xml, SInt64& out);
// out = the rectangle of the exact-case elements "top", "left", "bottom" and "right", 0 for any
// missing one. Returns 0.
SInt32 XML__Get_Rect(CFStringRef xml, Rect& out);
// Appends the text of every element of the tag, in order, to array (made when null) as new
// mutable strings that the array owns; i-th opening tag pairs with i-th closing tag, unequal counts
// go to the error log and the smaller count holds. Nothing for a null or empty xml or tag. Returns 0.
SInt32 XML__get_Array_of_Elements__y703(CFStringRef xml, CFMutableArrayRef& array, CFStringRef tag);

// A new string with "&", "<", ">", the quotation mark and the apostrophe written as entities; null
// for null.
CFStringRef STR__encodeAsHTML(CFStringRef text);
// A new string with the five named entities and decimal or hexadecimal character references
// replaced by their characters; anything else, a malformed reference included, stays as it is.
// Null for null.
CFStringRef STR__decodeAsHTML(CFStringRef text);
