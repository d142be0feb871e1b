// Window existence, host lookups and disposal over the layer's live windows and the registry.
#include "core/window_services.h"

#include "core/services.h"
#include "core/window_types.h"
#include "platform/appkit/controls/carbon_toolbar.h"

#include <cstdio>

namespace {

bool isPlainCarbon(WindowRef window)
{
    OSType marker = 0;
    ByteCount size = 0;
    return GetWindowProperty(window, kPlainCarbonPropertyCreator, kPlainCarbonPropertyTag, sizeof marker, &size,
                             &marker) == noErr &&
           size == sizeof marker && marker == kPlainCarbonPropertyValue;
}

// The windows of these types carry their own close handling (their delegate's).
SInt32 closeByOwnHandling(WindowRef window)
{
    std::ignore = close_Window_Event(window);
    if (IsValidWindowPtr(window))
        return 0;
    coreServices().WINDOW_LIST_PRV__Remove_Window(window);
    return 1;
}

bool closesByOwnHandling(SInt32 type)
{
    return type >= COMMUNICATION_WINDOW && type <= LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER;
}

// The close of the window by its type: 1 closed, 0 kept, -1 when it closes as a plain window.
SInt32 closeByType(NSWindow* window)
{
    SInt32 type = coreServices().windowType_F_of_NSWindow(window);
    if (type == 0)
        type = coreServices().windowType_F(window->windowRef_());
    if (closesByOwnHandling(type))
        return closeByOwnHandling(window->windowRef_());
    return coreServices().closeByKind(type, window->windowRef_());
}

void closeAndDispose(NSWindow* window)
{
    if (closeByType(window) != -1)
        return;
    coreServices().WINDOW_LIST_PRV__Remove_NSWindow(window);
    coreServices().WINDOW_LIST_PRV__Remove_Window(window->windowRef_());
    DisposeWindow(window->windowRef_());
}

}  // namespace

SInt32 Window_Type(WindowRef window)
{
    return coreServices().windowType_F(window);
}

Boolean Window_Exists(WindowRef window)
{
    return IsValidWindowPtr(window);
}

Boolean Window_Exists(NSWindow* window)
{
    return NSWindow::isLive(window);
}

NSWindow* NSWindow___from_COCOA_created_WindowRef(WindowRef window)
{
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (!host || isPlainCarbon(window) || host->carbonClass() != 0)
        return nullptr;
    return host;
}

NSWindow* NSWindow___from_ANY_WindowRef(WindowRef window)
{
    return NSWindow::fromWindowRef(window);
}

Boolean NSWindow__description_contains(NSWindow* window, CFStringRef text)
{
    if (!window || !text || CFStringGetLength(text) == 0)
        return false;
    const auto description = CFRef<CFStringRef>::adopt(window->copyDescription());
    return description && CFStringFind(description, text, 0).location != kCFNotFound;
}

SInt32 WINDOW__Close_Dispose_Window(WindowRef window)
{
    NSWindow* live = NSWindow::fromWindowRef(window);
    if (!live)
        return -1;
    closeAndDispose(live);
    coreServices().WINDOW__After_Close(true);
    return 0;
}

SInt32 WINDOW__Close_Dispose_Window(NSWindow* window)
{
    if (!NSWindow::isLive(window))
        return -1;
    closeAndDispose(window);
    coreServices().WINDOW__After_Close(false);
    return 0;
}

SInt32 WINDOW__Close_Dispose_Window_from_Close_Box(NSWindow* window)
{
    if (!NSWindow::isLive(window))
        return -1;
    if (const SInt32 closed = closeByType(window); closed != -1)
        return closed;
    if (NSWindowDelegate* delegate = window->delegate(); delegate && !delegate->windowShouldClose(window))
        return NSWindow::isLive(window) ? 0 : 1;
    // A closed window can no longer be disposed through its reference: one that the toolbox made
    // gives back the reference it was made with now.
    if (window->carbonClass() != 0)
        DisposeWindow(window->windowRef_());
    else
        window->close();
    return 1;
}

OSStatus close_Window_Event(WindowRef window)
{
    if (!window) {
        std::fputs("Invalid parameter for close_window_Event\n", stderr);
        return paramErr;
    }
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (!host) {
        std::fprintf(stderr, "Error sending event - %d\n", static_cast<int>(eventNotHandledErr));
        return eventNotHandledErr;
    }
    if (NSWindowDelegate* delegate = host->delegate(); delegate && !delegate->windowShouldClose(host))
        return noErr;
    host->close();
    return noErr;
}

SInt32 DisposeWindow_Safely(WindowRef& window)
{
    if (!IsValidWindowPtr(window))
        return -1;
    DisposeWindow(window);
    window = nullptr;
    return 0;
}

Rect Port_Rect(WindowRef window)
{
    Rect r{0, 0, 0, 0};
    GetWindowPortBounds(window, &r);
    return r;
}

Rect Port_Rect_Global(WindowRef window)
{
    Rect r{0, 0, 0, 0};
    std::ignore = GetWindowBounds(window, kWindowGlobalPortRgn, &r);
    return r;
}

void LocalToGlobal_Rect(Rect& r)
{
    Point topLeft{r.top, r.left};
    Point bottomRight{r.bottom, r.right};
    LocalToGlobal(&topLeft);
    LocalToGlobal(&bottomRight);
    r = {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}
