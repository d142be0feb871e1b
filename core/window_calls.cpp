// The Window Manager calls on host windows, and the close and redraw requests.
#include "core/window_calls.h"

#include "core/error_log.h"
#include "core/flags.h"
#include "core/services.h"
#include "core/text/string_conversions.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/timer.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

const CFStringRef KQWindowRedrawRequestedNotification = CFSTR("KQWindowRedrawRequestedNotification");

namespace {

constexpr double kShowWakeDelay = 2.0;

// An empty task a little later, which wakes the event loop once more.
void scheduleWake()
{
    NSTimer::scheduledTimerWithTimeInterval(kShowWakeDelay, false, [](NSTimer*) {});
}

void moveHost(NSWindow* host, SInt16 h, SInt16 v)
{
    const CGFloat contentHeight = host->contentRectForFrameRect(host->frame()).size.height;
    host->setFrameOrigin(NSMakePoint(h, platform::mainScreenHeight() - v - contentHeight));
}

void sizeHost(NSWindow* host, SInt16 width, SInt16 height)
{
    const NSRect frame = host->frame();
    const CGFloat titleBar = frame.size.height - host->contentRectForFrameRect(frame).size.height;
    const CGFloat newHeight = height + titleBar;
    const CGFloat top = frame.origin.y + frame.size.height;
    host->setFrame_display(NSMakeRect(frame.origin.x, top - newHeight, width, newHeight), false);
}

std::string requestText(std::string_view tag, const void* address)
{
    return "<" + std::string(tag) + ">" + std::to_string(reinterpret_cast<std::uintptr_t>(address)) + "</" +
           std::string(tag) + ">";
}

void postClose(std::string_view tag, const void* address)
{
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(requestText(tag, address)));
    dispatch_async_main([text] { WINDOW__Close_Window_using_CFString(text.get()); });
}

// The live window whose address stands in decimal between <tag> and </tag>; null when the text
// holds no such number or no live window has that address.
WindowRef windowNamedIn(const std::string& text, std::string_view tag)
{
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    const std::size_t start = text.find(open);
    if (start == std::string::npos)
        return nullptr;
    const std::size_t first = start + open.size();
    const std::size_t end = text.find(close, first);
    if (end == std::string::npos || end == first)
        return nullptr;
    std::uintptr_t address = 0;
    const char* digits = text.data() + first;
    const auto [stop, error] = std::from_chars(digits, text.data() + end, address);
    if (error != std::errc() || stop != text.data() + end)
        return nullptr;
    return platform::liveWindowAtAddress(address);
}

void setCarbonTitle(WindowRef ref, ConstStr255Param title)
{
    CFStringRef text = nullptr;
    Copy_pStr_to_cfString(title, &text);
    if (text) {
        std::ignore = SetWindowTitleWithCFString(ref, text);
        CFRelease(text);
    }
}

}  // namespace

// Showing, hiding, ordering.

void ShowWindow_(WindowRef ref)
{
    if (NSWindow* host = NSWindow___from_COCOA_created_WindowRef(ref)) {
        ShowWindow(ref);
        host->orderFront();
        scheduleWake();
        return;
    }
    if (NSWindow* any = NSWindow___from_ANY_WindowRef(ref))
        any->orderFront();
    ShowWindow(ref);
}

SInt32 WINDOW__ShowWindow(NSWindow* nswindow, WindowRef ref)
{
    if (!nswindow && !ref)
        return 0;
    if (!nswindow)
        nswindow = NSWindow___from_ANY_WindowRef(ref);
    if (ref)
        ShowWindow(ref);
    if (nswindow)
        nswindow->orderFront();
    scheduleWake();
    return 0;
}

void HideWindow_(WindowRef ref)
{
    if (NSWindow* host = NSWindow___from_COCOA_created_WindowRef(ref)) {
        HideWindow(ref);
        host->orderOut();
        return;
    }
    HideWindow(ref);
}

SInt32 WINDOW__HideWindow(NSWindow* nswindow, WindowRef ref)
{
    if (!nswindow && !ref)
        return 0;
    if (!nswindow)
        nswindow = NSWindow___from_ANY_WindowRef(ref);
    if (ref)
        HideWindow(ref);
    if (nswindow)
        nswindow->orderOut();
    return 0;
}

