#include "platform/appkit/event_queue.h"

#include "platform/appkit/services/main_queue.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

struct OpaqueEventQueueRef {};
struct OpaqueEventHandlerRef {
    EventHandlerUPP handler;
    std::vector<EventTypeSpec> types;
    void* userData;
};

namespace {

OpaqueEventQueueRef gMainQueue;

// The events posted and not yet sent or removed, in the order posted. Each posting's main-queue
// turn looks for its own number, so that a removed event is never sent, even when a later event
// reuses its address.
struct Waiting {
    std::uint64_t number;
    EventRef event;
};
struct WaitingEvents {
    std::mutex lock;
    std::deque<Waiting> events;
    std::uint64_t posted = 0;
};

WaitingEvents& waiting()
{
    static auto* events = new WaitingEvents;   // never destroyed: workers may post while the program exits
    return *events;
}

// Takes the posting with that number out of the waiting events: its event, or null when it was
// removed.
EventRef takeWaiting(std::uint64_t number)
{
    std::lock_guard<std::mutex> guard(waiting().lock);
    auto& events = waiting().events;
    const auto found = std::find_if(events.begin(), events.end(), [number](const Waiting& w) { return w.number == number; });
    if (found == events.end())
        return nullptr;
    EventRef event = found->event;
    events.erase(found);
    return event;
}

// Installed handlers, oldest first.
std::vector<std::unique_ptr<OpaqueEventHandlerRef>>& handlers()
{
    static std::vector<std::unique_ptr<OpaqueEventHandlerRef>> installed;
    return installed;
}

bool isInstalled(const OpaqueEventHandlerRef* handler)
{
    return std::any_of(handlers().begin(), handlers().end(),
                       [handler](const std::unique_ptr<OpaqueEventHandlerRef>& installed) { return installed.get() == handler; });
}

bool takes(const OpaqueEventHandlerRef& handler, EventRef event)
{
    return std::any_of(handler.types.begin(), handler.types.end(), [event](const EventTypeSpec& type) {
        return type.eventClass == GetEventClass(event) && type.eventKind == GetEventKind(event);
    });
}

}  // namespace

EventQueueRef GetMainEventQueue()
{
    return &gMainQueue;
}

OSStatus PostEventToQueue(EventQueueRef queue, EventRef event, EventPriority)
{
    if (queue != &gMainQueue || !event)
        return paramErr;
    RetainEvent(event);
    std::uint64_t number = 0;
    {
        std::lock_guard<std::mutex> guard(waiting().lock);
        number = ++waiting().posted;
        waiting().events.push_back({number, event});
    }
    dispatch_async_main([number] {
        if (EventRef event = takeWaiting(number)) {
            std::ignore = SendEventToApplication(event);
            ReleaseEvent(event);
        }
    });
    return noErr;
}

EventRef FindSpecificEventInQueue(EventQueueRef queue, EventComparatorUPP comparator, void* compareData)
{
    if (queue != &gMainQueue || !comparator)
        return nullptr;
    std::vector<EventRef> candidates;
    {
        std::lock_guard<std::mutex> guard(waiting().lock);
        for (const Waiting& w : waiting().events)
            candidates.push_back(w.event);
    }
    // Only the main thread takes events out, so the candidates stay alive while compared.
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](EventRef event) { return comparator(event, compareData); });
    return found == candidates.end() ? nullptr : *found;
}

OSStatus RemoveEventFromQueue(EventQueueRef queue, EventRef event)
{
    if (queue != &gMainQueue || !event)
        return paramErr;
    {
        std::lock_guard<std::mutex> guard(waiting().lock);
        auto& events = waiting().events;
        const auto found = std::find_if(events.begin(), events.end(), [event](const Waiting& w) { return w.event == event; });
        if (found == events.end())
            return eventNotInQueueErr;
        events.erase(found);
    }
    ReleaseEvent(event);
    return noErr;
}

OSStatus InstallApplicationEventHandler(EventHandlerUPP handler, UInt32 typeCount, const EventTypeSpec* types, void* userData,
                                        EventHandlerRef* outRef)
{
    if (!handler || !types || typeCount == 0)
        return paramErr;
    handlers().push_back(std::make_unique<OpaqueEventHandlerRef>(
        OpaqueEventHandlerRef{handler, std::vector<EventTypeSpec>(types, types + typeCount), userData}));
    if (outRef)
        *outRef = handlers().back().get();
    return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef handler)
{
    auto& installed = handlers();
    const auto found = std::find_if(installed.begin(), installed.end(),
                                    [handler](const std::unique_ptr<OpaqueEventHandlerRef>& kept) { return kept.get() == handler; });
    if (found == installed.end())
        return paramErr;
    installed.erase(found);
    return noErr;
}

OSStatus SendEventToApplication(EventRef event)
{
    if (!event)
        return paramErr;
    // A copy: a handler may install or remove handlers while it runs.
    std::vector<OpaqueEventHandlerRef*> asked;
    for (auto it = handlers().rbegin(); it != handlers().rend(); ++it)
        asked.push_back(it->get());
    for (OpaqueEventHandlerRef* handler : asked) {
        if (!isInstalled(handler) || !takes(*handler, event))
            continue;
        if (const OSStatus status = handler->handler(nullptr, event, handler->userData); status != eventNotHandledErr)
            return status;
    }
    return eventNotHandledErr;
}
