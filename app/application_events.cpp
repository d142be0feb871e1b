// The application's own events travel through the main queue.
#include "app/application_events.h"

#include "app/application_event_handlers.h"
#include "core/window_calls.h"
#include "movie/distributed_movie_link.h"
#include "moviemaking/making/movies_from_rows.h"
#include "platform/appkit/main_queue.h"

const CFStringRef KQQuickStartMessage = CFSTR("Present front movie - quick start");

namespace {

// The presentation's own quick-start option.
constexpr SInt32 kPresentationQuickStart = 435236;

void presentFrontMovie(CFStringRef text)
{
    const bool quickStart = CFStringCompare(text, KQQuickStartMessage, 0) == kCFCompareEqualTo;
    Present_Front_Movie(1, quickStart ? kPresentationQuickStart : 0);
}

void handle(SInt32 kind, CFStringRef text)
{
    switch (kind) {
    case kQmEV_Available_Window_Bounds_Changed: EVENT_HANDLER__Handle_Available_Window_Bounds_Changed(); break;
    case kQmEV_Close_Window: WINDOW__Close_Window_using_CFString(text); break;
    case kQmEV_Redraw_Window: WINDOW__Redraw_NSWindow_using_CFString(text); break;
    case kQmEV_Present_Front_Movie: presentFrontMovie(text); break;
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

void EVENT_SEND__Present_Front_Movie(SInt32 code)
{
    if (KQDistributedMoviesFlagIsSet()) {
        KQDistributedMovieBase::send_message_to_create_a_full_screen_movie();
        return;
    }
    Create_QmEV_Event(kQmEV_Present_Front_Movie,
                      code == kPresentQuickStartCode ? KQQuickStartMessage : CFSTR("Present front movie"));
}
