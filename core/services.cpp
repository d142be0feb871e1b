#include "core/services.h"

#include "platform/appkit/event_pump.h"

SInt32 CoreServices::runSourcesFor(double seconds)
{
    platform::eventPump().runUntilEvent(seconds);
    return 0;
}

CoreServices& coreServices()
{
    static CoreServices services;
    return services;
}
