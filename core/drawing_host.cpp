// The drawing compatibility layer between QuickDraw coordinates and the bottom-left system.
#include "core/drawing_host.h"

#include "core/services.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/services/screen_service.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kComponentScale = 65535.0;

CGRect flipped(double top, double left, double bottom, double right, CGFloat H)
{
    return CGRectMake(left, H - bottom, right - left, bottom - top);
}

CGRect flipped(const Rect& r, CGFloat H)
{
    return flipped(r.top, r.left, r.bottom, r.right, H);
}

CGRect flipped(const Rect_double& r, CGFloat H)
{
    return flipped(r.top, r.left, r.bottom, r.right, H);
}

SInt16 truncated(double value)
{
    return static_cast<SInt16>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

NSRect contentOf(NSWindow* window)
{
    return window->contentRectForFrameRect(window->frame());
}

// Global QuickDraw top of a window's content area.
double globalContentTop(NSWindow* window)
{
    const NSRect content = contentOf(window);
    return platform::mainScreenHeight() - content.origin.y - content.size.height;
}

void offset(Rect& r, SInt16 dh, SInt16 dv)
{
    r.left = static_cast<SInt16>(r.left + dh);
    r.right = static_cast<SInt16>(r.right + dh);
    r.top = static_cast<SInt16>(r.top + dv);
    r.bottom = static_cast<SInt16>(r.bottom + dv);
}

// The context and rectangle that NSRectClip_cached set last; the context is held so that its
// address cannot name another context meanwhile.
struct CachedClip {
    CFRef<NSGraphicsContext*> context;
    NSRect rect;
};
CachedClip gCachedClip;

}  // namespace

// Port wrappers.

void MoveTo_(SInt16 h, SInt16 v) { MoveTo(h, v); }
void LineTo_(SInt16 h, SInt16 v) { LineTo(h, v); }
void PaintRect_(const Rect& r) { PaintRect(&r); }

SInt32 ClipRect_(const Rect& r)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    const WindowRef window = GetWindowFromPort(port);
    if (window && coreServices().windowType_F(window) == TIMELINE_WINDOW)
        return 0;
    ClipRect(&r);
    return 0;
}

void GlobalToLocal_(Point& p) { GlobalToLocal(&p); }
void LocalToGlobal_(Point& p) { LocalToGlobal(&p); }
void RGBForeColor_(const RGBColor& c) { RGBForeColor(&c); }
void RGBBackColor_(const RGBColor& c) { RGBBackColor(&c); }

OSStatus SetWindowContentColor_(WindowRef window, const RGBColor& c)
{
    return SetWindowContentColor(window, &c);
}

void SetClip_(RgnHandle region, WindowRef)
{
    if (region)
        SetClip(region);
}

void OpenRgn_() { OpenRgn(); }

void CopyBitsQDReplacement(const BitMap* source, const BitMap* destination, const Rect& srcRect, const Rect& dstRect,
                           SInt16 mode, RgnHandle maskRegion)
{
    CopyBits(source, destination, &srcRect, &dstRect, mode, maskRegion);
}

void QDX_SetOrigin(SInt16 h, SInt16 v) { SetOrigin(h, v); }

void FlushEvents_(UInt16, UInt16) {}

// Core Graphics family.

void QDX_MoveTo(SInt16 h, SInt16 v, CGContextRef ctx, CGFloat H)
{
    CGContextMoveToPoint(ctx, h + 0.5, H - v - 0.5);
}

void QDX_LineTo(SInt16 h, SInt16 v, CGContextRef ctx, CGFloat H)
{
    CGContextAddLineToPoint(ctx, h + 0.5, H - v - 0.5);
}

void QDX_Stroke(CGContextRef ctx)
{
    CGContextStrokePath(ctx);
}

void QDX_RGBForeColor(const RGBColor& c, CGContextRef ctx)
{
    QDX_RGBForeColor(c, ctx, 1);
}

void QDX_RGBForeColor(const RGBColor& c, CGContextRef ctx, CGFloat alpha)
{
    if (alpha > 1 || alpha < 0)
        alpha = 1;
    const CGFloat red = c.red / kComponentScale;
    const CGFloat green = c.green / kComponentScale;
    const CGFloat blue = c.blue / kComponentScale;
    CGContextSetRGBFillColor(ctx, red, green, blue, alpha);
    CGContextSetRGBStrokeColor(ctx, red, green, blue, alpha);
}

void QDX_PaintRect(const Rect& r, CGContextRef ctx, CGFloat H)
{
    CGContextFillRect(ctx, flipped(r, H));
}

void QDX_FrameRect(const Rect& r, CGContextRef ctx, CGFloat H)
{
    CGContextStrokeRect(ctx, flipped(r, H));
}

