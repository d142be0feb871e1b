#include "core/window_calls.h"

#include "core/flags.h"
#include "core/window_services.h"
#include "host_windows.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Counts the redraw requests posted for one window while it lives.
class RedrawRequests {
public:
    explicit RedrawRequests(NSWindow* window)
        : token_(NSNotificationCenter::defaultCenter()->addObserver(
              KQWindowRedrawRequestedNotification, window, [this](const NSNotification&) { ++count; }))
    {
    }
    ~RedrawRequests() { NSNotificationCenter::defaultCenter()->removeObserver(token_); }
    RedrawRequests(const RedrawRequests&) = delete;
    RedrawRequests& operator=(const RedrawRequests&) = delete;
    int count = 0;

private:
    NSNotificationCenter::Token token_;
};

class RefusingDelegate : public NSWindowDelegate {
public:
    bool windowShouldClose(NSWindow*) override { return false; }
};

CFRef<CFStringRef> request(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string addressText(const void* window)
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

// Runs the main queue until everything posted so far has been handled.
void drainMainQueue()
{
    bool done = false;
    dispatch_async_main([&] { done = true; });
    testsupport::runUntil([&] { return done; });
}

using WindowCalls = HostWindows;

}  // namespace

TEST_F(WindowCalls, MoveAndSizeFollowThePositionRule)
{
    NSWindow* window = cocoaWindow(NSMakeRect(0, 0, 500, 300));
    MoveWindow_(window->windowRef_(), 100, 50, true);
    EXPECT_EQ(window->frame().origin, NSMakePoint(100, 550));

    SizeWindow_(window->windowRef_(), 400, 300, false);
    EXPECT_EQ(window->frame(), NSMakeRect(100, 550, 400, 322));
    EXPECT_EQ(WINDOW__SizeWindow(window, nullptr, 200, 100, false), 1);
    EXPECT_EQ(window->frame(), NSMakeRect(100, 750, 200, 122));   // the top edge stays at 872

    const WindowRef carbon = carbonWindow();
    EXPECT_EQ(WINDOW__MoveWindow(nullptr, carbon, 10, 20, false), 2);
    EXPECT_EQ(Port_Rect_Global(carbon).top, 20);
    EXPECT_EQ(WINDOW__MoveWindow(nullptr, nullptr, 10, 20, false), 0);
}

TEST_F(WindowCalls, CloseRequestsResolveOnlyLiveWindows)
{
    NSWindow* window = cocoaWindow(NSMakeRect(0, 0, 100, 100));
    const WindowRef ref = window->windowRef_();
    WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, nullptr, TIMELINE_WINDOW);
    NSWindow* bystander = cocoaWindow(NSMakeRect(0, 0, 100, 100));

    EXPECT_EQ(WINDOW__Close_Window_using_EVENT(window, ref), 0);
    EXPECT_TRUE(NSWindow::isLive(window));   // closed later, by the event loop
    drainMainQueue();   // the second request finds the window gone and does nothing
    EXPECT_FALSE(NSWindow::isLive(window));
    EXPECT_EQ(windowType_F(ref), 0);
    ASSERT_TRUE(NSWindow::isLive(bystander));

    const std::string live = addressText(bystander);
    const std::vector<std::string> ignored = {
        "<WindowRef>" + addressText(window) + "</WindowRef>",   // a window that has gone
        "<NSWindow>" + live + "1</NSWindow>",
        "<NSWindow>" + live + "x</NSWindow>",
        "<NSWindow></NSWindow>",
        "<NSWindow>-" + live + "</NSWindow>",
        "<NSWindow>99999999999999999999999999</NSWindow>",
        "<NSWindow>" + live,
    };
    for (const std::string& text : ignored) {
        EXPECT_EQ(WINDOW__Close_Window_using_CFString(request(text).get()), 0);
        EXPECT_TRUE(NSWindow::isLive(bystander)) << text;
    }
    EXPECT_EQ(WINDOW__Close_Window_using_CFString(nullptr), -1);
    EXPECT_EQ(WINDOW__Close_Window_using_CFString(request("<WindowRef>" + live + "</WindowRef>").get()), 0);
    EXPECT_FALSE(NSWindow::isLive(bystander));
}

