#include "developer/screen_tests.h"

#include "core/rectangles.h"
#include "core/console.h"
#include "core/event_pump.h"
#include "core/input_loops.h"
#include "core/input_state.h"
#include "core/numeric.h"
#include "core/pictures.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "movie/movie_control.h"
#include "movie/movie_frame_pictures.h"
#include "ui/pasteboard_types.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/screen_image.h"
#include "platform/appkit/services/workspace.h"
#include "platform/toolbox/events.h"
#include "ui/pasteboard_types.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/windows/window_registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr SInt16 kLensSize = 300;
constexpr SInt16 kOffScreenH = 3700;
constexpr SInt16 kOffScreenV = 400;
constexpr double kPassWait = 0.01;
constexpr int kDotSpacing = 2;
constexpr int kMandelbrotSteps = 64;
constexpr double kTickSeconds = 1.0 / 60;
constexpr long kMotionWindowType = 103;
constexpr long kDemoWindowType = 152;
constexpr TimeValue kMotionStep = 25;
// QuickDraw transfer modes of the motion view (the bit copy copies the pixels in every mode).
constexpr SInt16 kPatCopy = 8;
constexpr SInt16 kPatBic = 11;
constexpr int kDemoCount = 5;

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
    CGRect rect;
    Copy_Rect_to_HIRect(rect, r);
    return rect;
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
        if (EVENT__Loop_Pass_Ends(kPassWait, kLoopEscapeKey, true))
            break;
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
    std::ignore = SetWindowTitleWithCFString_(window, CFSTR("M Dots"));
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

namespace {

// Dispatches what is waiting, then waits until a mouse button is down or input arrives.
void waitForPressOrEvent()
{
    platform::EventPump& pump = platform::eventPump();
    pump.processPendingEvents();
    while (!pump.mouseButtons() && !pump.takeInputEvent(10 * kTickSeconds) && !EVENT__Program_Is_Ending()) {
    }
}

WindowRef newRegisteredWindow(const Rect& bounds, WindowAttributes attributes, long type)
{
    WindowRef window = nullptr;
    if (WINDOW__Create_New_CARBON_Window(kDocumentWindowClass, attributes, bounds, window) != noErr || !window)
        return nullptr;
    NSWindow::fromWindowRef(window)->setReleasedWhenClosed(true);
    WINDOW_LIST_PRV__Add_Window(window, type, nullptr, type);
    return window;
}

CFRef<CFStringRef> cfText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// Draws the movie's picture at the time with its top-left corner at the point, and copies it onto
// the rectangle just below.
void drawMoviePicture(Movie movie, TimeValue time, Point at, SInt16 mode)
{
    const platform::media::StillFrame frame = GetMoviePict_(movie, time, 2);
    const CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(platform::media::NewCGImageFromStillFrame(frame));
    PicHandle picture = NewPictureFromImage(image.get());
    if (!picture)
        return;
    const Rect placed{at.v, at.h, static_cast<SInt16>(at.v + picture->picFrame.bottom),
                      static_cast<SInt16>(at.h + picture->picFrame.right)};
    DrawPicture(picture, &placed);
    KillPicture(picture);
    const SInt16 height = placed.bottom - placed.top;
    const Rect below{placed.bottom, placed.left, static_cast<SInt16>(placed.bottom + height), placed.right};
    GrafPtr port = nullptr;
    GetPort(&port);
    CopyBits(GetPortBitMapForCopyBits(port), GetPortBitMapForCopyBits(port), &placed, &below, mode, nullptr);
}

void drawPictureAt(PicHandle picture, SInt16 h, SInt16 v)
{
    const Rect placed{v, h, static_cast<SInt16>(v + picture->picFrame.bottom - picture->picFrame.top),
                      static_cast<SInt16>(h + picture->picFrame.right - picture->picFrame.left)};
    DrawPicture(picture, &placed);
}

void drawRandomLines(WindowRef window)
{
    PortDrawing drawing(window);
    CGContextRef context = drawing.context();
    if (!context)
        return;
    CGContextSetLineWidth(context, 10);
    for (int i = 0; i < kDemoCount; ++i) {
        CGContextSetRGBStrokeColor(context, Random_01(), Random_01(), Random_01(), 1);
        CGContextMoveToPoint(context, 400, 0);
        CGContextAddLineToPoint(context, Random_01(1000), Random_01(1000));
        CGContextStrokePath(context);
    }
}

CFRef<NSImage*> userFolderIcon()
{
    const char* home = std::getenv("HOME");
    return platform::iconForFile(home ? home : "/");
}

void drawIcons(NSWindow* window, const NSImage* icon)
{
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithWindow(window));
    if (NSGraphicsContext* context = NSGraphicsContext::currentContext()) {
        for (int i = 0; icon && i < kDemoCount; ++i)
            icon->drawInRect(NSMakeRect(Random_01(900), Random_01(450), 200, 200), 0.5);
        context->flushGraphics();
    }
    NSGraphicsContext::restoreGraphicsState();
}

