// Drawing helpers of the older windows: Core Graphics drawing with QuickDraw geometry (top-left
// origin, y downwards) against the bottom-left system of the contexts. A QuickDraw rectangle r in
// a port of height H becomes x = left, y = H - bottom, width = right - left, height = bottom - top.
// 16-bit colour channels become components by dividing by 65,536. Images of the application's
// resources are PNG files found by name. Main thread only.
#pragma once

#include "core/pictures.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Contexts and colours. The flip scales by (1, -1) and translates by (0, -height), so that
// QuickDraw coordinates land where QuickDraw would put them. Nothing for a null context; 0.
SInt32 CG_FLIP_Context_coordinates_to_same_as_QuickDraw_coordinates(CGContextRef context, CGFloat height);
// Mirrors y within the rectangle for what the current graphics context draws next (a point at
// height p is drawn at 2 y + h - p), so that drawing into the rectangle with y upwards comes out
// upright in a flipped view. Nothing without a current context.
void q_DRAWING_flip_graphics_context_for_rect(NSRect rect);
SInt32 CG__CGContextSetRGBFillColor_RGB(CGContextRef context, const RGBColor& colour, CGFloat alpha);
SInt32 CG__CGContextSetRGBStrokeColor_RGB(CGContextRef context, const RGBColor& colour, CGFloat alpha);

// Draws the Mac Roman string with its baseline starting at (x, y), in the context's fill colour,
// within a saved and restored graphics state; end = the text position after its last character.
// The font of that name at the size (here the interface font, the nearest this platform has). 0.
SInt32 CG_Print_pStr(CGContextRef context, ConstStr255Param text, CGFloat x, CGFloat y, const char* fontName,
                     CGFloat size, CGPoint& end);

// Rectangle paths: each adds a closed path of five points (the first repeated at the end) for the
// caller to fill or stroke. The HIRect forms start at (x, y+h) and give -1 for a null context; the
// NSRect form and CG__Frame_Rect start at (x, y).
SInt32 CG__Frame_HIRect(CGContextRef context, CGRect rect);
SInt32 CG__Paint_HIRect(CGContextRef context, CGRect rect);
void CG__Frame_NSRect(CGContextRef context, NSRect rect);
SInt32 CG__Frame_Rect(CGContextRef context, CGRect rect);
// Fills the rectangle at once; clips the context to it.
void CG__Paint_NSRect(CGContextRef context, NSRect rect);
void CG__Clip_HIRect(CGContextRef context, CGRect rect);

// Stored pictures drawn into a context, in the context's own coordinates (nothing flipped).
// Picture resource id at (x, y) with its own width and height: -1 after a beep when there
// is no such picture, else 0.
SInt32 CG__Draw_Picture(CGContextRef context, CGFloat x, CGFloat y, SInt16 id);
// The picture into the rectangle taken as x = left, y = top, width = right - left, height =
// bottom - top; nothing for a null or empty picture. 0.
SInt32 CG__Draw_Picture(PicHandle picture, CGContextRef context, const Rect& r);
// The same into the picture's own frame.
SInt32 CG__Draw_Picture(PicHandle picture, CGContextRef context);
// The picture as an image into the rectangle; nothing for a null context, a null or empty picture
// or a picture whose frame is empty. 0.
SInt32 CG__Draw_Picture_as_CGImage__v3__910(PicHandle picture, CGContextRef context, CGRect rect);
SInt32 CG__Draw_Picture_as_CGImage__v2__707(PicHandle picture, CGContextRef context, CGRect rect);

// Copies the bytes of one handle into another, resizing it: 0; -5 ("to handle not allocated.") for
// a null destination, -1 ("from H = 0") for a null source, -2 ("from H size = 0") for an empty
// source, -4 ("handle not allocated ocrrectly") when the destination cannot take the size.
SInt32 Copy_Picture(Handle from, Handle to);

// Clearing to transparent. The Carbon forms: -1 without a window, -2 without a port, else the
// result of ending the drawing. The rectangle form flips the rectangle against the port.
[[nodiscard]] OSStatus CG__Clear_Window_Contents(WindowRef window);
[[nodiscard]] OSStatus CG__Clear_Window_Contents(WindowRef window, const Rect& r);
// The whole content of a Cocoa window, through its graphics context; nothing for null.
void CG__Clear_Window_Contents(NSWindow* window);
void CG__Clear_Window_Contents(NSWindow* window, Boolean flush);
// Through the Cocoa window when one is given, else through the reference.
void WINDOW__Clear_Contents(NSWindow* nswindow, WindowRef window);

// Moves a live window, without activating it, so that its centre is the global point.
void Centre_Window_on_Point(WindowRef window, Point where);
// The point as fractions of the port: x = h / width, y = 1 - v / height (0, 0 bottom left);
// -1 and both 0 without a window.
SInt32 CG__Convert_POINT_to_01_cordinates(WindowRef window, Point where, double& x, double& y);
SInt32 CG__Convert_POINT_to_01_cordinates(double h, double v, const Rect& portRect, double& x, double& y);

// A translucent selection rectangle in the window's port (grey fill and frame; opaque when
// strong). Nothing without a window; 0.
SInt32 CG_Draw_Selection_Area(WindowRef window, const Rect& r);
SInt32 CG_Draw_Selection_Area(WindowRef window, const Rect& r, Boolean strong);

// A new image (the caller releases it) of the PNG resource of that name; the resource
// "BUTTON__BLANK.png" when there is none; null when that is missing too.
CGImageRef CG__Get_CGImageRef_from_RESOURCE(CFStringRef name);

// The generic RGB colour profile (its ICC bytes), read once from the system's profile file and kept:
// a new reference the caller releases. Null, with "couldn't open generic profile due to error N"
// on standard error (N the system's error number), when the file cannot be read.
CFDataRef OpenGenericProfile();

// A new hit-test shape (disposed of with DisposeRgn) of the image's solid pixels, its top-left
// pixel at (0, 0) and y downwards; null without an image. An image of more than 2,097,152 pixels
// is first reduced, both sides divided by 1.5 (truncated) until it is not. With whiteIsEmpty a
// pixel is solid when its alpha is above 0 and it is not pure white; otherwise when its
// premultiplied channels are not all zero.
HIShapeRef CG__create_HiShape(CGImageRef image, Boolean whiteIsEmpty);
// The older form: the image at its own size, every pixel that is not all zero solid.
HIShapeRef CG__create_HiShape(CGImageRef image);
