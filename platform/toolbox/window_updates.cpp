#include "platform/toolbox/window_updates.h"

#include "platform/appkit/window.h"
#include "platform/toolbox/quickdraw_qt.h"

namespace {

OSStatus repaint(WindowRef ref)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return errInvalidWindowPtr;
    CGrafPtr port = window->port();
    if (port->changed)
        port->changed();
    return noErr;
}

}  // namespace

OSStatus HIWindowFlush(WindowRef window)
{
    return repaint(window);
}

OSStatus InvalWindowRect(WindowRef window, const Rect* bounds)
{
    return bounds ? repaint(window) : paramErr;
}
