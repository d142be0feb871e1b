// Core Graphics images: decoded pixel images (8 bits per channel with alpha), made from PNG data.
// Images are reference counted (CGImageRetain, CGImageRelease; both accept null). Decoding is
// bounded: data above kCGImageMaxDataBytes or images wider or higher than kCGImageMaxSide pixels
// are refused. Drawing images is in graphics.h. And the program's artwork (NSImage): PNG and SVG
// files of the bundle, found by name and drawn sharp at any device pixel ratio. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/data.h"
#include "platform/cf/url.h"
#include "platform/toolbox/quickdraw.h"

#include <cstddef>
#include <memory>
#include <string>

class CGImage;
class NSWindow;
using CGImageRef = CGImage*;
struct CGDataProvider;
using CGDataProviderRef = CGDataProvider*;

enum CGColorRenderingIntent : int {
    kCGRenderingIntentDefault = 0,
};

inline constexpr std::size_t kCGImageMaxDataBytes = 64u * 1024 * 1024;
inline constexpr std::size_t kCGImageMaxSide = 16384;

// A provider of the bytes of the data, or of the file of a file URL (read at once); null when the
// file cannot be read or is too large. The caller releases it.
CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data);
CGDataProviderRef CGDataProviderCreateWithURL(CFURLRef url);
void CGDataProviderRelease(CGDataProviderRef provider);

// A new image of the provider's PNG bytes; null when they are not a PNG image. The decode array,
// interpolation and intent are accepted and ignored.
CGImageRef CGImageCreateWithPNGDataProvider(CGDataProviderRef source, const double* decode, bool shouldInterpolate,
                                            CGColorRenderingIntent intent);
// The image encoded as PNG (a new object, released by the caller); null for a null image or when
// it cannot be encoded. The same pixels always give the same bytes. Any thread.
CFDataRef CGImageCreatePNGData(CGImageRef image);
CGImageRef CGImageRetain(CGImageRef image);
void CGImageRelease(CGImageRef image);
std::size_t CGImageGetWidth(CGImageRef image);    // 0 for null
std::size_t CGImageGetHeight(CGImageRef image);   // 0 for null
// The type of every image (compare CFGetTypeID of an object with it).
CFTypeID CGImageGetTypeID();
// The content of one window as it is shown (a new image, released by the caller); null for a
// window that is not shown.
CGImageRef CGWindowListCreateImage(const NSWindow* window);

class NSImage : public NSObject {
public:
    // The artwork of that name: the file that the main bundle's pathForImageResource finds, read
    // once (with the same bounds as above) and kept for the life of the process. A PNG file
    // "<name>.png" is joined by "<name>@2x.png" when there is one, whose pixels serve where the
    // image is drawn over more device pixels than its own. Null when there is no such file or it is
    // not a PNG or SVG image. Not owned by the caller.
    static NSImage* imageNamed(CFStringRef name);
    // A new image of the pixels (the caller releases it); null for null.
    static NSImage* newImageWithCGImage(CGImageRef pixels);

    // In points: an SVG image's own size, a PNG image's size in pixels.
    NSSize size() const;
    // Draws the image upright, scaled into the rectangle of the current context, at the opacity
    // fraction (0 to 1). Nothing without a current context.
    void drawInRect(NSRect rect, CGFloat fraction = 1) const;

    ~NSImage() override;
    CFTypeID typeID() const override;

    NSImage(const NSImage&) = delete;
    NSImage& operator=(const NSImage&) = delete;

private:
    struct Content;   // the decoded pixels or the vector drawing
    explicit NSImage(std::unique_ptr<Content> content);
    // The content of a PNG or SVG file (told apart by its bytes), or null.
    static std::unique_ptr<Content> readFile(const std::string& path);

    std::unique_ptr<Content> content_;
};

namespace platform {

// A new image of width × height pixels from rows top to bottom of width × 4 bytes: red, green,
// blue, alpha, colour premultiplied by alpha (the caller releases it). Null for an empty size, a
// side above kCGImageMaxSide, or data of another length.
CGImageRef newImageWithPremultipliedRGBA(std::size_t width, std::size_t height, CFDataRef bytes);
// New data of the image's pixels in that form (the caller releases it); null for a null image.
CFDataRef newPremultipliedRGBAOfImage(CGImageRef image);

// The width and height in pixels that the header of the PNG file at path gives, read without
// decoding the image; false when the file is no PNG image or a side is 0 or above kCGImageMaxSide.
bool readPNGSize(const std::string& path, std::size_t* width, std::size_t* height);

// A PNG file whose size is read from its header at once and whose pixels are decoded on a worker
// thread meanwhile: for a picture that lays out a window before it is first drawn. The file's
// bytes are kept, so that the pixels can be let go between drawings and decoded again when next
// asked for. The image is made on the main thread; destroying the decoding waits for the worker.
class PNGDecoding {
public:
    explicit PNGDecoding(const std::string& path);
    ~PNGDecoding();
    PNGDecoding(const PNGDecoding&) = delete;
    PNGDecoding& operator=(const PNGDecoding&) = delete;

    // From the header; 0 × 0 when readPNGSize fails (then nothing is decoded).
    std::size_t width() const { return width_; }
    std::size_t height() const { return height_; }
    // The decoded image: the worker's the first time (waiting for it), after releasePixels decoded
    // again from the kept bytes; null when the file could not be read or decoded. Owned by the
    // decoding until releasePixels. Main thread.
    CGImageRef image();
    // Frees the decoded pixels (an image returned before is released); the bytes stay.
    void releasePixels();

private:
    struct Work;
    std::size_t width_ = 0;
    std::size_t height_ = 0;
    std::unique_ptr<Work> work_;   // the worker's result, then the file's bytes
    CGImageRef image_ = nullptr;
};

// A new region of the solid pixels of the image drawn at width × height into a zeroed
// premultiplied bitmap, with its top-left pixel at (0, 0) and y downwards: a pixel is solid when
// its four bytes are not all zero, or with whiteIsEmpty when its alpha is above 0 and its colour
// is not pure white. Each horizontal run of solid pixels joins the region. Empty for a null image
// or an empty size. The caller disposes of it.
RgnHandle newRegionOfSolidPixels(CGImageRef image, std::size_t width, std::size_t height, bool whiteIsEmpty);

}  // namespace platform
