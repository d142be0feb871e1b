#include "core/window_services.h"
#include "platform/appkit/services/notification_center.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_type_lookups.h"
#include "platform/toolbox/windows/window.h"

#include <gtest/gtest.h>

namespace {

class WindowExistence : public testing::Test {
protected:
    ~WindowExistence() override
    {
        g_dont_select_window = 0;
        for (NSWindow* window : made) {
            if (NSWindow::isLive(window))
                window->close();
        }
        for (WindowRef window : madeCarbon)
            DisposeWindow(window);
    }

    NSWindow* shown(double x)
    {
        NSWindow* window = new NSWindow(NSMakeRect(x, 100, 200, 100), NSWindowStyleMaskTitled);
        window->orderFront();
        made.push_back(window);
        return window;
    }

    WindowRef carbon()
    {
        Rect bounds{100, 100, 200, 300};
        WindowRef window = nullptr;
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
        madeCarbon.push_back(window);
        return window;
    }

    std::vector<NSWindow*> made;
    std::vector<WindowRef> madeCarbon;   // disposed, which also lets them go
};

TEST_F(WindowExistence, ExistenceOfNullClosedAndLiveWindows)
{
    NSWindow* closed = shown(0);
    NSWindow* live = shown(300);
    closed->close();
    EXPECT_EQ(Exists(nullptr), 0);
    EXPECT_EQ(Exists(closed), 0);
    EXPECT_EQ(Exists(live), 1);
    EXPECT_EQ(Not(nullptr), 1);
    EXPECT_EQ(Not(closed), 1);
    EXPECT_EQ(Not(live), 0);
    // A Cocoa window given decides alone.
    EXPECT_EQ(WINDOW__Window_Exists(closed, live->windowRef_()), 0);
    EXPECT_EQ(WINDOW__Window_Exists(nullptr, live->windowRef_()), 1);
    EXPECT_EQ(WINDOW__Window_Exists(nullptr, nullptr), 0);
}

TEST_F(WindowExistence, DisposingThroughACopyKeepsTheVariable)
{
    WindowRef window = carbon();
    WindowRef copy = window;
    EXPECT_EQ(DisposeWindow_(copy), 0);
    EXPECT_EQ(copy, window);
    EXPECT_EQ(DisposeWindow_(copy), -1);
    WindowRef none = nullptr;
    EXPECT_EQ(DisposeWindow_Safely(none), -1);
}

int g_clicks_between_windows = 0;

TEST_F(WindowExistence, SelectionRespectsTheBlock)
{
    g_clicks_between_windows = 0;
    const NSNotificationCenter::Token token = NSNotificationCenter::defaultCenter()->addObserver(
        KQWindowSelectedManuallyNotification, nullptr, [](const NSNotification&) { ++g_clicks_between_windows; });
    NSWindow* back = shown(0);
    NSWindow* front = shown(300);
    ASSERT_EQ(GetWindowList(), front->windowRef_());
    g_dont_select_window = 1;
    SelectWindow_manual(back);
    EXPECT_EQ(GetWindowList(), front->windowRef_());
    EXPECT_EQ(g_clicks_between_windows, 0);
    g_dont_select_window = 0;
    SelectWindow_manual(back);
    EXPECT_EQ(GetWindowList(), back->windowRef_());
    EXPECT_EQ(g_clicks_between_windows, 1) << "selecting ends as a click between windows";
    EXPECT_EQ(SelectWindow_manual(nullptr), 0);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(WindowExistence, CarbonWindowsAreToldApart)
{
    WindowRef plain = carbon();
    NSWindow* cocoa = shown(0);
    EXPECT_TRUE(WINDOW__is_a_Carbon_window(NSWindow::fromWindowRef(plain)));
    EXPECT_EQ(Get_Window_Class(plain), kDocumentWindowClass);
    EXPECT_FALSE(WINDOW__is_a_Carbon_window(cocoa));
    EXPECT_EQ(Get_Window_Class(cocoa), 0u);
    EXPECT_FALSE(WINDOW__is_a_Carbon_window(nullptr));
}

}  // namespace
