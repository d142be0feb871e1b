// Host windows for the tests of the drawing and window calls: one screen 900 high, and every
// window and registry entry that a test leaves is removed afterwards. Windows that were there
// before the test (shared palettes of the program, made once) are not the test's to remove.
#pragma once

#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

class HostWindows : public testing::Test {
protected:
    HostWindows() : earlier_(openWindows())
    {
        platform::setScreenService(&screens_);
    }
    ~HostWindows() override
    {
        while (window_Identification_Struct* entry = g_first_window_Identification_Struct) {
            if (entry->ns_window)
                WINDOW_LIST_PRV__Remove_Window(entry->ns_window);
            else
                WINDOW_LIST_PRV__Remove_Window(entry->window_ref);
        }
        for (NSWindow* window : NSWindow::windows())
            if (!earlier_.count(window))
                DisposeWindow(window->windowRef_());
        SetPort(nullptr);
        platform::setScreenService(nullptr);
    }

    // A titled Cocoa window with the content rectangle (screen coordinates).
    static NSWindow* cocoaWindow(NSRect content, NSWindowStyleMask style = NSWindowStyleMaskTitled)
    {
        return new NSWindow(content, style);
    }

    // A Carbon document window with global content bounds.
    static WindowRef carbonWindow(Rect bounds = {100, 100, 200, 300})
    {
        WindowRef window = nullptr;
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
        return window;
    }

    // The colour of a content pixel of the window's backing image, and the image made white again.
    static RGBColor pixel(WindowRef window, SInt16 h, SInt16 v)
    {
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPortWindowPort(window);
        RGBColor color{};
        GetCPixel(h, v, &color);
        SetPort(saved);
        return color;
    }
    static void whiten(WindowRef window)
    {
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPortWindowPort(window);
        const Rect everything{-32768, -32768, 32767, 32767};
        const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
        ClipRect(&everything);
        RGBBackColor(&white);
        EraseRect(&everything);
        SetPort(saved);
    }

    static std::set<NSWindow*> openWindows()
    {
        const std::vector<NSWindow*> all = NSWindow::windows();
        return {all.begin(), all.end()};
    }

    const std::set<NSWindow*> earlier_;
    NSAutoreleasePool pool_;
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
};