SInt32 SelectWindow_(WindowRef ref)
{
    if (!ref)
        return 0;
    if (NSWindow* any = NSWindow___from_ANY_WindowRef(ref))
        any->makeKeyAndOrderFront();
    SelectWindow(ref);
    return 0;
}

SInt32 WINDOW__SelectWindow(NSWindow* nswindow, WindowRef ref)
{
    if (nswindow)
        nswindow->makeKeyAndOrderFront();
    if (!ref)
        return 0;
    SelectWindow(ref);
    return 2;
}

void BringToFront_(WindowRef ref)
{
    if (ref)
        BringToFront(ref);
}

SInt32 WINDOW__BringToFront(NSWindow* nswindow, WindowRef ref)
{
    if (nswindow)
        nswindow->orderFront();
    if (ref)
        BringToFront(ref);
    return 0;
}

void SendBehind_(WindowRef ref, WindowRef behindRef)
{
    SendBehind(ref, behindRef);
}

SInt32 WINDOW__SendBehind(NSWindow* nswindow, NSWindow* behindNSWindow, WindowRef ref, WindowRef behindRef)
{
    if (nswindow && behindNSWindow)
        nswindow->orderWindow_relativeTo(NSWindowBelow, behindNSWindow->windowNumber());
    else if (ref && behindRef)
        SendBehind(ref, behindRef);
    return 0;
}

WindowRef FrontWindow_64_32()
{
    return FrontWindow();
}

Boolean IsWindowVisible_(WindowRef ref)
{
    return IsWindowVisible(ref);
}

Boolean WINDOW__IsWindowVisible(NSWindow* nswindow, WindowRef ref)
{
    if (nswindow)
        return nswindow->isVisible() ? 1 : 0;
    return ref ? IsWindowVisible(ref) : 0;
}

// Moving and sizing.

void MoveWindow_(WindowRef ref, SInt16 h, SInt16 v, Boolean front)
{
    if (NSWindow* host = NSWindow___from_COCOA_created_WindowRef(ref))
        moveHost(host, h, v);
    else
        MoveWindow(ref, h, v, front);
}

SInt32 WINDOW__MoveWindow(NSWindow* nswindow, WindowRef ref, SInt16 h, SInt16 v, Boolean front)
{
    if (nswindow) {
        moveHost(nswindow, h, v);
        return 1;
    }
    if (!ref)
        return 0;
    MoveWindow(ref, h, v, front);
    return 2;
}

void SizeWindow_(WindowRef ref, SInt16 width, SInt16 height, Boolean update)
{
    if (NSWindow* host = NSWindow___from_COCOA_created_WindowRef(ref))
        sizeHost(host, width, height);
    else
        SizeWindow(ref, width, height, update);
}

SInt32 WINDOW__SizeWindow(NSWindow* nswindow, WindowRef ref, SInt16 width, SInt16 height, Boolean update)
{
    if (nswindow) {
        sizeHost(nswindow, width, height);
        return 1;
    }
    if (!ref)
        return 0;
    SizeWindow(ref, width, height, update);
    return 2;
}

// Titles.

SInt32 WINDOW__Set_Window_Title(NSWindow* nswindow, WindowRef ref, CFStringRef title)
{
    if (nswindow)
        nswindow->setTitle(title);
    else if (ref && title)
        std::ignore = SetWindowTitleWithCFString(ref, title);
    return 0;
}

OSStatus SetWindowTitleWithCFString_(WindowRef ref, CFStringRef title)
{
    return title ? SetWindowTitleWithCFString(ref, title) : -1;
}

SInt32 WINDOW__SetWTitle(NSWindow* nswindow, WindowRef ref, ConstStr255Param title)
{
    CFStringRef text = nullptr;
    Copy_pStr_to_cfString(title, &text);
    WINDOW__Set_Window_Title(nswindow, ref, text);
    if (text)
        CFRelease(text);
    return 0;
}

void SetWTitle_(WindowRef ref, ConstStr255Param title)
{
    setCarbonTitle(ref, title);
}

CFStringRef WINDOW__Get_Window_Title(NSWindow* nswindow, WindowRef ref)
{
    if (nswindow)
        return nswindow->title();
    CFStringRef copy = nullptr;
    if (!ref || CopyWindowTitleAsCFString(ref, &copy) != noErr || !copy)
        return nullptr;
    return static_cast<CFStringRef>(CFAutorelease(copy));
}