// The icon as a picture, a quarter of its size at (50, 50).
void drawReducedPicture(const NSImage* icon)
{
    PicHandle picture = Copy_NSImage_to_PICT(icon);
    if (!picture) {
        Show_("FAILED pict", 1);
        return;
    }
    const Rect reduced{50, 50, static_cast<SInt16>(50 + picture->picFrame.bottom / 4),
                       static_cast<SInt16>(50 + picture->picFrame.right / 4)};
    DrawPicture(picture, &reduced);
    Show_("paste PICT DATA 1 - ns", 1);
    KillPicture(picture);
}

void drawPasteboardPictures()
{
    PicHandle picture = nullptr;
    if (PASTE_BOARD___Does_TYPE_exist(kPasteboardTypePICT)) {
        Show_("paste PICT DATA", 1);
        std::ignore = Copy_PICT_in_ClipBoard_to_Pic_Handle(picture);
        if (picture)
            drawPictureAt(picture, 250, 50);
        KillPicture(picture);
    }
    PASTE_BOARD_NS__Copy_TIFF_in_Pasteboard_To_PicHandle(picture);
    if (picture)
        drawPictureAt(picture, 350, 350);
    KillPicture(picture);
}

}  // namespace

void Test_It_Get_Colour_of_Point_in_Window()
{
    WindowRef front = FrontNonFloatingWindow();
    if (!front)
        return;
    SetPortWindowPort(front);
    const Rect port = Port_Rect(front);
    ClipRect(&port);
    waitForPressOrEvent();
    SetPortWindowPort(front);
    Point mouse{};
    GetGlobalMouse(&mouse);
    GlobalToLocal(&mouse);
    RGBColor colour{};
    GetCPixel(mouse.h, mouse.v, &colour);
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    MoveTo(mouse.h - 4, mouse.v - 4);
    LineTo(mouse.h + 4, mouse.v + 4);
    MoveTo(mouse.h - 4, mouse.v + 4);
    LineTo(mouse.h + 4, mouse.v - 4);
    Flush_Window_Port(front);
    waitForPressOrEvent();
    WindowRef shown = nullptr;
    if (WINDOW__Create_New_CARBON_Window(kDocumentWindowClass, kWindowCloseBoxAttribute,
                                         Get_Available_Window_Position_Rect_2_screens(), shown) != noErr ||
        !shown)
        return;
    std::ignore = SetWindowTitleWithCFString_(shown, CFSTR("untitled 2"));
    ShowWindow_(shown);
    SelectWindow_(shown);
    {
        PortDrawing drawing(shown);
        const RGBColor ink{0, 0, 0};
        const UInt16 parts[] = {colour.red, colour.green, colour.blue};
        for (int line = 0; line < 3 && drawing.context(); ++line)
            drawing.text(cfText(std::to_string(parts[line])).get(), 10, 16 * (5 + line), ink, 12, false);
    }
    Flush_Window_Port(shown);
    waitForPressOrEvent();
    DisposeWindow(shown);
}

void DoMenu_Test_Motion()
{
    WindowRef movieWindow = nullptr;
    Movie movie = nullptr;
    if (!Get_Front_Movie_Window_and_Movie(movieWindow, movie) || !movie)
        return;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    WindowRef window = newRegisteredWindow(Rect{50, 50, 650, 450}, kWindowCloseBoxAttribute, kMotionWindowType);
    if (!window)
        return;
    std::ignore = SetWindowTitleWithCFString_(window, CFSTR(""));
    ShowWindow_(window);
    SelectWindow_(window);
    SetPortWindowPort(window);
    PenNormal();
    Point pen{};
    GetPen(&pen);
    pen.h += 2;
    const TimeValue now = GetMovieTime(movie, nullptr);
    drawMoviePicture(movie, now, pen, kPatCopy);
    Flush_Window_Port(window);
    platform::eventPump().sleep(20 * kTickSeconds);
    drawMoviePicture(movie, now + kMotionStep, pen, kPatBic);
    Flush_Window_Port(window);
    platform::eventPump().sleep(20 * kTickSeconds);
    PenNormal();
    SetPort(saved);
}

SInt32 COCOA__Demo_Draw_NSImage_in_NSGraphicsContext()
{
    WindowRef window = newRegisteredWindow(Rect{100, 100, 900, 1500}, 31, kDemoWindowType);
    if (!window)
        return 0;
    SetPortWindowPort(window);
    ShowWindow_(window);
    drawRandomLines(window);
    const CFRef<NSImage*> icon = userFolderIcon();
    NSWindow* cocoa = NSWindow::fromWindowRef(window);
    cocoa->makeKeyAndOrderFront();
    cocoa->setTitle(CFSTR("window test"));
    drawIcons(cocoa, icon.get());
    SetPortWindowPort(window);
    drawReducedPicture(icon.get());
    drawPasteboardPictures();
    Flush_Window_Port(window);
    core::handlePendingEvents();
    return 0;
}