// The request names the window; the timeline window's library redraws those of timelines
// (tests/timeline/window/window_follows_changes_test.cpp).
TEST_F(WindowCalls, RedrawRequestsReachOnlyLiveWindows)
{
    NSWindow* window = cocoaWindow(NSMakeRect(0, 0, 100, 100));
    NSWindow* otherWindow = cocoaWindow(NSMakeRect(0, 0, 100, 100));
    RedrawRequests requests(window);
    RedrawRequests otherRequests(otherWindow);

    const auto redraw = [](NSWindow* target) {
        return WINDOW__Redraw_NSWindow_using_CFString(request("<NSWindow>" + addressText(target) + "</NSWindow>").get());
    };
    EXPECT_EQ(redraw(window), 0);
    EXPECT_EQ(requests.count, 1);
    EXPECT_EQ(otherRequests.count, 0);

    window->close();
    EXPECT_EQ(redraw(window), 0);
    EXPECT_EQ(requests.count, 1);
    EXPECT_EQ(WINDOW__Redraw_NSWindow_using_CFString(nullptr), -1);
    EXPECT_EQ(requests.count + otherRequests.count, 1);
}

TEST_F(WindowCalls, CloseRespectsTheDelegateAndClearsTheVariable)
{
    RefusingDelegate refusing;
    NSWindow* window = cocoaWindow(NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    const WindowRef ref = window->windowRef_();
    WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, nullptr, TIMELINE_WINDOW);
    window->orderFront();
    window->setDelegate(&refusing);

    NSWindow* variable = window;
    EXPECT_EQ(WINDOW__Close(variable), 0);
    EXPECT_EQ(variable, window);
    EXPECT_EQ(windowType_F(window), TIMELINE_WINDOW);

    window->setDelegate(nullptr);
    EXPECT_EQ(WINDOW__Close(variable), 0);
    EXPECT_EQ(variable, nullptr);
    EXPECT_EQ(windowType_F(ref), 0);
    EXPECT_EQ(WINDOW__Close(variable), -1);

    NSWindow* cocoa = cocoaWindow(NSMakeRect(0, 0, 100, 100));
    WindowRef cocoaRef = cocoa->windowRef_();
    EXPECT_EQ(WINDOW__DisposeWindow_Safely(cocoa, cocoaRef), 0);
    EXPECT_EQ(cocoaRef, nullptr);
    EXPECT_NE(cocoa, nullptr);
    EXPECT_FALSE(NSWindow::isLive(cocoa));
}

TEST_F(WindowCalls, RestoringTheOrderSkipsHiddenWindows)
{
    NSWindow* a = cocoaWindow(NSMakeRect(0, 0, 100, 100));
    NSWindow* b = cocoaWindow(NSMakeRect(0, 0, 100, 100));
    NSWindow* c = cocoaWindow(NSMakeRect(0, 0, 100, 100));
    NSWindow* d = cocoaWindow(NSMakeRect(0, 0, 100, 100));
    for (NSWindow* w : {a, c, d})
        w->orderFront();   // front to back: d, c, a, b (hidden)
    const void* list[] = {a, b, c};
    const CFRef<CFArrayRef> windows = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, list, 3, nullptr));
    WINDOW_LIST__Restore_window_order(windows.get());
    const std::vector<NSWindow*> order = NSWindow::windows();
    const auto at = [&](NSWindow* w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_EQ(at(c), at(a) + 1);
    EXPECT_FALSE(b->isVisible());
}

