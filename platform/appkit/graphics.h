// Graphics contexts: Core Graphics contexts and the Cocoa graphics context around them, the
// current Cocoa context, paths, and the Cocoa rectangle calls.
//
// A context draws into a pixel image (a window's backing image or a QuickDraw port) at once, in
// the bottom-left system of that image: with the identity transformation, user point (x, y) is
// point column x, point row H - y, where H is the image height in points (an image holds the
// device pixels of its window's screen for each point). What a context draws reaches the screen,
// as the rectangle it changed, at CGContextFlush, at the end of a port's context, or soon after
// from the event loop. A context may also draw through the painter of one paint (graphics_qt.h).
// The current transformation (CTM) maps user points before that; points of the current path are
// mapped when they are added.
// Drawing is antialiased. The fill and stroke colours start black, the line width 1, the clip
// wide open, the CTM the identity; the state stack holds colours, line width, clip and CTM.
// Calls with a null context do nothing. Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"
#include "platform/cf/base.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"

#include <cstddef>

#include <vector>

class NSWindow;
namespace platform {
class PaintContext;
}

struct CGContext;
using CGContextRef = CGContext*;

void CGContextSaveGState(CGContextRef context);
void CGContextRestoreGState(CGContextRef context);   // nothing when nothing was saved
void CGContextSetRGBFillColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextSetRGBStrokeColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextSetLineWidth(CGContextRef context, CGFloat width);
void CGContextFillRect(CGContextRef context, CGRect rect);
// Fills the rectangles as CGContextFillRect would fill each in turn.
void CGContextFillRects(CGContextRef context, const CGRect* rects, std::size_t count);
// Strokes the outline of the rectangle centred on its edges, with the line width.
void CGContextStrokeRect(CGContextRef context, CGRect rect);
// The current path: begun, extended, and stroked (which empties it) with butt ends.
void CGContextBeginPath(CGContextRef context);
void CGContextMoveToPoint(CGContextRef context, CGFloat x, CGFloat y);
void CGContextAddLineToPoint(CGContextRef context, CGFloat x, CGFloat y);
// A cubic Bézier from the last point through the two control points to (x, y).
void CGContextAddCurveToPoint(CGContextRef context, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x,
                              CGFloat y);
void CGContextStrokePath(CGContextRef context);
void CGContextClosePath(CGContextRef context);
// Adds the rectangle as a closed subpath.
void CGContextAddRect(CGContextRef context, CGRect rect);
// Fills the current path (non-zero winding) with the fill colour and empties it.
void CGContextFillPath(CGContextRef context);
// Intersects the clip with the current path and empties it.
void CGContextClip(CGContextRef context);
// Intersects the clip with the rectangle.
void CGContextClipToRect(CGContextRef context, CGRect rect);
// Intersects the clip with the pixels of the image that are not fully transparent, the image
// placed as CGContextDrawImage would place it.
void CGContextClipToMask(CGContextRef context, CGRect rect, CGImageRef mask);
// Makes the pixels of the rectangle fully transparent (within the clip).
void CGContextClearRect(CGContextRef context, CGRect rect);
// Draws the image scaled into the rectangle, its first row at the rectangle's upper edge (largest y).
void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image);
// Fills the clip with copies of the image as CGContextDrawImage places it in the rectangle, repeated
// side by side and above and below it; one fill, whatever the number of copies. Casts no shadow.
void CGContextDrawTiledImage(CGContextRef context, CGRect rect, CGImageRef image);
// The CTM becomes the given change followed by the previous CTM.
void CGContextScaleCTM(CGContextRef context, CGFloat sx, CGFloat sy);
void CGContextTranslateCTM(CGContextRef context, CGFloat tx, CGFloat ty);
// Turns user space by the angle in radians (anticlockwise in the y-up plane).
void CGContextRotateCTM(CGContextRef context, CGFloat angle);
// Shows what was drawn (the window repaints from its image).
void CGContextFlush(CGContextRef context);

// How drawing combines with the pixels already there: normal (source over), copy (replaces them,
// transparency included), source atop (paints only where there is paint, keeping its opacity).
enum CGBlendMode : int {
    kCGBlendModeNormal = 0,
    kCGBlendModeCopy = 17,
    kCGBlendModeSourceAtop = 20,
};
void CGContextSetBlendMode(CGContextRef context, CGBlendMode mode);
// The opacity (0 to 1) of everything drawn; 1 at first.
void CGContextSetAlpha(CGContextRef context, CGFloat alpha);
// Strokes dashed: lengths alternate on and off in user units from the phase; no lengths: solid.
void CGContextSetLineDash(CGContextRef context, CGFloat phase, const CGFloat* lengths, std::size_t count);
// Adds the ellipse inscribed in the rectangle as a closed subpath.
void CGContextAddEllipseInRect(CGContextRef context, CGRect rect);
// The ends and corners of stroked paths: butt ends and mitred corners at first.
enum CGLineCap : int { kCGLineCapButt = 0, kCGLineCapRound = 1, kCGLineCapSquare = 2 };
enum CGLineJoin : int { kCGLineJoinMiter = 0, kCGLineJoinRound = 1, kCGLineJoinBevel = 2 };
void CGContextSetLineCap(CGContextRef context, CGLineCap cap);
void CGContextSetLineJoin(CGContextRef context, CGLineJoin join);

