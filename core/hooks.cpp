#include "core/hooks.h"

#include "platform/appkit/event_pump.h"

SInt32 CoreHooks::runSourcesFor(double seconds)
{
    platform::eventPump().runUntilEvent(seconds);
    return 0;
}

CoreHooks& coreHooks()
{
    static CoreHooks hooks;
    return hooks;
}
