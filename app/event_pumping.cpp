#include "app/event_pumping.h"

#include "platform/appkit/event_pump.h"

SInt32 Handle_Pending_Events()
{
    platform::eventPump().processPendingEvents();
    return 0;
}

SInt32 Handle_Event__Get_and_Send_EVENT(double seconds)
{
    platform::eventPump().dispatchNextEvent(seconds);
    return 0;
}
