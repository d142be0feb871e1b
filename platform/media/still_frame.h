// Still frames drawn off screen for movies: an opaque picture of whole pixels (origin top left) that
// is filled, painted with other pictures and written on in the font shipped with the program, so
// that line breaks and pixels come out the same on every machine. Text sizes are in pixels. Main
// thread (text needs the application).
#pragma once

#include "platform/appkit/image.h"
#include "platform/cf/data.h"
#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <functional>
#include <memory>
#include <string_view>

class NSGraphicsContext;

namespace platform::media {

struct FrameColour {
    UInt8 red = 0;
    UInt8 green = 0;
    UInt8 blue = 0;
    UInt8 alpha = 255;
};

struct FrameText {
    double pixelSize = 12;
    bool bold = false;
    bool centred = false;          // each line centred across the box; else flush left
    double stretch = 1.0;          // horizontal stretch of the glyphs
};

class StillFrame {
public:
    // A black picture of the size; empty (valid() false) for a size that is not positive.
    StillFrame(SInt32 width, SInt32 height);
    ~StillFrame();
    StillFrame(StillFrame&&) noexcept;
    StillFrame& operator=(StillFrame&&) noexcept;

    bool valid() const;
    SInt32 width() const;
    SInt32 height() const;
    Rect bounds() const;

    // Paints the area (the whole picture when null) with the colour over what is there.
    void fill(FrameColour colour, const Rect* area = nullptr);
    // Draws the picture scaled into the area.
    void draw(const StillFrame& picture, const Rect& area);
    // A one-pixel line just inside the area.
    void frameRect(const Rect& area, FrameColour colour);
    // Copies every even line onto the line below it (keeps the upper field of an interlaced frame).
    void doubleLines();
    // The same for the lines from top (counted as even) to bottom (excluded) only.
    void doubleLines(SInt32 top, SInt32 bottom);
    // Copies every odd line onto the line above it (keeps the lower field).
    void doubleOddLines();
    // Draws on the picture with the graphics calls of platform/appkit/graphics.h: draw gets the
    // current graphics context, one unit a pixel, origin at the bottom left. Nothing when empty.
    void drawWithGraphics(const std::function<void(NSGraphicsContext* context)>& draw);
    // Draws the UTF-8 text wrapped at the box's width, its first line's top at the box's top.
    void drawText(std::string_view text, const Rect& box, const FrameText& style, FrameColour colour);
    // 0xAARRGGBB of a pixel; 0 outside the picture.
    UInt32 pixel(SInt32 x, SInt32 y) const;

    struct Pixels;   // still_frame_qt.h
    const Pixels& pixels() const { return *pixels_; }
    Pixels& pixels() { return *pixels_; }

private:
    friend StillFrame MoviePictureAtTime(Movie, TimeValue, SInt32, SInt32, double);
    std::unique_ptr<Pixels> pixels_;
};

// The picture as an uncompressed baseline TIFF (8-bit RGB, one strip, 72 dpi): new data the caller
// releases; null for an empty picture.
CFDataRef NewTIFFDataFromStillFrame(const StillFrame& picture);
// The picture as an opaque image of its size (a new image the caller releases); null for an empty
// picture.
CGImageRef NewCGImageFromStillFrame(const StillFrame& picture);

// The height of the UTF-8 text wrapped at width in the shipped font, and the advance of one line
// of UTF-16 text (no wrapping).
double ShippedFontTextHeight(std::string_view text, const FrameText& style, double width);
double ShippedFontLineWidth(std::u16string_view text, double pixelSize);
// True when the shipped font was found in the resource folder and loaded.
bool ShippedFontLoaded();

// The picture of the movie at time (movie units), its enabled video tracks drawn back to front onto
// black at their rectangles, the natural bounds scaled to the size. The movie's current time is
// put back afterwards. Empty for a null movie or size; waits at most timeoutSeconds for decoding.
StillFrame MoviePictureAtTime(Movie movie, TimeValue time, SInt32 width, SInt32 height, double timeoutSeconds = 5.0);

}  // namespace platform::media
