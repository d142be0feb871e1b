// The screen tests: the screen-copy window stays where it was asked for, Escape held at the
// start ends the magnifier before it shows, the motion view needs a movie, the pixel probe marks
// the point it reads, and the drawing demonstration draws the pasteboard's picture.
#include "developer/screen_tests.h"

#include "core/window_calls.h"
#include "core/window_services.h"
#include "ui/pasteboard_types.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/port_drawing.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

namespace {

std::size_t visibleWindows()
{
    std::size_t count = 0;
    for (NSWindow* window : NSWindow::windows())
        count += window->isVisible();
    return count;
}

TEST(ScreenTests, TheScreenCopyWindowOpensWhereItWasAskedFor)
{
    const std::size_t before = visibleWindows();
    Test_Copy_Desktop_to_Window();
    ASSERT_EQ(visibleWindows(), before + 1);
    NSWindow* copy = nullptr;
    for (NSWindow* window : NSWindow::windows())
        if (window->isVisible() && window->frame().size.width == 400)
            copy = window;
    ASSERT_NE(copy, nullptr);
    const Rect global = Port_Rect_Global(copy->windowRef_());
    EXPECT_EQ(global.top, 300);
    EXPECT_EQ(global.left, 200);
    EXPECT_EQ(global.bottom, 700);
    EXPECT_EQ(global.right, 600);
    copy->close();
}

TEST(ScreenTests, EscapeHeldEndsTheMagnifierBeforeItShows)
{
    OpaqueEventRef escape;
    escape.eventClass = kEventClassKeyboard;
    escape.eventKind = kEventRawKeyDown;
    escape.keyCode = 53;
    platform::recordInputEvent(escape);
    const std::size_t before = visibleWindows();
    Test_Magnify();
    EXPECT_EQ(visibleWindows(), before);
    platform::releaseAllInput();
}

// A pump whose mouse button is always down: every wait for a press ends at once.
class PressingPump : public platform::EventPump {
public:
    PressingPump() { platform::setEventPump(this); }
    ~PressingPump() override { platform::setEventPump(nullptr); }
    void processPendingEvents() override {}
    void dispatchNextEvent(double) override {}
    bool takeInputEvent(double) override { return true; }
    void runUntilEvent(double) override {}
    UInt32 mouseButtons() override { return platform::kPrimaryMouseButton; }
    void sleep(double) override {}
};

NSWindow* windowTitled(const std::string& title)
{
    for (NSWindow* window : NSWindow::windows())
        if (window->title() && CFStringToUTF8(window->title()) == title)
            return window;
    return nullptr;
}

RGBColor pixelOf(WindowRef window, SInt16 h, SInt16 v)
{
    SetPortWindowPort(window);
    RGBColor colour{};
    GetCPixel(h, v, &colour);
    return colour;
}

TEST(ScreenTests, TestMotionWithoutAMovieDoesNothing)
{
    const std::size_t before = visibleWindows();
    DoMenu_Test_Motion();
    EXPECT_EQ(visibleWindows(), before);
}

TEST(ScreenTests, ThePixelProbeMarksThePointAndClosesItsWindow)
{
    WindowRef window = nullptr;
    ASSERT_EQ(WINDOW__Create_New_CARBON_Window(kDocumentWindowClass, 0, Rect{100, 100, 300, 400}, window), noErr);
    ShowWindow_(window);
    SelectWindow_(window);
    {
        PortDrawing drawing(window);
        drawing.paint(Rect{0, 0, 200, 300}, RGBColor{65535, 65535, 65535});
    }
    const Rect global = Port_Rect_Global(window);
    OpaqueEventRef press;
    press.eventClass = kEventClassMouse;
    press.eventKind = kEventMouseDown;
    press.where = Point{static_cast<SInt16>(global.top + 50), static_cast<SInt16>(global.left + 60)};
    platform::recordInputEvent(press);
    {
        PressingPump pump;
        Test_It_Get_Colour_of_Point_in_Window();
    }
    platform::releaseAllInput();
    EXPECT_EQ(windowTitled("untitled 2"), nullptr);
    for (const auto& [h, v] : {std::pair{56, 46}, std::pair{64, 54}, std::pair{60, 50}}) {
        const RGBColor mark = pixelOf(window, h, v);
        EXPECT_LT(mark.red + mark.green + mark.blue, 3 * 8000) << h << ", " << v;
    }
    const RGBColor clear = pixelOf(window, 80, 50);
    EXPECT_GT(clear.red, 60000);
    DisposeWindow(window);
}

TEST(ScreenTests, TheDrawingDemonstrationDrawsThePasteboardPicture)
{
    CGContextRef bitmap = CGBitmapContextCreate(20, 20);
    CGContextSetRGBFillColor(bitmap, 1, 0, 0, 1);
    CGContextFillRect(bitmap, CGRectMake(0, 0, 20, 20));
    const CFRef<CGImageRef> red = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(bitmap));
    CGContextRelease(bitmap);
    const CFRef<CFDataRef> png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(red.get()));
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    const void* types[] = {kPasteboardTypePICT};
    const CFRef<CFArrayRef> declared = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks));
    pasteboard->declareTypes_owner(declared.get(), nullptr);
    ASSERT_TRUE(pasteboard->setData_forType(png.get(), kPasteboardTypePICT));

    EXPECT_EQ(COCOA__Demo_Draw_NSImage_in_NSGraphicsContext(), 0);
    NSWindow* demo = windowTitled("window test");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(windowType_BASE(demo->windowRef_()), 152);
    const RGBColor picture = pixelOf(demo->windowRef_(), 260, 60);
    EXPECT_GT(picture.red, 60000);
    EXPECT_LT(picture.green, 5000);
    demo->close();
}

}  // namespace
