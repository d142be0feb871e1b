// QuickDraw: integer geometry with a top-left origin and y downwards, drawing ports with a pen, a
// foreground and a background colour, a clip region and an origin, and regions.
// A port draws into its image at once; a window's port is the window's backing image, which holds
// the device pixels of the window's screen for each point, and whose changed part the window copies
// to the screen soon after drawing (or at HIWindowFlush). Coordinates of the drawing calls are local
// to the current port, in points: point (0, 0) of the image is the top-left corner of the port
// rectangle.
// Drawing with no current port does nothing. Main thread only.
#pragma once

#include "platform/cf/types.h"

struct Point {
    SInt16 v;
    SInt16 h;
};

struct Rect {
    SInt16 top;
    SInt16 left;
    SInt16 bottom;
    SInt16 right;
};

struct RGBColor {
    UInt16 red;
    UInt16 green;
    UInt16 blue;
};

// Text faces, combined as bits.
using Style = UInt8;
enum : Style {
    kStyleNormal = 0,
    kStyleBold = 1,
    kStyleItalic = 2,
    kStyleUnderline = 4,
};

// Font numbers. The system and application fonts are the interface font; the others stand for a
// family of their kind (sans serif, monospaced, serif). Unknown numbers give the interface font.
enum : SInt16 {
    kFontIDSystem = 0,
    kFontIDApplication = 1,
    kFontIDGeneva = 3,
    kFontIDMonaco = 4,
    kFontIDTimes = 20,
    kFontIDHelvetica = 21,
    kFontIDCourier = 22,
};

// Metrics of a port's font in whole pixels: above and below the baseline, the widest character and
// the gap between lines.
struct FontInfo {
    SInt16 ascent;
    SInt16 descent;
    SInt16 widMax;
    SInt16 leading;
};

struct OpaqueGrafPtr;
using GrafPtr = OpaqueGrafPtr*;
using CGrafPtr = OpaqueGrafPtr*;

struct OpaqueRgnHandle;
using RgnHandle = OpaqueRgnHandle*;
// A hit-test shape is a region here.
using HIShapeRef = RgnHandle;

// The pixels of a port as the bit copy sees them.
struct BitMap;

// The current port (process-wide); null when none is set or the port has gone.
void GetPort(GrafPtr* port);
void SetPort(GrafPtr port);
// The port rectangle in local coordinates: {origin v, origin h, origin v + height, origin h + width}.
Rect* GetPortBounds(CGrafPtr port, Rect* bounds);
// Moves the local coordinate system of the current port so that its top-left corner is (h, v);
// the pixels and the clip region stay where they are.
void SetOrigin(SInt16 h, SInt16 v);
// Between global coordinates (top-left of screen 0, y downwards) and the current port's local ones.
// A port without a window has its top-left corner at the global origin.
void GlobalToLocal(Point* p);
void LocalToGlobal(Point* p);

// The pen: its position, its size (w × h pixels hanging below and to the right of the position).
void MoveTo(SInt16 h, SInt16 v);
void Move(SInt16 dh, SInt16 dv);
// Draws with the pen in the foreground colour from the pen position to (h, v), both ends included,
// and leaves the pen there. While a region is being recorded, the line adds to its outline instead.
void LineTo(SInt16 h, SInt16 v);
void Line(SInt16 dh, SInt16 dv);
void GetPen(Point* p);
void PenSize(SInt16 width, SInt16 height);
// Pen size 1 × 1.
void PenNormal();

// Colours of the current port; white background and black foreground when a port is made.
void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);
void GetForeColor(RGBColor* color);
void GetBackColor(RGBColor* color);

// Text of the current port: its font number, size in points (0: 12) and face, kFontIDSystem, 0
// and kStyleNormal when a port is made. Texts are bytes in Mac Roman, drawn in the foreground
// colour with their baseline at the pen, which moves on by their width. Without a current port or
// a GUI application, nothing is drawn and widths and metrics are 0.
void TextFont(SInt16 font);
void TextSize(SInt16 size);
void TextFace(Style face);
SInt16 GetPortTextFont(CGrafPtr port);
SInt16 GetPortTextSize(CGrafPtr port);
Style GetPortTextFace(CGrafPtr port);
void GetFontInfo(FontInfo* info);
void DrawText(const void* text, SInt16 first, SInt16 count);
void DrawString(ConstStr255Param text);
void DrawChar(char character);
// Port texts of at least minFontSize points are drawn smoothed while enabled; smaller ones, and
// every text while disabled, are drawn with whole pixels only. Process-wide; until it is first
// called every text is smoothed. noErr.
[[nodiscard]] OSStatus SetAntiAliasedTextEnabled(Boolean enable, SInt16 minFontSize);
// Widths in whole pixels in the current port's font.
SInt16 TextWidth(const void* text, SInt16 first, SInt16 count);
SInt16 StringWidth(ConstStr255Param text);
// Whether the font number names an installed family of its own at the size (not a stand-in).
Boolean RealFont(SInt16 font, SInt16 size);
// The name of the family that the font number draws with (Mac Roman, "?" for a character it
// lacks); empty for a number that names no font here, and without a GUI application.
void GetFontName(SInt16 font, Str255 name);

// Rectangles and ovals cover the pixels from (left, top) up to but excluding (right, bottom).
// Paint fills with the foreground colour, Erase with the background colour, Frame draws the
// outline inside the shape with the pen size (while a region is recorded, Frame adds the outline).
void PaintRect(const Rect* r);
void EraseRect(const Rect* r);
void FrameRect(const Rect* r);
void PaintOval(const Rect* r);
void FrameOval(const Rect* r);

// The clip region of the current port, in its local coordinates; wide open when a port is made.
void ClipRect(const Rect* r);
void GetClip(RgnHandle region);   // copies the clip into the region
void SetClip(RgnHandle region);   // copies the region into the clip

// Regions: sets of pixels. The caller of NewRgn disposes of the region; null handles are ignored.
RgnHandle NewRgn();
void DisposeRgn(RgnHandle region);
// Recording: between OpenRgn and CloseRgn the lines and frames drawn in the current port are not
// drawn but make up the outline of a region; CloseRgn sets the region to what the outline encloses
// (even-odd) and ends the recording. One recording at a time.
void OpenRgn();
void CloseRgn(RgnHandle region);
void RectRgn(RgnHandle region, const Rect* r);
void SetRectRgn(RgnHandle region, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void CopyRgn(RgnHandle source, RgnHandle destination);
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle destination);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle destination);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle destination);
void OffsetRgn(RgnHandle region, SInt16 dh, SInt16 dv);
Boolean EmptyRgn(RgnHandle region);
Boolean PtInRgn(Point p, RgnHandle region);
Rect* GetRegionBounds(RgnHandle region, Rect* bounds);
void PaintRgn(RgnHandle region);

// The colour of point (h, v) of the current port (local coordinates; the top-left device pixel of
// the point); black outside the port or without a current port.
void GetCPixel(SInt16 h, SInt16 v, RGBColor* color);

// Bit copy: the pixels of srcRect (local to the source port) scaled into dstRect (local to the
// destination port), limited by the mask region (destination coordinates) when one is given and
// by the clip when the destination is the current port. Every transfer mode copies the pixels.
enum : SInt16 {
    srcCopy = 0,
    ditherCopy = 64,
};
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port);
void CopyBits(const BitMap* source, const BitMap* destination, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
              RgnHandle mask);
