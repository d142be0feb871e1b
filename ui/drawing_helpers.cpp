#include "ui/drawing_helpers.h"

#include "core/console.h"
#include "core/host_pictures.h"
#include "core/resource_pictures.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/file_data.h"

#include <cstdio>

namespace {

constexpr CGFloat kChannelScale = 65536.0;

// The port of a live window, made current; null without one.
CGrafPtr currentWindowPort(WindowRef window)
{
    if (!Window_Exists(window))
        return nullptr;
    SetPortWindowPort(window);
    return GetWindowPort(window);
}

CGFloat portHeight(CGrafPtr port)
{
    Rect bounds;
    GetPortBounds(port, &bounds);
    return bounds.bottom - bounds.top;
}

void addClosedPath(CGContextRef context, const CGPoint (&points)[4])
{
    CGContextMoveToPoint(context, points[0].x, points[0].y);
    for (int i = 1; i < 4; ++i)
        CGContextAddLineToPoint(context, points[i].x, points[i].y);
    CGContextAddLineToPoint(context, points[0].x, points[0].y);
}

}  // namespace

SInt32 CG_FLIP_Context_coordinates_to_same_as_QuickDraw_coordinates(CGContextRef context, CGFloat height)
{
    if (context) {
        CGContextScaleCTM(context, 1, -1);
        CGContextTranslateCTM(context, 0, -height);
    }
    return 0;
}

void q_DRAWING_flip_graphics_context_for_rect(NSRect rect)
{
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    if (!current)
        return;
    CGContextRef context = current->CGContext();
    CGContextTranslateCTM(context, 0, 2 * rect.origin.y + rect.size.height);
    CGContextScaleCTM(context, 1, -1);
}

SInt32 CG__CGContextSetRGBFillColor_RGB(CGContextRef context, const RGBColor& colour, CGFloat alpha)
{
    CGContextSetRGBFillColor(context, colour.red / kChannelScale, colour.green / kChannelScale,
                             colour.blue / kChannelScale, alpha);
    return 0;
}

SInt32 CG__CGContextSetRGBStrokeColor_RGB(CGContextRef context, const RGBColor& colour, CGFloat alpha)
{
    CGContextSetRGBStrokeColor(context, colour.red / kChannelScale, colour.green / kChannelScale,
                               colour.blue / kChannelScale, alpha);
    return 0;
}

SInt32 CG_Print_pStr(CGContextRef context, ConstStr255Param text, CGFloat x, CGFloat y, const char*, CGFloat size,
                     CGPoint& end)
{
    end = CGPointMake(x, y);
    if (!context || !text)
        return 0;
    CGContextSaveGState(context);
    const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, text, kCFStringEncodingMacRoman));
    CGTextStyle style;
    style.fontSize = size;
    end.x += CGContextShowTextAtPoint(context, string.get(), style, CGPointMake(x, y));
    CGContextRestoreGState(context);
    return 0;
}

SInt32 CG__Frame_HIRect(CGContextRef context, CGRect rect)
{
    if (!context)
        return -1;
    const CGFloat x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    addClosedPath(context, {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}});
    return 0;
}

SInt32 CG__Paint_HIRect(CGContextRef context, CGRect rect)
{
    return CG__Frame_HIRect(context, rect);
}

void CG__Frame_NSRect(CGContextRef context, NSRect rect)
{
    const CGFloat x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    addClosedPath(context, {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}});
}

SInt32 CG__Frame_Rect(CGContextRef context, CGRect rect)
{
    CG__Frame_NSRect(context, rect);
    return 0;
}

void CG__Paint_NSRect(CGContextRef context, NSRect rect)
{
    CGContextFillRect(context, rect);
}

void CG__Clip_HIRect(CGContextRef context, CGRect rect)
{
    CGContextClipToRect(context, rect);
}

