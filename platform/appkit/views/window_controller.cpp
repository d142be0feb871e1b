// Window controllers and the table from windows to their controllers.
#include "platform/appkit/views/window_controller.h"

#include "platform/appkit/services/document.h"

#include <map>

namespace {

constexpr CFTypeID kWindowControllerTypeID = 0x57435452;   // 'WCTR'

std::map<const NSWindow*, NSWindowController*>& controllers()
{
    static std::map<const NSWindow*, NSWindowController*> table;
    return table;
}

// Gives the window up: the table forgets the controller and the reference is released.
void letGo(NSWindow* window, const NSWindowController* controller)
{
    const auto found = controllers().find(window);
    if (found != controllers().end() && found->second == controller)
        controllers().erase(found);
    window->release();
}

}  // namespace

NSWindowController::~NSWindowController()
{
    if (window_)
        letGo(window_, this);
}

NSWindowController* NSWindowController::initWithWindow(NSWindow* window)
{
    if (window)   // without one, the window is loaded when first asked for
        setWindow(window);
    return this;
}

NSWindow* NSWindowController::window()
{
    if (!window_ && !loading_) {
        loading_ = true;
        loadWindow();
        loading_ = false;
        if (window_)
            windowDidLoad();
    }
    return window_;
}

void NSWindowController::setWindow(NSWindow* window)
{
    if (window == window_)
        return;
    if (window) {
        window->retain();
        window->setReleasedWhenClosed(false);
        controllers()[window] = this;
    }
    if (window_)
        letGo(window_, this);
    window_ = window;
}

void NSWindowController::showWindow()
{
    if (NSWindow* shown = window())
        shown->makeKeyAndOrderFront();
}

void NSWindowController::close()
{
    if (window_)
        window_->close();
}

NSWindowController* NSWindowController::controllerOfWindow(const NSWindow* window)
{
    const auto found = controllers().find(window);
    return found == controllers().end() ? nullptr : found->second;
}

void NSWindowController::synchronizeWindowTitleWithDocumentName()
{
    if (!window_ || !document_)
        return;
    const auto name = CFRef<CFStringRef>::adopt(document_->copyDisplayName());
    window_->setTitle(name.get());
}

CFTypeID NSWindowController::typeID() const
{
    return kWindowControllerTypeID;
}
