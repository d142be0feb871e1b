#include "platform/appkit/views/view_controller.h"

CFTypeID NSViewController::typeID() const
{
    return 0x5643544C;   // 'VCTL'
}

NSView* NSViewController::view()
{
    if (!view_)
        loadView();
    return view_.get();
}

void NSViewController::setView(NSView* view)
{
    view_ = CFRef<NSView*>::retain(view);
}

void NSViewController::loadView()
{
    setView(CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 0, 0))).get());
}