SInt32 CG__Draw_Picture(CGContextRef context, CGFloat x, CGFloat y, SInt16 id)
{
    PicHandle picture = GetPicture_(id);
    if (!picture) {
        NSBeep();
        return -1;
    }
    const Rect& frame = picture->picFrame;
    CGContextDrawImage(context, CGRectMake(x, y, frame.right - frame.left, frame.bottom - frame.top), picture->image.get());
    return 0;
}

SInt32 CG__Draw_Picture(PicHandle picture, CGContextRef context, const Rect& r)
{
    if (picture && picture->image)
        CGContextDrawImage(context, CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top), picture->image.get());
    return 0;
}

SInt32 CG__Draw_Picture(PicHandle picture, CGContextRef context)
{
    return picture ? CG__Draw_Picture(picture, context, picture->picFrame) : 0;
}

SInt32 CG__Draw_Picture_as_CGImage__v3__910(PicHandle picture, CGContextRef context, CGRect rect)
{
    if (!context || !picture || !picture->image)
        return 0;
    const Rect& frame = picture->picFrame;
    if (frame.left >= frame.right || frame.top >= frame.bottom)
        return 0;
    CGImageRef image = nullptr;
    if (Copy_PicHandle_to_CGImageRef(picture, image) == 0 && image)
        CGContextDrawImage(context, rect, image);
    CGImageRelease(image);
    return 0;
}

SInt32 CG__Draw_Picture_as_CGImage__v2__707(PicHandle picture, CGContextRef context, CGRect rect)
{
    return CG__Draw_Picture_as_CGImage__v3__910(picture, context, rect);
}

SInt32 Copy_Picture(Handle from, Handle to)
{
    if (!to) {
        Show_cStr("to handle not allocated.", 1);
        return -5;
    }
    if (!from) {
        Show_cStr("from H = 0", 1);
        return -1;
    }
    const Size size = GetHandleSize(from);
    if (size == 0) {
        Show_cStr("from H size = 0", 1);
        return -2;
    }
    SetHandleSize(to, size);
    if (GetHandleSize(to) != size) {
        Show_cStr("handle not allocated ocrrectly", 1);
        return -4;
    }
    std::copy(*from, *from + size, *to);
    return 0;
}

OSStatus CG__Clear_Window_Contents(WindowRef window)
{
    if (!Window_Exists(window))
        return -1;
    CGrafPtr port = GetWindowPort(window);
    if (!port)
        return -2;
    Rect bounds;
    GetPortBounds(port, &bounds);
    return CG__Clear_Window_Contents(window, {0, 0, bounds.bottom, bounds.right});
}

OSStatus CG__Clear_Window_Contents(WindowRef window, const Rect& r)
{
    if (!Window_Exists(window))
        return -1;
    CGrafPtr port = GetWindowPort(window);
    if (!port)
        return -2;
    Rect bounds;
    GetPortBounds(port, &bounds);
    CGContextRef context = nullptr;
    std::ignore = QDBeginCGContext(port, &context);
    CGContextClearRect(context, CGRectMake(r.left, bounds.bottom - r.bottom, r.right - r.left, r.bottom - r.top));
    return QDEndCGContext(port, &context);
}

void CG__Clear_Window_Contents(NSWindow* window)
{
    if (window)
        CG__Clear_Window_Contents(window, false);
}

void CG__Clear_Window_Contents(NSWindow* window, Boolean flush)
{
    NSGraphicsContext* graphics = NSGraphicsContext::graphicsContextWithWindow(window);
    if (!graphics)
        return;
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(graphics);
    const NSRect frame = window->frame();
    CGContextClearRect(graphics->CGContext(), CGRectMake(0, 0, frame.size.width, frame.size.height));
    if (flush)
        graphics->flushGraphics();
    NSGraphicsContext::restoreGraphicsState();
}

void WINDOW__Clear_Contents(NSWindow* nswindow, WindowRef window)
{
    if (nswindow)
        CG__Clear_Window_Contents(nswindow);
    else
        std::ignore = CG__Clear_Window_Contents(window);
}

