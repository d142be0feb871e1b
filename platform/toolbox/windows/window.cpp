// The Window Manager calls over the layer's window objects.
#include "platform/toolbox/windows/window.h"

#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

bool isFloatingClass(WindowClass windowClass)
{
    return windowClass == kFloatingWindowClass || windowClass == kUtilityWindowClass ||
           windowClass == kHelpWindowClass || windowClass == kToolbarWindowClass;
}

bool isKnownClass(WindowClass windowClass)
{
    constexpr WindowClass kKnown[] = {kAlertWindowClass,   kMovableAlertWindowClass, kModalWindowClass,
                                      kMovableModalWindowClass, kFloatingWindowClass, kDocumentWindowClass,
                                      kUtilityWindowClass, kHelpWindowClass,         kSheetWindowClass,
                                      kToolbarWindowClass, kPlainWindowClass,        kOverlayWindowClass,
                                      kSheetAlertWindowClass, kAltPlainWindowClass,  kSimpleWindowClass,
                                      kDrawerWindowClass};
    return std::find(std::begin(kKnown), std::end(kKnown), windowClass) != std::end(kKnown);
}

NSWindowStyleMask styleFor(WindowClass windowClass, WindowAttributes attributes)
{
    const bool untitled = windowClass == kPlainWindowClass || windowClass == kOverlayWindowClass ||
                          windowClass == kAltPlainWindowClass || windowClass == kSimpleWindowClass ||
                          (attributes & kWindowNoTitleBarAttribute);
    if (untitled)
        return NSWindowStyleMaskBorderless;
    NSWindowStyleMask style = NSWindowStyleMaskTitled;
    if (attributes & kWindowCloseBoxAttribute)
        style |= NSWindowStyleMaskClosable;
    if (attributes & kWindowCollapseBoxAttribute)
        style |= NSWindowStyleMaskMiniaturizable;
    if (attributes & kWindowResizableAttribute)
        style |= NSWindowStyleMaskResizable;
    if (isFloatingClass(windowClass))
        style |= NSWindowStyleMaskUtilityWindow;
    return style;
}

// Global QuickDraw rectangle of a rectangle of the screens.
Rect globalRect(NSRect r)
{
    const CGFloat flip = platform::mainScreenHeight();
    const auto clamp = [](CGFloat value) { return static_cast<SInt16>(std::clamp<CGFloat>(std::trunc(value), -32768, 32767)); };
    return {clamp(flip - r.origin.y - r.size.height), clamp(r.origin.x), clamp(flip - r.origin.y),
            clamp(r.origin.x + r.size.width)};
}

WindowRef refOf(NSWindow* window)
{
    return window ? window->windowRef_() : nullptr;
}

}  // namespace

OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds,
                         WindowRef* outWindow)
{
    if (outWindow)
        *outWindow = nullptr;
    if (!contentBounds || !outWindow)
        return paramErr;
    if (!isKnownClass(windowClass))
        return errUnrecognizedWindowClass;
    const CGFloat flip = platform::mainScreenHeight();
    const Rect& b = *contentBounds;
    const NSRect content = NSMakeRect(b.left, flip - b.bottom, std::max(0, b.right - b.left), std::max(0, b.bottom - b.top));
    auto* window = new NSWindow(content, styleFor(windowClass, attributes));
    window->setCarbonClass(windowClass);
    window->setReleasedWhenClosed(false);
    if (isFloatingClass(windowClass))
        window->setLevel(NSFloatingWindowLevel);
    *outWindow = window->windowRef_();
    return noErr;
}

OSStatus ChangeWindowAttributes(WindowRef ref, WindowAttributes setThese, WindowAttributes clearThese)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return errInvalidWindowPtr;
    if (window->carbonClass() == kOverlayWindowClass) {
        if (setThese & kWindowOpaqueForEventsAttribute)
            window->setIgnoresMouseEvents(false);
        else if (clearThese & kWindowOpaqueForEventsAttribute)
            window->setIgnoresMouseEvents(true);
    }
    return noErr;
}

void DisposeWindow(WindowRef ref)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return;
    window->close();
    // Still there: closing autoreleases a window released when closed, which those told of the
    // closing may have made it.
    if (!window->isReleasedWhenClosed())
        window->release();
}

Boolean IsValidWindowPtr(WindowRef ref)
{
    return NSWindow::fromWindowRef(ref) != nullptr;
}

WindowRef GetWindowList()
{
    const std::vector<NSWindow*> all = NSWindow::windows();
    return all.empty() ? nullptr : refOf(all.front());
}

WindowRef GetNextWindow(WindowRef ref)
{
    const std::vector<NSWindow*> all = NSWindow::windows();
    NSWindow* window = NSWindow::fromWindowRef(ref);
    const auto at = std::find(all.begin(), all.end(), window);
    if (at == all.end() || at + 1 == all.end())
        return nullptr;
    return refOf(*(at + 1));
}

WindowRef FrontWindow()
{
    for (NSWindow* window : NSWindow::windows()) {
        if (window->isVisible())
            return refOf(window);
    }
    return nullptr;
}

WindowRef FrontNonFloatingWindow()
{
    for (NSWindow* window : NSWindow::windows()) {
        if (window->isVisible() && window->level() <= NSNormalWindowLevel)
            return refOf(window);
    }
    return nullptr;
}

void ShowWindow(WindowRef ref)
{
    if (NSWindow* window = NSWindow::fromWindowRef(ref))
        window->showInPlace();
}

void HideWindow(WindowRef ref)
{
    if (NSWindow* window = NSWindow::fromWindowRef(ref))
        window->orderOut();
}