TEST_F(WindowCalls, TitlesOfBothFaces)
{
    NSWindow* window = cocoaWindow(NSMakeRect(0, 0, 100, 100));
    WINDOW__SetWTitle(window, nullptr, PSTR("Match 1"));
    EXPECT_EQ(CFStringToUTF8(window->title()), "Match 1");
    EXPECT_EQ(SetWindowTitleWithCFString_(window->windowRef_(), nullptr), -1);
    EXPECT_EQ(CFStringToUTF8(window->title()), "Match 1");

    Str255 title{};
    GetWTitle_(window->windowRef_(), title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Match 1");

    CFStringRef copy = nullptr;
    WINDOW__Copy_Window_Title(nullptr, window->windowRef_(), &copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CFStringToUTF8(copy), "Match 1");
    CFRelease(copy);

    CFMutableStringRef mutableCopy = nullptr;
    EXPECT_EQ(CFString__Copy_Window_Title(nullptr, &mutableCopy), -1);
    EXPECT_EQ(WINDOW__Get_Window_Title(nullptr, nullptr), nullptr);

    const CFStringRef key = CFSTR("drawing");
    WINDOW__Set_Window_Property(window, key, CFSTR("pen"));
    CFStringRef value = nullptr;
    WINDOW__Get_Window_Property(window, key, &value);
    EXPECT_EQ(CFStringToUTF8(value), "pen");
    WINDOW__Get_Window_Property(window, CFSTR("other"), &value);
    EXPECT_EQ(value, nullptr);
}

TEST_F(WindowCalls, PlainCarbonWindowsAndFullScreenChecks)
{
    NSWindow* front = cocoaWindow(NSMakeRect(0, 0, 100, 100));
    front->orderFront();
    WindowRef plain = nullptr;
    ASSERT_EQ(WINDOW__Create_New_CARBON_Window(kDocumentWindowClass, kWindowNoAttributes, {10, 10, 50, 50}, plain), noErr);
    EXPECT_FALSE(IsWindowVisible(plain));
    EXPECT_EQ(NSWindow___from_COCOA_created_WindowRef(plain), nullptr);
    EXPECT_EQ(NSWindow___from_ANY_WindowRef(plain), NSWindow::fromWindowRef(plain));
    EXPECT_EQ(NSWindow::windows().back(), NSWindow::fromWindowRef(plain));
    const RGBColor color = NSWindow::fromWindowRef(plain)->contentColor();
    EXPECT_EQ(color.red + color.green + color.blue, 0);

    EXPECT_EQ(WINDOW__Does_Full_Screen_Window_Exist(), 0);
    WINDOW_LIST_PRV__Add_Window(front, FULL_SCREEN_CODE_WINDOW, nullptr, FULL_SCREEN_CODE_WINDOW);
    EXPECT_EQ(KQWINDOWDoesFullScreenCodeWindowExist(), 1);
    WINDOW_LIST_PRV__Remove_Window(front);
    g_FULL_SCREEN__MOVIES_ON = 1;
    EXPECT_EQ(WINDOW__Does_Full_Screen_Window_Exist(), 1);
    g_FULL_SCREEN__MOVIES_ON = 0;
}

// The windows with their own close handling close as their close box asks: their delegate may
// keep them, and a closed one leaves the registry.
TEST_F(WindowCalls, OwnCloseHandlingAsksTheDelegate)
{
    for (const SInt32 type : {COMMUNICATION_WINDOW, PREFERENCES_WINDOW_CARBON, LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER}) {
        RefusingDelegate refusing;
        NSWindow* window = cocoaWindow(NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        const WindowRef ref = window->windowRef_();
        WINDOW_LIST_PRV__Add_Window(window, type, nullptr, type);
        window->setDelegate(&refusing);
        EXPECT_EQ(WINDOW__Close_Dispose_Window(ref), 0);
        EXPECT_TRUE(NSWindow::isLive(window)) << type;
        EXPECT_EQ(windowType_F(ref), type);

        window->setDelegate(nullptr);
        EXPECT_EQ(WINDOW__Close_Dispose_Window(ref), 0);
        EXPECT_FALSE(NSWindow::isLive(window)) << type;
        EXPECT_EQ(windowType_F(ref), 0);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(close_Window_Event(nullptr), paramErr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Invalid parameter for close_window_Event\n");
}