// A colour gradient: count colours of 4 components (device RGB, alpha), at locations from 0 to 1
// (null: spread evenly). Null for fewer than 2 colours. The caller releases it.
struct CGGradient;
using CGGradientRef = CGGradient*;
CGGradientRef CGGradientCreateWithColorComponents(const CGFloat* components, const CGFloat* locations, std::size_t count);
void CGGradientRelease(CGGradientRef gradient);
using CGGradientDrawingOptions = unsigned;
enum : CGGradientDrawingOptions {
    kCGGradientDrawsBeforeStartLocation = 1,
    kCGGradientDrawsAfterEndLocation = 2,
};
// Fills between the start circle and the end circle (and beyond them with the end colours as the
// options ask) within the clip.
void CGContextDrawRadialGradient(CGContextRef context, CGGradientRef gradient, CGPoint startCenter, CGFloat startRadius,
                                 CGPoint endCenter, CGFloat endRadius, CGGradientDrawingOptions options);

// Bitmap contexts: a new context over a transparent image of width × height pixels (device RGB
// with alpha, premultiplied), one user unit per pixel, origin at the bottom left. Null for an
// empty size or a side above kCGImageMaxSide. Released with CGContextRelease.
CGContextRef CGBitmapContextCreate(std::size_t width, std::size_t height);
// A new image of what the bitmap context holds (the caller releases it); null for other contexts.
CGImageRef CGBitmapContextCreateImage(CGContextRef context);
// Frees a bitmap context; nothing for other contexts (they end with their owners).
void CGContextRelease(CGContextRef context);

// Layers: drawing done once and stamped into a context many times. A layer holds its size in user
// units at the device scale of the context it was made for; its own context draws into it as a
// bitmap context would (origin at the bottom left, transparent at first). Stamped over opaque
// pixels by a context of that scale, with its corner on a whole device pixel and no rotation, a
// layer that holds one fill gives, within its rectangle, the pixels of that fill drawn there
// directly; otherwise it is scaled smoothly. Null for an empty size.
struct CGLayer;
using CGLayerRef = CGLayer*;
CGLayerRef CGLayerCreateWithContext(CGContextRef context, CGSize size);
CGContextRef CGLayerGetContext(CGLayerRef layer);
CGSize CGLayerGetSize(CGLayerRef layer);   // zero for null
// Draws the layer with its bottom-left corner at the point, within the clip.
void CGContextDrawLayerAtPoint(CGContextRef context, CGPoint point, CGLayerRef layer);
void CGLayerRelease(CGLayerRef layer);
// The scale from user units to device pixels along x (1 for a null context).
CGFloat CGContextGetDeviceScale(CGContextRef context);

// Text with attributes (font.h): the font (an NSFont; none: the interface font at its default
// size), the foreground colour (black when none), the background colour behind each line (none),
// the stroke colour (the foreground colour when none) and the stroke width in percent of the font
// size (positive: the glyphs outlined only; negative: filled and outlined; 0: filled). Lines
// break between words to fit the width (the largest CGFloat: only at line breaks).
// The size of the laid out text: the widest line's width and the height from the top down to the
// last line's descent plus 1, each rounded up. Zero for a null or empty text, or while no
// application exists.
CGSize CGAttributedTextMeasure(CFStringRef text, CFDictionaryRef attributes, CGFloat width);
// Draws the text upright, laid out to the rectangle's width with each line centred across it and
// the first line's top at the rectangle's upper edge (largest y); not clipped to the rectangle.
void CGContextDrawAttributedTextInRect(CGContextRef context, CFStringRef text, CFDictionaryRef attributes, CGRect rect);

// Text in the system font (the toolkit's interface font) at a size in points, one line.
struct CGTextStyle {
    CGFloat fontSize = 11;
    bool oblique = false;
    bool bold = false;
};
// The line's width and height (ascent + descent + leading) rounded up to whole points, and the
// font's ascent (above the baseline, positive) and descender (below it, negative). All 0 for a
// null text and while no application exists.
struct CGTextMetrics {
    CGFloat width = 0;
    CGFloat height = 0;
    CGFloat ascent = 0;
    CGFloat descender = 0;
};
CGTextMetrics CGTextMeasure(CFStringRef text, const CGTextStyle& style);
// Draws the text upright in the fill colour, centred across the rectangle with its line's top at
// the rectangle's upper edge (largest y); the text is not clipped to the rectangle. Nothing for a
// null text or while no application exists.
void CGContextShowTextInRect(CGContextRef context, CFStringRef text, const CGTextStyle& style, CGRect rect);

