// KQWindow and KQWindowController over the registry, and the plain Carbon document window.
#include "ui/windows/window_bases.h"

#include "core/flags.h"
#include "core/window_calls.h"
#include "platform/appkit/services/class_name.h"
#include "ui/beep_silencing_responder.h"
#include "ui/cocoa_translation.h"
#include "ui/keyboard_focus.h"
#include "ui/windows/window_registry.h"

#include <cstdio>

long KQWindow::windowType()
{
    return windowType_F(this);
}

void KQWindow::setWindowType(long type)
{
    WINDOW_LIST_PRV__Remove_Window(this);
    WINDOW_LIST_PRV__Add_Window(this, type, nullptr, type);
}

void KQWindow::close()
{
    WINDOW_LIST_PRV__Remove_Window(this);
    NSWindow::close();
}

void KQWindow::becomeMainWindow()
{
    NSWindow::becomeMainWindow();
    WINDOW_FOCUS__Handle_Click_in_Cocoa_Window(this, 1);
}

NSString* KQWindow::copyDescription() const
{
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    const std::string text = "<" + platform::className(this) + ": " + address + ">";
    return const_cast<NSString*>(CFStringCreateWithUTF8(text));
}

KQWindowController::~KQWindowController()
{
    NSNotificationCenter::defaultCenter()->removeObserver(closingToken_);
}

NSWindowController* KQWindowController::initWithWindow(NSWindow* window)
{
    NSWindowController::initWithWindow(window);
    NSWindow* watched = isWindowLoaded() ? this->window() : nullptr;
    closingToken_ = NSNotificationCenter::defaultCenter()->addObserver(
        NSWindowWillCloseNotification, static_cast<const void*>(watched),
        [this](const NSNotification& notification) { beforeAnyWindowCloses(notification); });
    return this;
}

void KQWindowController::setWindow(NSWindow* window)
{
    auto* kqWindow = dynamic_cast<KQWindow*>(window);
    if (!kqWindow) {
        KQAssertionFailed("[aWindow isKindOfClass:[KQWindow class]]", __FILE__, __LINE__, __func__);
        return;
    }
    kqWindow->setWindowType(defaultWindowType());
    NSWindowController::setWindow(window);
}

void KQWindowController::windowDidLoad()
{
    NSWindowController::windowDidLoad();
    setNextResponder(KQBeepSilencingResponder::defaultBeepSilencingResponder());
    translate();
}

long KQWindowController::defaultWindowType() const
{
    return COCOA_CONTROLLER_WINDOW;
}

void KQWindowController::translate()
{
    Translate_XB(window());
}

void KQWindowController::beforeAnyWindowCloses(const NSNotification& notification)
{
    if (!releasesSelfWhenWindowCloses() || !isWindowLoaded())
        return;
    if (notification.object() == static_cast<const void*>(window()))
        CFAutorelease(this);
}

WindowRef NewCWindow_D(void*, const Rect* bounds, ConstStr255Param title, Boolean, SInt16, WindowRef, Boolean, long)
{
    if (!bounds)
        return nullptr;
    WindowRef window = nullptr;
    if (WINDOW__Create_New_CARBON_Window(kDocumentWindowClass,
                                         kWindowCloseBoxAttribute | kWindowFullZoomAttribute |
                                             kWindowCollapseBoxAttribute | kWindowResizableAttribute,
                                         *bounds, window) != noErr)
        return nullptr;
    if (title)
        SetWTitle_(window, title);
    return window;
}
