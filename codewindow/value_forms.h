// The value forms of code window archives: colours, images, points and rectangles kept as
// dictionaries of numbers and data, so that an archive names no drawing class; and the zlib
// compression of archives and image pixels.
//
// - A colour is {"r", "g", "b", "a"}, reals in steps of 1/255; red, green and blue are stored
//   premultiplied by alpha and divided by it again as they are read, so that a translucent colour
//   keeps its value from save to save.
// - An image is {"data", "width", "height"}: the zlib-compressed pixels, rows top to bottom,
//   width × 4 bytes each, red, green, blue, alpha, colour premultiplied. Reading bounds the size
//   (kCGImageMaxSide a side, kCGImageMaxDataBytes of pixels, and the budget of the thread's
//   CWImageReadBudget) and inflates at most width × height × 4 bytes.
// - Points and rectangles are their dictionary representations (geometry_dictionary.h).
// Created objects belong to the caller. Failed expectations are reported with KQAssertionFailed
// and give no value. Main thread, or one thread per coder.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"
#include "platform/cf/keyed_archive.h"

// Bounds the pixel bytes that all images read on this thread may take together, for the life of
// the scope (scopes nest; without one there is no such bound).
class CWImageReadBudget {
public:
    explicit CWImageReadBudget(std::size_t bytes);
    ~CWImageReadBudget();
    CWImageReadBudget(const CWImageReadBudget&) = delete;
    CWImageReadBudget& operator=(const CWImageReadBudget&) = delete;

private:
    std::size_t remaining_;
    CWImageReadBudget* outer_;
    friend bool CWImageReadBudgetTake(std::size_t bytes);
};

// A device RGB colour.
CGColorRef CWCGColorCreateWithRGBA(float red, float green, float blue, float alpha);
// The platform colour as an RGBA colour; null for null.
CGColorRef CWCGColorCreateFromNSColor(const NSColor* color);
// The colour as a platform colour (autoreleased); null for null.
NSColor* CWCGColorToNSColor(CGColorRef color);

// The colour's dictionary under the key; a null colour writes nothing.
void CWCGColorEncode(CGColorRef color, NSCoder* coder, CFStringRef key);
// Null when the key is missing or its value is not a dictionary of four numbers.
CGColorRef CWCGColorCreateFromDecoder(NSCoder* coder, CFStringRef key);
// The colour of a colour dictionary that holds four numbers; null otherwise.
CGColorRef CWCGColorCreateFromDict(CFDictionaryRef dictionary);

// The image dictionary; null for a null image.
CFRef<CFDictionaryRef> CWCGImageToDict(CGImageRef image);
// The image of an image dictionary; null when an entry is missing or of another kind, the size is
// out of bounds, the pixels do not inflate to exactly width × height × 4 bytes.
CGImageRef CWCGImageCreateFromDict(CFDictionaryRef dictionary);
void CWCGImageEncode(CGImageRef image, NSCoder* coder, CFStringRef key);
// Null when the key is missing or holds no image dictionary; an image dictionary whose image
// cannot be made fails the whole decoding.
CGImageRef CWCGImageCreateFromDecoder(NSCoder* coder, CFStringRef key);

void CWCGRectEncode(CGRect rect, NSCoder* coder, CFStringRef key);
// True, with *rect set, when the key holds a readable rectangle.
bool CWCGRectDecode(CGRect* rect, NSCoder* coder, CFStringRef key);
void CWCGPointEncode(CGPoint point, NSCoder* coder, CFStringRef key);
bool CWCGPointDecode(CGPoint* point, NSCoder* coder, CFStringRef key);

// The bytes as one zlib stream at the default level; empty stays empty.
CFRef<CFDataRef> compressedData(CFDataRef data);
// The bytes of one zlib stream; empty stays empty. Null (reported) when the stream is damaged,
// ends early, has bytes after its end or inflates to more than maxLength bytes.
CFRef<CFDataRef> decompressedData(CFDataRef data, CFIndex maxLength);