void CG_FrameRect(const Rect& r, CGContextRef ctx, CGFloat H)
{
    CGContextStrokeRect(ctx, CGRectMake(r.left + 0.5, H - r.bottom + 0.5, r.right - r.left - 1, r.bottom - r.top - 1));
}

void QDX_ClipRect(const Rect& r, CGContextRef ctx, CGFloat H)
{
    CGContextClipToRect(ctx, flipped(r, H));
}

void QDX_ClipRect(const Rect& r, CGFloat H)
{
    if (NSGraphicsContext::currentContext())
        NSBezierPath::bezierPathWithRect(flipped(r, H))->setClip();
}

void CGContextClipToRect_(CGContextRef ctx, CGRect rect)
{
    CGContextClipToRect(ctx, rect);
}

CGRect QDX_Inset_CGRect(CGRect rect, CGFloat d)
{
    rect.origin.x += d;
    rect.origin.y += d;
    rect.size.width = std::max<CGFloat>(0, rect.size.width - 2 * d);
    rect.size.height = std::max<CGFloat>(0, rect.size.height - 2 * d);
    return rect;
}

// Cocoa family.

NSColor* NQD__NSColor_from_RGBColor(const RGBColor& c)
{
    return NSColor::colorWithDeviceRed_green_blue_alpha(c.red / kComponentScale, c.green / kComponentScale,
                                                        c.blue / kComponentScale, 1);
}

void NQD__RGBBackColor(const RGBColor& c)
{
    NQD__NSColor_from_RGBColor(c)->set();
}

void NQD__PaintRect(const Rect& r, CGFloat H) { NSRectFill(flipped(r, H)); }
void NQD__PaintRect(const Rect_double& r, CGFloat H) { NSRectFill(flipped(r, H)); }
void NQD__FrameRect(const Rect& r, CGFloat H) { NSFrameRect(flipped(r, H)); }
void NQD__FrameRect(const Rect_double& r, CGFloat H) { NSFrameRect(flipped(r, H)); }
void NQD__ClipRect(const Rect& r, CGFloat H) { NSRectClip(flipped(r, H)); }
void NQD__ClipRect(const Rect_double& r, CGFloat H) { NSRectClip(flipped(r, H)); }
void NSRectClip_(NSRect rect) { NSRectClip(rect); }

void NSRectClip_cached(NSRect rect, NSGraphicsContext* context)
{
    if (gCachedClip.context.get() == context && gCachedClip.rect == rect)
        return;
    gCachedClip = {CFRef<NSGraphicsContext*>::retain(context), rect};
    NSBezierPath::bezierPathWithRect(rect)->setClip();
}

void NQD__MoveTo(CGFloat x, CGFloat y, CGFloat H, NSBezierPath* path)
{
    if (path)
        path->moveToPoint(NSMakePoint(x, H - y));
}

void NQD__LineTo(CGFloat x, CGFloat y, CGFloat H, NSBezierPath* path)
{
    if (path)
        path->lineToPoint(NSMakePoint(x, H - y));
}

Rect_double& OffsetRect_(Rect_double& r, double dh, double dv)
{
    r.top += dv;
    r.bottom += dv;
    r.left += dh;
    r.right += dh;
    return r;
}

Rect_double& InsetRect_(Rect_double& r, double dh, double dv)
{
    r.top += dv;
    r.bottom -= dv;
    r.left += dh;
    r.right -= dh;
    return r;
}

// Window geometry.

CGFloat WINDOW__flip_height(NSWindow* nswindow)
{
    return nswindow ? contentOf(nswindow).size.height : 0;
}

NSRect WINDOW__Port_Rect(NSWindow* nswindow)
{
    return nswindow ? contentOf(nswindow) : NSZeroRect;
}

Rect WINDOW__Port_Rect(NSWindow* nswindow, WindowRef windowRef)
{
    if (nswindow) {
        const NSRect content = contentOf(nswindow);
        return {0, 0, truncated(content.size.height), truncated(content.size.width)};
    }
    return windowRef ? Port_Rect(windowRef) : Rect{0, 0, 0, 0};
}

Rect WINDOW__Port_Rect_Global(NSWindow* nswindow, WindowRef windowRef)
{
    if (nswindow) {
        const NSRect c = contentOf(nswindow);
        const CGFloat S = platform::mainScreenHeight();
        return {truncated(S - c.origin.y - c.size.height), truncated(c.origin.x), truncated(S - c.origin.y),
                truncated(c.origin.x + c.size.width)};
    }
    return windowRef ? Port_Rect_Global(windowRef) : Rect{0, 0, 0, 0};
}

SInt32 WINDOW__Title_bar_height(NSWindow* nswindow)
{
    if (!nswindow)
        return 0;
    const NSRect frame = nswindow->frame();
    return static_cast<SInt32>(frame.size.height - nswindow->contentRectForFrameRect(frame).size.height);
}

