// Offscreen worlds and image sequences for grabbed pictures: a world is a 32-bit ARGB picture over
// a rectangle (local coordinates, y down); a grab sequence decompresses grabbed video frames into
// a world, scaled from their size to a rectangle; a draw sequence copies a world's pixels into a
// window's content at the world's bounds (the copy happens on the main thread). A world and its
// sequences are used by one thread at a time.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

struct AVFrame;

struct OffscreenWorld;
using GWorldPtr = OffscreenWorld*;
struct ImageSequenceState;
using ImageSequence = ImageSequenceState*;

// A transparent world over the bounds; paramErr for empty bounds.
[[nodiscard]] OSErr NewGWorld(GWorldPtr* world, const Rect& bounds);
void DisposeGWorld(GWorldPtr world);
Rect GWorldBounds(GWorldPtr world);
// Bytes of one row and of the whole picture.
long GWorldRowBytes(GWorldPtr world);
void GWorldPaintRect(GWorldPtr world, const Rect& rect, const RGBColor& colour);
// A one-pixel line, end points included.
void GWorldDrawLine(GWorldPtr world, Point from, Point to, const RGBColor& colour);
// The pixel as 0xAARRGGBB; 0 outside the bounds.
UInt32 GWorldPixel(GWorldPtr world, SInt16 h, SInt16 v);

// Frames of width x height into the world, scaled to the rectangle; paramErr for an empty size.
[[nodiscard]] OSErr DecompressSequenceBeginToWorld(ImageSequence* sequence, SInt32 width, SInt32 height, GWorldPtr world, const Rect& to);
// -1 when the frame cannot be converted.
[[nodiscard]] OSErr DecompressFrameToWorld(ImageSequence sequence, const AVFrame& frame);
// The world's pixels into the window; paramErr without a world or window.
[[nodiscard]] OSErr DecompressSequenceBeginToWindow(ImageSequence* sequence, GWorldPtr world, WindowRef window);
[[nodiscard]] OSErr DrawWorldToWindow(ImageSequence sequence);
[[nodiscard]] OSErr CDSequenceEnd(ImageSequence sequence);
