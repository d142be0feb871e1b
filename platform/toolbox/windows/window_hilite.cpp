#include "platform/toolbox/windows/window_hilite.h"

#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"

namespace {

const char kHiliteKey = 0;

}  // namespace

void HiliteWindow(WindowRef ref, Boolean hilited)
{
    if (NSWindow* window = NSWindow::fromWindowRef(ref))
        window->setAssociatedObject(&kHiliteKey, hilited ? kCFBooleanTrue : nullptr);
}

Boolean IsWindowHilited(WindowRef ref)
{
    const NSWindow* window = NSWindow::fromWindowRef(ref);
    return window && window->associatedObject(&kHiliteKey) != nullptr;
}