void Centre_Window_on_Point(WindowRef window, Point where)
{
    if (!Window_Exists(window))
        return;
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    const SInt16 width = bounds.right - bounds.left;
    const SInt16 height = bounds.bottom - bounds.top;
    MoveWindow_(window, where.h - width / 2, where.v - height / 2, false);
}

SInt32 CG__Convert_POINT_to_01_cordinates(WindowRef window, Point where, double& x, double& y)
{
    if (!Window_Exists(window)) {
        x = y = 0;
        return -1;
    }
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    return CG__Convert_POINT_to_01_cordinates(where.h, where.v, bounds, x, y);
}

SInt32 CG__Convert_POINT_to_01_cordinates(double h, double v, const Rect& portRect, double& x, double& y)
{
    x = h / (portRect.right - portRect.left);
    y = 1 - v / (portRect.bottom - portRect.top);
    return 0;
}

SInt32 CG_Draw_Selection_Area(WindowRef window, const Rect& r)
{
    return CG_Draw_Selection_Area(window, r, false);
}

SInt32 CG_Draw_Selection_Area(WindowRef window, const Rect& r, Boolean strong)
{
    CGrafPtr port = currentWindowPort(window);
    if (!port)
        return 0;
    const CGFloat height = portHeight(port);
    CGContextRef context = nullptr;
    std::ignore = QDBeginCGContext(port, &context);
    CGContextSetLineWidth(context, 1);
    CGContextSetRGBFillColor(context, 30000 / kChannelScale, 30000 / kChannelScale, 30000 / kChannelScale,
                             strong ? 1 : 0.4);
    CGContextSetRGBStrokeColor(context, 50000 / kChannelScale, 50000 / kChannelScale, 50000 / kChannelScale,
                               strong ? 1 : 0.75);
    const CGPoint corners[4] = {{CGFloat(r.left), height - r.top},
                                {CGFloat(r.right), height - r.top},
                                {CGFloat(r.right), height - r.bottom},
                                {CGFloat(r.left), height - r.bottom}};
    addClosedPath(context, corners);
    CGContextClosePath(context);
    CGContextFillPath(context);
    addClosedPath(context, corners);
    CGContextClosePath(context);
    CGContextStrokePath(context);
    CGContextFlush(context);
    std::ignore = QDEndCGContext(port, &context);
    return 0;
}

CFDataRef OpenGenericProfile()
{
    constexpr CFIndex kMaximumProfileBytes = 4L * 1024 * 1024;
    static CFRef<CFDataRef> profile;
    if (!profile) {
        platform::FileReadFailure failure = platform::FileReadFailure::none;
        profile = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(
            "/System/Library/ColorSync/Profiles/Generic RGB Profile.icc", kMaximumProfileBytes, &failure));
        if (!profile) {
            std::fprintf(stderr, "couldn't open generic profile due to error %d\n", platform::errorNumberOf(failure));
            return nullptr;
        }
    }
    return static_cast<CFDataRef>(CFRetain(profile.get()));
}

CGImageRef CG__Get_CGImageRef_from_RESOURCE(CFStringRef name)
{
    if (CGImageRef image = Copy_PNG_Resource_Image(name))
        return image;
    return Copy_PNG_Resource_Image(CFSTR("BUTTON__BLANK.png"));
}

HIShapeRef CG__create_HiShape(CGImageRef image, Boolean whiteIsEmpty)
{
    if (!image)
        return nullptr;
    constexpr std::size_t kMostShapePixels = 2097152;
    std::size_t width = CGImageGetWidth(image);
    std::size_t height = CGImageGetHeight(image);
    while (width * height > kMostShapePixels) {
        width = static_cast<std::size_t>(width / 1.5);
        height = static_cast<std::size_t>(height / 1.5);
    }
    return platform::newRegionOfSolidPixels(image, width, height, whiteIsEmpty);
}

HIShapeRef CG__create_HiShape(CGImageRef image)
{
    if (!image)
        return nullptr;
    return platform::newRegionOfSolidPixels(image, CGImageGetWidth(image), CGImageGetHeight(image), false);
}