SInt32 WINDOW__Copy_Window_Title(NSWindow* nswindow, WindowRef ref, CFStringRef* cfTitle)
{
    if (*cfTitle) {
        Bug(CFSTR("WINDOW__Copy_Window_Title: the title variable should be empty"));
        return 0;
    }
    if (CFStringRef title = WINDOW__Get_Window_Title(nswindow, ref))
        *cfTitle = CFStringCreateCopy(nullptr, title);
    return 0;
}

SInt32 WINDOW__Copy_Window_Title(NSWindow* nswindow, WindowRef ref, StringPtr title)
{
    title[0] = 0;
    Copy_CFString_to_pStr(WINDOW__Get_Window_Title(nswindow, ref), title);
    return 0;
}

SInt32 CFString__Copy_Window_Title(WindowRef ref, CFMutableStringRef* cfTitle)
{
    if (*cfTitle)
        Bug(CFSTR("title_cfMut should be 0"));
    if (!ref)
        return -1;
    CFStringRef title = nullptr;
    if (CopyWindowTitleAsCFString(ref, &title) == noErr && title) {
        *cfTitle = CFStringCreateMutableCopy(nullptr, 0, title);
        CFRelease(title);
    }
    return 0;
}

void GetWTitle_(WindowRef ref, StringPtr title)
{
    title[0] = 0;
    CFStringRef copy = nullptr;
    if (NSWindow* host = NSWindow___from_COCOA_created_WindowRef(ref))
        copy = CFStringCreateCopy(nullptr, host->title());
    else
        std::ignore = CopyWindowTitleAsCFString(ref, &copy);
    if (copy) {
        Copy_CFString_to_pStr(copy, title);
        CFRelease(copy);
    }
}

OSStatus CopyWindowTitleAsCFString_(WindowRef ref, CFStringRef* cfTitle)
{
    if (NSWindow* host = NSWindow___from_COCOA_created_WindowRef(ref)) {
        *cfTitle = CFStringCreateCopy(nullptr, host->title());
        return noErr;
    }
    return CopyWindowTitleAsCFString(ref, cfTitle);
}

// Transparency and properties.

OSStatus SetWindowAlpha_(WindowRef ref, float alpha)
{
    return SetWindowAlpha(ref, alpha);
}

SInt32 WINDOW__SetWindowAlpha(NSWindow* nswindow, WindowRef ref, float alpha)
{
    if (nswindow)
        nswindow->setAlphaValue(alpha);
    else
        std::ignore = SetWindowAlpha(ref, alpha);
    return 0;
}

SInt32 WINDOW__Set_Window_Property(NSWindow* nswindow, CFStringRef key, CFStringRef value)
{
    if (!nswindow)
        return 0;
    const CFRef<CFStringRef> copy = CFRef<CFStringRef>::adopt(value ? CFStringCreateCopy(nullptr, value) : nullptr);
    nswindow->setAssociatedObject(key, copy.get());
    return 0;
}

SInt32 WINDOW__Get_Window_Property(NSWindow* nswindow, CFStringRef key, CFStringRef* value)
{
    *value = nswindow ? static_cast<CFStringRef>(nswindow->associatedObject(key)) : nullptr;
    return 0;
}

OSStatus SetWindowProperty_(WindowRef ref, PropertyCreator creator, PropertyTag tag, ByteCount size, const void* data)
{
    return SetWindowProperty(ref, creator, tag, size, data);
}

OSStatus GetWindowProperty_(WindowRef ref, PropertyCreator creator, PropertyTag tag, ByteCount bufferSize,
                            ByteCount* actualSize, void* data)
{
    return GetWindowProperty(ref, creator, tag, bufferSize, actualSize, data);
}

// Closing, redrawing, creating, disposing.

SInt32 WINDOW__Close_Window_using_EVENT(NSWindow* nswindow, WindowRef ref)
{
    if (nswindow)
        postClose("NSWindow", nswindow);
    if (ref)
        postClose("WindowRef", ref);
    return 0;
}

