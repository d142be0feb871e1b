// CarbonWindow_XB and the screen rectangle conversions.
#include "objects/carbon_window.h"

#include "core/cocoa_support.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "objects/window_redraw_cache.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/front_windows.h"
#include "core/logging.h"
#include "ui/windows/screen_rects.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_registry.h"

#include <functional>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kCarbonWindowTypeID = 0x58424357;   // 'XBCW'

NSInteger numberOf(WindowRef window)
{
    NSWindow* host = window && Window_Exists(window) ? NSWindow::fromWindowRef(window) : nullptr;
    return host ? host->windowNumber() : 0;
}

}  // namespace

CarbonWindow_XB::CarbonWindow_XB(WindowRef window) : window_(window), windowNumber_(numberOf(window)) {}

CarbonWindow_XB* CarbonWindow_XB::initWithWindowRef_f(WindowRef window)
{
    return new CarbonWindow_XB(window);
}

CarbonWindow_XB* CarbonWindow_XB::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

CarbonWindow_XB* CarbonWindow_XB::f_carbonWindowWithWindowRef(WindowRef window)
{
    return autoreleased(initWithWindowRef_f(window));
}

NSArray* CarbonWindow_XB::f_allCarbonWindowsOfType(SInt32 windowType)
{
    auto* windows = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (windowType_F(window) == windowType)
            CFArrayAppendValue(windows, f_carbonWindowWithWindowRef(window));
    return autoreleased(windows);
}

CarbonWindow_XB* CarbonWindow_XB::f_frontCarbonWindowOfType(SInt32 windowType)
{
    WindowRef window = Front_Window_Of_Type(windowType);
    return window ? f_carbonWindowWithWindowRef(window) : nullptr;
}

bool CarbonWindow_XB::p_exists() const
{
    // A live window's reference is the window itself: the window of the number is the one.
    NSWindow* numbered = window_ && windowNumber_ ? NSWindow::windowWithWindowNumber(windowNumber_) : nullptr;
    return numbered && numbered->windowRef_() == window_;
}

bool CarbonWindow_XB::checkExists() const
{
    if (p_exists())
        return true;
    XBLogError("CarbonWindow_XB object doesn't have a valid window ref any more");
    return false;
}

bool CarbonWindow_XB::p_visible() const
{
    return checkExists() && WINDOW__IsWindowVisible(NSWindow___from_COCOA_created_WindowRef(window_), window_);
}

void CarbonWindow_XB::setP_visible(bool visible)
{
    if (!checkExists())
        return;
    visible ? ShowWindow_(window_) : HideWindow_(window_);
}

NSString* CarbonWindow_XB::p_windowTitle() const
{
    if (!checkExists())
        return nullptr;
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString_(window_, &title);
    return title ? autoreleased(const_cast<NSString*>(title)) : nullptr;
}

void CarbonWindow_XB::setP_windowTitle(CFStringRef title)
{
    if (checkExists())
        std::ignore = SetWindowTitleWithCFString_(window_, title);
}

NSRect CarbonWindow_XB::p_windowFrame() const
{
    if (!checkExists())
        return NSRect{};
    Rect bounds{};
    if (GetWindowBounds(window_, kWindowStructureRgn, &bounds) != noErr) {
        XBLogError("GetWindowBounds failed");
        return NSRect{};
    }
    return ScreenNSRectFromUnflippedScreenRect_XB(bounds);
}

void CarbonWindow_XB::setP_windowFrame(NSRect frame)
{
    if (!checkExists())
        return;
    // The window is placed by its content: the frame's margins around it stay as they are.
    const Rect wanted = ScreenRectFromFlippedScreenNSRect_XB(frame);
    Rect structure{};
    Rect content{};
    if (GetWindowBounds(window_, kWindowStructureRgn, &structure) != noErr ||
        GetWindowBounds(window_, kWindowContentRgn, &content) != noErr) {
        XBLogWarning("Couldn't set window bounds");
        return;
    }
    Disable_Screen_Updates(1);
    const SInt16 top = static_cast<SInt16>(wanted.top + (content.top - structure.top));
    const SInt16 left = static_cast<SInt16>(wanted.left + (content.left - structure.left));
    const SInt16 bottom = static_cast<SInt16>(wanted.bottom - (structure.bottom - content.bottom));
    const SInt16 right = static_cast<SInt16>(wanted.right - (structure.right - content.right));
    if (bottom < top || right < left)
        XBLogWarning("Couldn't set window bounds");
    else {
        MoveWindow(window_, left, top, false);
        SizeWindow(window_, static_cast<SInt16>(right - left), static_cast<SInt16>(bottom - top), false);
    }
    Enable_Screen_Updates(1);
}

void CarbonWindow_XB::f_orderFront()
{
    if (!checkExists())
        return;
    setP_visible(true);
    SelectWindow_(window_);
}

void CarbonWindow_XB::f_setNeedsDisplay()
{
    KQWindowRedrawCache::redraw(window_);
}

void CarbonWindow_XB::f_destroyWindow()
{
    if (checkExists())
        WINDOW__Close_Dispose_Window(window_);
    window_ = nullptr;
    windowNumber_ = 0;
}

bool CarbonWindow_XB::isEqual(const NSObject* other) const
{
    const auto* window = dynamic_cast<const CarbonWindow_XB*>(other);
    return window && window->window_ == window_;
}

CFHashCode CarbonWindow_XB::hash() const
{
    return std::hash<const void*>()(window_);
}

CFTypeID CarbonWindow_XB::typeID() const
{
    return kCarbonWindowTypeID;
}

NSRect ScreenNSRectFromUnflippedScreenRect_XB(Rect rect)
{
    NSRect screen{};
    SCREEN__Transform_Global_QD_Rect_to_NSRect(rect, screen);
    return screen;
}

Rect ScreenRectFromFlippedScreenNSRect_XB(NSRect rect)
{
    const float height = static_cast<float>(platform::mainScreenHeight());
    const float x = static_cast<float>(rect.origin.x);
    const float y = static_cast<float>(rect.origin.y);
    const float width = static_cast<float>(rect.size.width);
    const float tall = static_cast<float>(rect.size.height);
    Rect r{};
    r.top = static_cast<SInt16>(static_cast<int>((height - tall) - y));
    r.left = static_cast<SInt16>(static_cast<int>(x));
    r.bottom = static_cast<SInt16>(r.top + static_cast<int>(tall));
    r.right = static_cast<SInt16>(static_cast<int>(x) + static_cast<int>(width));
    return r;
}