Boolean IsWindowVisible(WindowRef ref)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    return window && window->isVisible();
}

void SelectWindow(WindowRef ref)
{
    if (NSWindow* window = NSWindow::fromWindowRef(ref))
        window->select();
}

void BringToFront(WindowRef ref)
{
    if (NSWindow* window = NSWindow::fromWindowRef(ref))
        window->bringToFront();
}

void SendBehind(WindowRef ref, WindowRef behindRef)
{
    if (NSWindow* window = NSWindow::fromWindowRef(ref))
        window->sendBehind(NSWindow::fromWindowRef(behindRef));
}

WindowRef GetUserFocusWindow()
{
    return refOf(NSWindow::userFocusWindow());
}

OSStatus SetUserFocusWindow(WindowRef ref)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (ref && !window)
        return errInvalidWindowPtr;
    NSWindow::setUserFocusWindow(window);
    return noErr;
}

void MoveWindow(WindowRef ref, SInt16 h, SInt16 v, Boolean)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return;
    const CGFloat contentHeight = window->contentRectForFrameRect(window->frame()).size.height;
    window->setFrameOrigin(NSMakePoint(h, platform::mainScreenHeight() - v - contentHeight));
}

void SizeWindow(WindowRef ref, SInt16 width, SInt16 height, Boolean)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return;
    const NSRect content = window->contentRectForFrameRect(window->frame());
    const CGFloat top = content.origin.y + content.size.height;
    const NSRect resized = NSMakeRect(content.origin.x, top - std::max<SInt16>(0, height), std::max<SInt16>(0, width),
                                      std::max<SInt16>(0, height));
    window->setFrame_display(window->frameRectForContentRect(resized), false);
}

OSStatus GetWindowBounds(WindowRef ref, WindowRegionCode region, Rect* bounds)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return errInvalidWindowPtr;
    if (!bounds)
        return paramErr;
    const NSRect frame = window->frame();
    const NSRect content = window->contentRectForFrameRect(frame);
    switch (region) {
    case kWindowContentRgn:
    case kWindowGlobalPortRgn:
        *bounds = globalRect(content);
        return noErr;
    case kWindowStructureRgn:
        *bounds = globalRect(frame);
        return noErr;
    case kWindowTitleBarRgn:
        *bounds = globalRect(NSMakeRect(frame.origin.x, content.origin.y + content.size.height, frame.size.width,
                                        frame.size.height - content.size.height));
        return noErr;
    default:
        return errWindowRegionCodeInvalid;
    }
}

Rect* GetWindowPortBounds(WindowRef ref, Rect* bounds)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window) {
        if (bounds)
            *bounds = {0, 0, 0, 0};
        return bounds;
    }
    return GetPortBounds(window->port(), bounds);
}

OSStatus SetWindowTitleWithCFString(WindowRef ref, CFStringRef title)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return errInvalidWindowPtr;
    window->setTitle(title);
    return noErr;
}

OSStatus CopyWindowTitleAsCFString(WindowRef ref, CFStringRef* title)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return errInvalidWindowPtr;
    if (!title)
        return paramErr;
    *title = CFStringCreateCopy(nullptr, window->title());
    return noErr;
}

OSStatus SetWindowAlpha(WindowRef ref, float alpha)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return errInvalidWindowPtr;
    window->setAlphaValue(alpha);
    return noErr;
}

OSStatus GetWindowAlpha(WindowRef ref, float* alpha)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return errInvalidWindowPtr;
    if (!alpha)
        return paramErr;
    *alpha = static_cast<float>(window->alphaValue());
    return noErr;
}

OSStatus SetWindowProperty(WindowRef ref, PropertyCreator creator, PropertyTag tag, ByteCount size, const void* data)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return errInvalidWindowPtr;
    if (size > 0 && !data)
        return paramErr;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    window->setCarbonProperty(creator, tag, size > 0 ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>());
    return noErr;
}

OSStatus GetWindowProperty(WindowRef ref, PropertyCreator creator, PropertyTag tag, ByteCount bufferSize,
                           ByteCount* actualSize, void* buffer)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return errInvalidWindowPtr;
    const std::vector<std::uint8_t>* stored = window->carbonProperty(creator, tag);
    if (!stored)
        return errWindowPropertyNotFound;
    if (actualSize)
        *actualSize = stored->size();
    if (buffer)
        std::memcpy(buffer, stored->data(), std::min<ByteCount>(bufferSize, stored->size()));
    return noErr;
}

OSStatus SetWindowContentColor(WindowRef ref, const RGBColor* color)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return errInvalidWindowPtr;
    if (!color)
        return paramErr;
    window->setContentColor(*color);
    return noErr;
}

CGrafPtr GetWindowPort(WindowRef ref)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    return window ? window->port() : nullptr;
}

void SetPortWindowPort(WindowRef ref)
{
    if (CGrafPtr port = GetWindowPort(ref))
        SetPort(port);
}

WindowRef GetWindowFromPort(CGrafPtr port)
{
    if (!port)
        return nullptr;
    for (NSWindow* window : NSWindow::windows()) {
        if (window->portIfMade() == port)
            return window->windowRef_();
    }
    return nullptr;
}

namespace platform {

WindowRef liveWindowAtAddress(std::uintptr_t address)
{
    for (NSWindow* window : NSWindow::windows()) {
        const auto cocoa = reinterpret_cast<std::uintptr_t>(window);
        const auto carbon = reinterpret_cast<std::uintptr_t>(window->windowRef_());
        if (address != 0 && (address == cocoa || address == carbon))
            return window->windowRef_();
    }
    return nullptr;
}

}  // namespace platform
