#include "platform/toolbox/windows/window_updates.h"

#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw_qt.h"

OSStatus HIWindowFlush(WindowRef ref)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return errInvalidWindowPtr;
    window->port()->canvas->flush();
    return noErr;
}

OSStatus InvalWindowRect(WindowRef ref, const Rect* bounds)
{
    NSWindow* window = NSWindow::fromWindowRef(ref);
    if (!window)
        return errInvalidWindowPtr;
    if (!bounds)
        return paramErr;
    CGrafPtr port = window->port();
    const QRect area = platform::qd::toQRect(*bounds).translated(-port->origin.h, -port->origin.v);
    if (port->changed && !area.isEmpty())
        port->changed(area);
    return noErr;
}