SInt32 WINDOW__Close_Window_using_CFString(CFStringRef text)
{
    if (!text)
        return -1;
    const std::string request = CFStringToUTF8(text);
    if (WindowRef carbon = windowNamedIn(request, "WindowRef"))
        WINDOW__Close_Dispose_Window(carbon);
    if (WindowRef cocoa = windowNamedIn(request, "NSWindow"))
        WINDOW__Close_Dispose_Window(NSWindow::fromWindowRef(cocoa));
    return 0;
}

SInt32 WINDOW__Redraw_NSWindow_using_CFString(CFStringRef text)
{
    if (!text)
        return -1;
    if (NSWindow* window = NSWindow::fromWindowRef(windowNamedIn(CFStringToUTF8(text), "NSWindow")))
        NSNotificationCenter::defaultCenter()->postNotificationName(KQWindowRedrawRequestedNotification, window);
    return 0;
}

SInt32 WINDOW__Close(NSWindow*& nswindow)
{
    if (!NSWindow::isLive(nswindow))
        return -1;
    NSWindow* const window = nswindow;
    const WindowRef ref = window->windowRef_();
    if (NSWindow* sheet = window->attachedSheet())
        window->endSheet(sheet);
    const bool wasVisible = window->isVisible();
    if (window->styleMask() & NSWindowStyleMaskClosable)
        window->performClose();
    else
        window->close();
    const bool gone = !NSWindow::isLive(window);
    if (gone || (wasVisible && !window->isVisible())) {
        coreServices().WINDOW_LIST_PRV__Remove_NSWindow(window);
        coreServices().WINDOW_LIST_PRV__Remove_Window(ref);
        nswindow = nullptr;
    }
    return 0;
}

SInt32 WINDOW__DisposeWindow_Safely(NSWindow*& nswindow, WindowRef& ref)
{
    if (nswindow) {
        if (!NSWindow::isLive(nswindow))
            return 0;
        nswindow->close();
    } else if (ref) {
        DisposeWindow_Safely(ref);
    }
    ref = nullptr;
    return 0;
}

OSStatus WINDOW__Create_New_CARBON_Window(WindowClass windowClass, WindowAttributes attributes, const Rect& bounds,
                                          WindowRef& ref)
{
    const OSStatus status = CreateNewWindow(windowClass, attributes, &bounds, &ref);
    if (!ref)
        return status;
    const OSType marker = kPlainCarbonPropertyValue;
    std::ignore = SetWindowProperty(ref, kPlainCarbonPropertyCreator, kPlainCarbonPropertyTag, sizeof marker, &marker);
    SendBehind(ref, nullptr);
    ShowWindow(ref);
    HideWindow(ref);
    const RGBColor black{0, 0, 0};
    std::ignore = SetWindowContentColor(ref, &black);
    RGBForeColor(&black);
    RGBBackColor(&black);
    return status;
}

void WINDOW_LIST__Restore_window_order(CFArrayRef windows)
{
    NSWindow* above = nullptr;
    for (CFIndex i = 0; i < CFArrayGetCount(windows); ++i) {
        auto* window = static_cast<NSWindow*>(const_cast<void*>(CFArrayGetValueAtIndex(windows, i)));
        if (!NSWindow::isLive(window) || !window->isVisible())
            continue;
        if (above)
            window->orderWindow_relativeTo(NSWindowBelow, above->windowNumber());
        above = window;
    }
}

SInt32 WINDOW_LIST__setAutodisplay(SInt32)
{
    return 0;
}

SInt32 KQWINDOWDoesFullScreenCodeWindowExist()
{
    for (NSWindow* window : NSWindow::windows()) {
        if (coreServices().windowType_F_of_NSWindow(window) == FULL_SCREEN_CODE_WINDOW)
            return 1;
    }
    return 0;
}

SInt32 WINDOW__Does_Full_Screen_Window_Exist()
{
    return g_FULL_SCREEN__MOVIES_ON ? 1 : KQWINDOWDoesFullScreenCodeWindowExist();
}

Point Copy_NSPoint_to_Point(NSPoint point, NSWindow* window)
{
    const CGFloat height = window ? window->frame().size.height : 0;
    const CGFloat titleBar = window ? NSWindow::titleBarHeight(window->styleMask()) : 0;
    return Point{static_cast<SInt16>(height - point.y - titleBar), static_cast<SInt16>(point.x)};
}
