// The application's own events travel through the main queue.
#include "app/application_events.h"

#include "core/window_calls.h"
#include "platform/appkit/main_queue.h"

namespace {

void handle(SInt32 kind, CFStringRef text)
{
    switch (kind) {
    case kQmEV_Close_Window: WINDOW__Close_Window_using_CFString(text); break;
    case kQmEV_Redraw_Window: WINDOW__Redraw_NSWindow_using_CFString(text); break;
    default: break;
    }
}

}  // namespace

SInt32 Create_QmEV_Event(SInt32 kind, CFStringRef text)
{
    if (!text)
        return -1;
    dispatch_async_main([kind, held = CFRef<CFStringRef>::retain(text)] { handle(kind, held.get()); });
    return 0;
}
