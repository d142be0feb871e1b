// Points and rectangles as dictionaries of real numbers: "X", "Y" and, for a rectangle, "Width"
// and "Height". Any thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

// New dictionaries; the caller releases them.
CFDictionaryRef CGPointCreateDictionaryRepresentation(CGPoint point);
CFDictionaryRef CGRectCreateDictionaryRepresentation(CGRect rect);
// True, with the value set, when the dictionary holds every entry as a number; otherwise false
// and the value untouched.
bool CGPointMakeWithDictionaryRepresentation(CFDictionaryRef dictionary, CGPoint* point);
bool CGRectMakeWithDictionaryRepresentation(CFDictionaryRef dictionary, CGRect* rect);

// Points as text: "{x, y}" with each coordinate in its shortest exact form. The caller releases
// the string. Reading takes that form (spaces allowed around the numbers) and gives the zero point
// for any other text, a null one or coordinates that are not finite.
CFStringRef NSStringCreateFromPoint(CGPoint point);
CGPoint NSPointFromString(CFStringRef text);
// Rectangles likewise: "{{x, y}, {width, height}}"; the zero rectangle for any other text.
CFStringRef NSStringCreateFromRect(CGRect rect);
CGRect NSRectFromString(CFStringRef text);
