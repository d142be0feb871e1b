#include "ui/windows/sheet_closing.h"

#include "platform/appkit/views/window.h"

SInt32 COCOA__sheet_close(WindowRef window)
{
    NSWindow* sheet = window ? NSWindow::fromWindowRef(window) : nullptr;
    if (!sheet)
        return 0;
    for (NSWindow* parent : NSWindow::windows())
        if (parent->attachedSheet() == sheet)
            parent->endSheet(sheet);
    return 1;
}

SInt32 COCOA__close(WindowRef window, bool endSheetFirst)
{
    NSWindow* target = window ? NSWindow::fromWindowRef(window) : nullptr;
    if (!target)
        return 0;
    if (endSheetFirst)
        if (NSWindow* sheet = target->attachedSheet())
            target->endSheet(sheet);
    target->performClose();
    return 1;
}
