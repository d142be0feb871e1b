#include "platform/appkit/event_queue.h"

#include "platform/appkit/main_queue.h"

#include <algorithm>
#include <memory>
#include <vector>

struct OpaqueEventQueueRef {};
struct OpaqueEventHandlerRef {
    EventHandlerUPP handler;
    std::vector<EventTypeSpec> types;
    void* userData;
};

namespace {

OpaqueEventQueueRef gMainQueue;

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
    dispatch_async_main([event] {
        SendEventToApplication(event);
        ReleaseEvent(event);
    });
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
