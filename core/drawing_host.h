// Drawing of the older windows into their host windows: QuickDraw geometry (top-left origin, y
// downwards) against the bottom-left system of Cocoa and Core Graphics (y upwards).
//
// A rectangle r in a target of flip height H becomes x = left, y = H - bottom, width = right - left,
// height = bottom - top. The QDX_ calls draw into a Core Graphics context, the NQD__ calls into the
// current Cocoa graphics context; lines of the QDX_ family lie on pixel centres (+0.5, -0.5), so
// that a one-pixel line covers one row or column. Global coordinates have their origin at the
// top-left corner of screen 0. The port wrappers act on the current QuickDraw port. Nothing keeps
// drawing state of its own except the last clip of NSRectClip_cached. Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

struct Rect_double {
    double top;
    double left;
    double bottom;
    double right;
};

// Port wrappers.
void MoveTo_(SInt16 h, SInt16 v);
void LineTo_(SInt16 h, SInt16 v);
void PaintRect_(const Rect& r);
// Does nothing (and returns 0) while the port of a timeline window is current.
SInt32 ClipRect_(const Rect& r);
void GlobalToLocal_(Point& p);
void LocalToGlobal_(Point& p);
void RGBForeColor_(const RGBColor& c);
void RGBBackColor_(const RGBColor& c);
[[nodiscard]] OSStatus SetWindowContentColor_(WindowRef window, const RGBColor& c);
// A null region is ignored.
void SetClip_(RgnHandle region, WindowRef window);
void OpenRgn_();
void CopyBitsQDReplacement(const BitMap* source, const BitMap* destination, const Rect& srcRect, const Rect& dstRect,
                           SInt16 mode, RgnHandle maskRegion);
void QDX_SetOrigin(SInt16 h, SInt16 v);
// Does nothing: pending events are never flushed.
void FlushEvents_(UInt16 mask, UInt16 stopMask);

// Core Graphics family.
void QDX_MoveTo(SInt16 h, SInt16 v, CGContextRef ctx, CGFloat H);
void QDX_LineTo(SInt16 h, SInt16 v, CGContextRef ctx, CGFloat H);
void QDX_Stroke(CGContextRef ctx);
void QDX_RGBForeColor(const RGBColor& c, CGContextRef ctx);
// An alpha above 1 or below 0 is taken as 1.
void QDX_RGBForeColor(const RGBColor& c, CGContextRef ctx, CGFloat alpha);
void QDX_PaintRect(const Rect& r, CGContextRef ctx, CGFloat H);
void QDX_FrameRect(const Rect& r, CGContextRef ctx, CGFloat H);
// A one-pixel outline on the pixels inside r.
void CG_FrameRect(const Rect& r, CGContextRef ctx, CGFloat H);
// Intersects the clip of ctx with r.
void QDX_ClipRect(const Rect& r, CGContextRef ctx, CGFloat H);
// Replaces the clip of the current Cocoa graphics context by r; nothing without one.
void QDX_ClipRect(const Rect& r, CGFloat H);
void CGContextClipToRect_(CGContextRef ctx, CGRect rect);
// Origin moved by (d, d), width and height reduced by 2d, never below 0.
CGRect QDX_Inset_CGRect(CGRect rect, CGFloat d);

// Cocoa family.
NSColor* NQD__NSColor_from_RGBColor(const RGBColor& c);   // autoreleased
void NQD__RGBBackColor(const RGBColor& c);
void NQD__PaintRect(const Rect& r, CGFloat H);
void NQD__PaintRect(const Rect_double& r, CGFloat H);
void NQD__FrameRect(const Rect& r, CGFloat H);
void NQD__FrameRect(const Rect_double& r, CGFloat H);
void NQD__ClipRect(const Rect& r, CGFloat H);
void NQD__ClipRect(const Rect_double& r, CGFloat H);
void NSRectClip_(NSRect rect);
// Replaces the clip of the current context by rect, unless rect was the last one set through this
// call in the same context.
void NSRectClip_cached(NSRect rect, NSGraphicsContext* context);
void NQD__MoveTo(CGFloat x, CGFloat y, CGFloat H, NSBezierPath* path);
void NQD__LineTo(CGFloat x, CGFloat y, CGFloat H, NSBezierPath* path);
Rect_double& OffsetRect_(Rect_double& r, double dh, double dv);
Rect_double& InsetRect_(Rect_double& r, double dh, double dv);