SInt32 WINDOW__Toolbar_height(NSWindow*)
{
    return 0;
}

void QDX_LocalToGlobal(Point& p, NSWindow* nswindow)
{
    if (!nswindow)
        return;
    p.h = truncated(p.h + nswindow->frame().origin.x);
    p.v = truncated(p.v + globalContentTop(nswindow));
}

void QDX_LocalToGlobal(Point& p, NSWindow* nswindow, WindowRef windowRef)
{
    const Rect global = WINDOW__Port_Rect_Global(nswindow, windowRef);
    p.h = static_cast<SInt16>(p.h + global.left);
    p.v = static_cast<SInt16>(p.v + global.top);
}

void QDX_LocalToGlobal_Rect(Rect& r, NSWindow* nswindow)
{
    if (!nswindow)
        return;
    Point topLeft{r.top, r.left};
    Point bottomRight{r.bottom, r.right};
    QDX_LocalToGlobal(topLeft, nswindow);
    QDX_LocalToGlobal(bottomRight, nswindow);
    r = {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

void QDX_LocalToGlobal_Rect(Rect& r, NSWindow* nswindow, WindowRef windowRef)
{
    if (nswindow)
        QDX_LocalToGlobal_Rect(r, nswindow);
    else if (windowRef)
        LocalToGlobal_Rect(r);
}

SInt32 GlobalToLocal_64_32(Point& p, NSWindow* window)
{
    if (!window)
        return 0;
    const SInt32 top = static_cast<SInt32>(globalContentTop(window));
    p.h = truncated(p.h - window->frame().origin.x);
    p.v = static_cast<SInt16>(p.v - top);
    return top;
}

void GlobalToLocal_64_32(NSPoint& p, NSWindow* window)
{
    if (!window)
        return;
    p.x -= window->frame().origin.x;
    p.y -= window->frame().origin.y;
}

void QDX_GlobalToLocal(Point& p, NSWindow* nswindow)
{
    GlobalToLocal_64_32(p, nswindow);
}

void QDX_GlobalToLocal_Rect(Rect& r, NSWindow* nswindow)
{
    Point topLeft{r.top, r.left};
    Point bottomRight{r.bottom, r.right};
    QDX_GlobalToLocal(topLeft, nswindow);
    QDX_GlobalToLocal(bottomRight, nswindow);
    r = {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

void QDX_GlobalToLocal_Rect(Rect& r, NSWindow* nswindow, WindowRef windowRef)
{
    if (nswindow) {
        QDX_GlobalToLocal_Rect(r, nswindow);
    } else if (windowRef) {
        const Rect global = Port_Rect_Global(windowRef);
        offset(r, global.left, global.top);
    }
}

// Drawing outside the drawing pass.

NSGraphicsContext* NS_CONTEXT_START_new_local(NSWindow* window)
{
    NSGraphicsContext* context = window ? NSGraphicsContext::graphicsContextWithWindow(window) : nullptr;
    if (!context)
        return nullptr;
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(context);
    return context;
}

SInt32 NS_CONTEXT_end_local(NSWindow* window, NSGraphicsContext* context)
{
    if (context)
        context->flushGraphics();
    if (window)
        NSGraphicsContext::restoreGraphicsState();
    return 0;
}

SInt32 QDX_CTX__Start_Contexts_for_Window(NSWindow* nswindow, WindowRef windowRef, NSGraphicsContext*& nsContext,
                                          CGContextRef& cgContext, CGFloat& H)
{
    nsContext = nullptr;
    if (nswindow) {
        H = WINDOW__flip_height(nswindow);
        nsContext = NS_CONTEXT_START_new_local(nswindow);
        cgContext = nsContext ? nsContext->CGContext() : nullptr;
    } else if (windowRef) {
        const Rect port = WINDOW__Port_Rect(nullptr, windowRef);
        H = port.bottom - port.top;
        if (CGrafPtr windowPort = GetWindowPort(windowRef))
            std::ignore = QDBeginCGContext(windowPort, &cgContext);
    }
    return 0;
}

SInt32 QDX_CTX__End_Contexts_for_Window(NSWindow* nswindow, WindowRef windowRef, NSGraphicsContext* nsContext,
                                        CGContextRef cgContext)
{
    return QDX_CTX__End_Contexts_for_Window(nswindow, windowRef, nsContext, cgContext, 0);
}

SInt32 QDX_CTX__End_Contexts_for_Window(NSWindow* nswindow, WindowRef windowRef, NSGraphicsContext* nsContext,
                                        CGContextRef cgContext, SInt32 skipFlush)
{
    if (nswindow) {
        if (nsContext)
            NS_CONTEXT_end_local(nswindow, skipFlush ? nullptr : nsContext);
    } else if (windowRef) {
        std::ignore = QDEndCGContext(GetWindowPort(windowRef), &cgContext);
    }
    return 0;
}