// Draws the text upright in the fill colour, left-aligned, with its baseline starting at the
// point; answers the text's advance width (0, drawing nothing, for a null text or while no
// application exists). The text is clipped only by the context's clip.
CGFloat CGContextShowTextAtPoint(CGContextRef context, CFStringRef text, const CGTextStyle& style, CGPoint baseline);
// The shadow of what CGContextShowTextAtPoint, path fills, path strokes and CGContextDrawImage draw
// from now on (kept with the state): the glyphs, or the filled or stroked shape or the image's
// opaque pixels blurred over the blur radius, in the colour at the offset (user units, y up). A
// null colour removes it.
void CGContextSetShadowWithColor(CGContextRef context, CGSize offset, CGFloat blur, CGColorRef color);

// A context over a port's image: begun and ended in pairs; the end releases it and nulls the
// variable (also when the port has gone meanwhile) and refuses (paramErr) a context that was not
// begun here or was ended already. H is the height of the port's image.
[[nodiscard]] OSStatus QDBeginCGContext(CGrafPtr port, CGContextRef* context);
[[nodiscard]] OSStatus QDEndCGContext(CGrafPtr port, CGContextRef* context);
// Intersects the clip of a context on a port with a QuickDraw region of that port, whose local
// rectangle is portRect. paramErr for a null context, rectangle or region.
[[nodiscard]] OSStatus ClipCGContextToRegion(CGContextRef context, const Rect* portRect, RgnHandle region);

class NSGraphicsContext : public NSObject {
public:
    // A context for the window's content (its backing image); autoreleased; null for a window
    // that is not live.
    static NSGraphicsContext* graphicsContextWithWindow(NSWindow* window);

    // The current context (process-wide), held while current; null when none.
    static NSGraphicsContext* currentContext();
    static void setCurrentContext(NSGraphicsContext* context);
    // Saves the current context and its state; restore brings both back (nothing when nothing
    // was saved).
    static void saveGraphicsState();
    static void restoreGraphicsState();

    CGContextRef CGContext() const { return context_; }
    void flushGraphics();

    // A context around a Core Graphics context that the caller keeps and releases (autoreleased).
    // Flipped: the context's user space has y growing downward.
    static NSGraphicsContext* graphicsContextWithCGContext_flipped(CGContextRef context, bool flipped);
    // The same for a context that prints (draws to paper or a document, not to the screen).
    static NSGraphicsContext* printingContextWithCGContext_flipped(CGContextRef context, bool flipped);
    bool isFlipped() const { return flipped_; }
    // False only for printing contexts.
    bool isDrawingToScreen() const { return drawingToScreen_; }

    ~NSGraphicsContext() override;
    CFTypeID typeID() const override;

private:
    friend class platform::PaintContext;
    explicit NSGraphicsContext(CGContextRef context) : context_(context) {}

    CGContextRef context_;
    bool ownsContext_ = true;
    bool flipped_ = false;
    bool drawingToScreen_ = true;
};

// Paths of the Cocoa drawing calls, in the bottom-left system of the current context.
class NSBezierPath : public NSObject {
public:
    // Autoreleased.
    static NSBezierPath* bezierPath();
    static NSBezierPath* bezierPathWithRect(NSRect rect);

    void moveToPoint(NSPoint point);
    void lineToPoint(NSPoint point);   // from the last point; a path without one starts here
    void closePath();
    bool isEmpty() const { return elements_.empty(); }

    // On the current context: stroke with the stroke colour (line width 1), fill with the fill
    // colour, intersect the clip with the path, or make the path the clip (replacing it).
    void stroke() const;
    void fill() const;
    void addClip() const;
    void setClip() const;

    CFTypeID typeID() const override;

    enum class Kind { Move, Line, Close };
    struct Element {
        Kind kind;
        NSPoint point;
    };
    const std::vector<Element>& elements() const { return elements_; }

private:
    NSBezierPath() = default;

    std::vector<Element> elements_;
};

// On the current context: fill the rectangle with the fill colour; draw a frame one unit wide
// just inside it with the fill colour; intersect the clip with it.
void NSRectFill(NSRect rect);
void NSFrameRect(NSRect rect);
void NSRectClip(NSRect rect);

// Draws like CGContextShowTextAtPoint, turned a quarter anticlockwise on the image: the text reads
// upwards from the point, its baseline running up the image with the glyphs to its left.
CGFloat CGContextShowTextUpwardAtPoint(CGContextRef context, CFStringRef text, const CGTextStyle& style, CGPoint baseline);

// Fills the clip with a gradient along the line from start to end (and beyond them with the end
// colours as the options ask).
void CGContextDrawLinearGradient(CGContextRef context, CGGradientRef gradient, CGPoint start, CGPoint end,
                                 CGGradientDrawingOptions options);
