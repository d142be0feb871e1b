// Fake windows for the window framework tests: one screen 900 high, windows of given types made as
// Cocoa windows or plain Carbon windows and registered, and every window made during the test
// disposed afterwards, which must leave the window registry as the test found it. The windows
// open before the test (the program's own palettes) are their owners' to close.
#pragma once

#include "core/window_services.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

class FakeWindows : public testing::Test {
protected:
    FakeWindows() : before_(NSWindow::windows()), entriesBefore_(registryEntries())
    {
        platform::setScreenService(&screens_);
    }
    ~FakeWindows() override
    {
        for (NSWindow* window : NSWindow::windows())
            if (std::find(before_.begin(), before_.end(), window) == before_.end())
                DisposeWindow(window->windowRef_());
        EXPECT_EQ(registryEntries(), entriesBefore_) << "an entry outlived its window";
        platform::setScreenService(nullptr);
    }

    // A hidden titled Cocoa window, registered with the types unless the base type is 0.
    template <typename Window = NSWindow>
    static Window* cocoa(long baseType, long fullType = 0, void* object = nullptr)
    {
        auto* window = new Window(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        if (baseType)
            WINDOW_LIST_PRV__Add_Window(window, baseType, object, fullType ? fullType : baseType);
        return window;
    }
    // The same, shown in front of the windows of its level.
    template <typename Window = NSWindow>
    static Window* shown(long baseType, long fullType = 0, void* object = nullptr)
    {
        Window* window = cocoa<Window>(baseType, fullType, object);
        window->orderFront();
        return window;
    }
    // A hidden plain Carbon window of the class, registered by its reference unless the type is 0.
    static WindowRef carbon(long type, WindowClass windowClass = kDocumentWindowClass, void* object = nullptr)
    {
        const Rect bounds{100, 100, 200, 300};
        WindowRef window = nullptr;
        EXPECT_EQ(CreateNewWindow(windowClass, kWindowNoAttributes, &bounds, &window), noErr);
        const OSType plain = kPlainCarbonPropertyValue;
        std::ignore = SetWindowProperty(window, kPlainCarbonPropertyCreator, kPlainCarbonPropertyTag, sizeof plain, &plain);
        if (type)
            WINDOW_LIST_PRV__Add_Window(window, type, object, type);
        return window;
    }

private:
    static std::vector<window_Identification_Struct*> registryEntries()
    {
        std::vector<window_Identification_Struct*> entries;
        for (window_Identification_Struct* entry = g_first_window_Identification_Struct; entry; entry = entry->next)
            entries.push_back(entry);
        return entries;
    }

    const std::vector<NSWindow*> before_;
    const std::vector<window_Identification_Struct*> entriesBefore_;

protected:
    NSAutoreleasePool pool_;
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
};
