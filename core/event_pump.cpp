#include "core/event_pump.h"

#include "core/services.h"

namespace core {

SInt32 handlePendingEvents()
{
    return coreServices().Handle_Pending_Events();
}

SInt32 handleNextEvent(double seconds)
{
    return coreServices().Handle_Event__Get_and_Send_EVENT(seconds);
}

SInt32 handleEventDuringCapturing()
{
    return coreServices().Handle_Event_during_capturing();
}

void idle()
{
    coreServices().Idle_();
}

void programSwitchedIn()
{
    coreServices().Do_program_switch_IN_and_common();
}

}  // namespace core
