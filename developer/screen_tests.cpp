#include "developer/screen_tests.h"

#include "core/input_state.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/screen_image.h"
#include "platform/toolbox/events.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"

namespace {

constexpr SInt16 kLensSize = 300;
constexpr SInt16 kOffScreenH = 3700;
constexpr SInt16 kOffScreenV = 400;
constexpr double kPassWait = 0.01;
constexpr int kDotSpacing = 2;
constexpr int kMandelbrotSteps = 64;

// The steps a point takes to leave the circle of radius 2; kMandelbrotSteps for a point of the set.
int mandelbrotSteps(double re, double im)
{
    double x = 0, y = 0;
    int step = 0;
    for (; step < kMandelbrotSteps && x * x + y * y <= 4; ++step) {
        const double next = x * x - y * y + re;
        y = 2 * x * y + im;
        x = next;
    }
    return step;
}

CGRect cgRect(const Rect& r)
{
    return CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Draws the part of the image that covers `source` (image pixels, y downwards) over the window's
// whole port, within the round lens when asked.
void drawPart(WindowRef window, CGImageRef image, const Rect& source, bool lens)
{
    PortDrawing drawing(window);
    CGContextRef context = drawing.context();
    if (!context)
        return;
    const CGFloat scale = static_cast<CGFloat>(kLensSize) / (source.right - source.left);
    const CGFloat imageHeight = static_cast<CGFloat>(CGImageGetHeight(image));
    const CGRect whole = CGRectMake(0, 0, kLensSize, kLensSize);
    CGContextSaveGState(context);
    if (lens) {
        CGContextAddEllipseInRect(context, whole);
        CGContextClip(context);
    }
    // The image placed so that the source rectangle fills the window.
    CGContextDrawImage(context,
                       CGRectMake(-source.left * scale, kLensSize - (imageHeight - source.top) * scale,
                                  CGImageGetWidth(image) * scale, imageHeight * scale),
                       image);
    CGContextRestoreGState(context);
    if (lens) {
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        CGContextAddEllipseInRect(context, whole);
        CGContextStrokePath(context);
    }
}

}  // namespace

void Test_Magnify()
{
    const Rect screen = Get_Screen_Bits_Bounds_Rect_CB();
    CGImageRef snapshot = CGDisplayCreateImageForRect(cgRect(screen));
    if (!snapshot)
        return;
    WindowRef lens = nullptr;
    if (WINDOW__Create_New_CARBON_Window(kOverlayWindowClass, 0, Rect{0, 0, kLensSize, kLensSize}, lens) != noErr || !lens) {
        CGImageRelease(snapshot);
        return;
    }
    NSCursor__HideCocoaCursor();
    Point last{-1, -1};
    bool shown = false;
    while (!Escape_Key() && !platform::eventPump().mouseButtons()) {
        Point mouse{};
        GetGlobalMouse(&mouse);
        if (mouse.h != last.h || mouse.v != last.v || !shown) {
            const SInt16 quarter = kLensSize / 4;
            const Rect square{static_cast<SInt16>(mouse.v - kLensSize / 2), static_cast<SInt16>(mouse.h - kLensSize / 2),
                              static_cast<SInt16>(mouse.v + kLensSize / 2), static_cast<SInt16>(mouse.h + kLensSize / 2)};
            drawPart(lens, snapshot, square, false);
            const Rect centre{static_cast<SInt16>(square.top + quarter), static_cast<SInt16>(square.left + quarter),
                              static_cast<SInt16>(square.bottom - quarter), static_cast<SInt16>(square.right - quarter)};
            drawPart(lens, snapshot, centre, true);
            Flush_Window_Port(lens);
            MoveWindow_(lens, square.left, square.top, false);
            if (!shown) {
                ShowWindow_(lens);
                BringToFront_(lens);
                shown = true;
            }
            last = mouse;
        }
        platform::eventPump().runUntilEvent(kPassWait);
    }
    DisposeWindow(lens);
    CGImageRelease(snapshot);
    NSCursor__ShowCocoaCursor();
}

SInt32 Copy_Desktop_to_window(WindowRef window)
{
    const Rect global = Port_Rect_Global(window);
    HideWindow_(window);
    MoveWindow_(window, kOffScreenH, kOffScreenV, false);
    ShowWindow_(window);
    platform::eventPump().processPendingEvents();
    if (CGImageRef behind = CGDisplayCreateImageForRect(cgRect(global))) {
        PortDrawing drawing(window);
        if (drawing.context())
            CGContextDrawImage(drawing.context(),
                               CGRectMake(0, 0, global.right - global.left, global.bottom - global.top), behind);
        CGImageRelease(behind);
    }
    MoveWindow_(window, global.left, global.top, false);
    Flush_Window_Port(window);
    return 0;
}

void Test_Copy_Desktop_to_Window()
{
    WindowRef window = nullptr;
    if (WINDOW__Create_New_CARBON_Window(kOverlayWindowClass, 0, Rect{300, 200, 700, 600}, window) != noErr || !window)
        return;
    NSWindow::fromWindowRef(window)->setReleasedWhenClosed(true);
    Copy_Desktop_to_window(window);
}

void Mandelbrot_Dots(SInt32)
{
    WindowRef window = nullptr;
    if (WINDOW__Create_New_CARBON_Window(kDocumentWindowClass, 31, Get_Available_Window_Position_Rect_Main_Screen(), window) !=
            noErr ||
        !window)
        return;
    SetWindowTitleWithCFString_(window, CFSTR("M Dots"));
    NSWindow::fromWindowRef(window)->setReleasedWhenClosed(true);
    ShowWindow_(window);
    const Rect port = Port_Rect(window);
    const int width = port.right - port.left;
    const int height = port.bottom - port.top;
    {
        PortDrawing drawing(window);
        if (!drawing.context())
            return;
        drawing.paint(port, RGBColor{65535, 65535, 65535});
        for (int v = 0; v < height; v += kDotSpacing)
            for (int h = 0; h < width; h += kDotSpacing) {
                const int steps = mandelbrotSteps(-2.5 + 3.5 * h / width, -1.25 + 2.5 * v / height);
                const auto shade = static_cast<UInt16>(65535 - 65535 * steps / kMandelbrotSteps);
                const RGBColor colour = steps == kMandelbrotSteps ? RGBColor{0, 0, 0} : RGBColor{shade, shade, 65535};
                drawing.paint(Rect{static_cast<SInt16>(v), static_cast<SInt16>(h), static_cast<SInt16>(v + 1),
                                   static_cast<SInt16>(h + 1)},
                              colour);
            }
    }
    Flush_Window_Port(window);
}