// Window geometry. Where a Cocoa window and a Carbon reference are both given, the Cocoa one wins.
// The height of the content area; 0 for no window.
CGFloat WINDOW__flip_height(NSWindow* nswindow);
// The content rectangle in screen coordinates; all zero for no window.
NSRect WINDOW__Port_Rect(NSWindow* nswindow);
// The local port rectangle; all zero for neither window.
Rect WINDOW__Port_Rect(NSWindow* nswindow, WindowRef windowRef);
// The content rectangle in global coordinates; all zero for neither window.
Rect WINDOW__Port_Rect_Global(NSWindow* nswindow, WindowRef windowRef);
SInt32 WINDOW__Title_bar_height(NSWindow* nswindow);
// The height taken by a shown toolbar; windows of this layer have no toolbar, so 0.
SInt32 WINDOW__Toolbar_height(NSWindow* nswindow);
void QDX_LocalToGlobal(Point& p, NSWindow* nswindow);
void QDX_LocalToGlobal(Point& p, NSWindow* nswindow, WindowRef windowRef);
void QDX_LocalToGlobal_Rect(Rect& r, NSWindow* nswindow);
void QDX_LocalToGlobal_Rect(Rect& r, NSWindow* nswindow, WindowRef windowRef);
// Global to the window's content coordinates; returns the global top of the content area (0 and
// the point unchanged for a null window).
SInt32 GlobalToLocal_64_32(Point& p, NSWindow* window);
void GlobalToLocal_64_32(NSPoint& p, NSWindow* window);
void QDX_GlobalToLocal(Point& p, NSWindow* nswindow);
void QDX_GlobalToLocal_Rect(Rect& r, NSWindow* nswindow);
// With only a Carbon window, both corners are offset by the top-left corner of its global content
// rectangle (added, as the one caller of this branch expects).
void QDX_GlobalToLocal_Rect(Rect& r, NSWindow* nswindow, WindowRef windowRef);

// A new context on the Cocoa face of any window, made current after the current graphics state was
// saved; null for a null window or when no context could be made (nothing saved then). The end
// call flushes the context, if any, and restores the saved state when there is a window. 0.
NSGraphicsContext* NS_CONTEXT_START_new_local(NSWindow* window);
SInt32 NS_CONTEXT_end_local(NSWindow* window, NSGraphicsContext* context);

// Drawing into a window outside its drawing pass; the two calls are paired. Start sets nsContext to
// none first; with a host window it makes a new current context for it (the previous one is saved)
// and gives its Core Graphics context and the flip height; with only a Carbon window it begins a
// Core Graphics context on the window's port. End flushes (unless skipFlush is non-zero), ends the
// port context or restores the saved graphics state. Both return 0.
SInt32 QDX_CTX__Start_Contexts_for_Window(NSWindow* nswindow, WindowRef windowRef, NSGraphicsContext*& nsContext,
                                          CGContextRef& cgContext, CGFloat& H);
SInt32 QDX_CTX__End_Contexts_for_Window(NSWindow* nswindow, WindowRef windowRef, NSGraphicsContext* nsContext,
                                        CGContextRef cgContext);
SInt32 QDX_CTX__End_Contexts_for_Window(NSWindow* nswindow, WindowRef windowRef, NSGraphicsContext* nsContext,
                                        CGContextRef cgContext, SInt32 skipFlush);
