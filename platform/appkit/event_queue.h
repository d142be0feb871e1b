// The main event queue for the program's own events (events.h, CreateEvent). An event posted from
// any thread reaches the main thread in the order posted, on a later turn of the run loop, and is
// sent there to the handlers installed on the application for its class and kind: the most
// recently installed first; a handler that answers eventNotHandledErr passes it to the next.
// Installing, removing and sending: main thread only.
#pragma once

#include "platform/toolbox/events.h"

using EventQueueRef = struct OpaqueEventQueueRef*;
using EventHandlerRef = struct OpaqueEventHandlerRef*;
using EventHandlerCallRef = struct OpaqueEventHandlerCallRef*;
using EventHandlerUPP = OSStatus (*)(EventHandlerCallRef handlerCall, EventRef event, void* userData);
using EventPriority = SInt16;

struct EventTypeSpec {
    UInt32 eventClass;
    UInt32 eventKind;
};

enum : OSStatus {
    eventNotInQueueErr = -9875,
};

enum : EventPriority {
    kEventPriorityLow = 0,
    kEventPriorityStandard = 1,
    kEventPriorityHigh = 2,
};

EventQueueRef GetMainEventQueue();
// Retains the event until it has been sent; paramErr for another queue or no event.
[[nodiscard]] OSStatus PostEventToQueue(EventQueueRef queue, EventRef event, EventPriority priority);

// Answers true for the event looked for.
using EventComparatorUPP = bool (*)(EventRef event, void* compareData);
// The first event waiting in the queue, in the order posted, for which the comparator answers true;
// null when none waits. The queue keeps its reference.
EventRef FindSpecificEventInQueue(EventQueueRef queue, EventComparatorUPP comparator, void* compareData);
// Takes a waiting event out of the queue, which gives up its reference: the event is then never
// sent. eventNotInQueueErr when it no longer waits (sent or removed), paramErr for another queue.
[[nodiscard]] OSStatus RemoveEventFromQueue(EventQueueRef queue, EventRef event);

// The handler receives the events of the listed classes and kinds with the user data; *outRef
// (when given) names it for RemoveEventHandler. paramErr without a handler or types.
[[nodiscard]] OSStatus InstallApplicationEventHandler(EventHandlerUPP handler, UInt32 typeCount, const EventTypeSpec* types, void* userData,
                                        EventHandlerRef* outRef);
[[nodiscard]] OSStatus RemoveEventHandler(EventHandlerRef handler);
// Sends the event to the application's handlers now: the first answer other than
// eventNotHandledErr, or eventNotHandledErr when no handler takes it.
[[nodiscard]] OSStatus SendEventToApplication(EventRef event);
