// Event pumping for long operations on the main thread: handling the events already waiting, and
// waiting a bounded time for the next one. Both go through the platform's event pump.
#pragma once

#include "platform/toolbox/types.h"

// Dispatches the events waiting in the application's queue and returns; 0.
SInt32 Handle_Pending_Events();
// Waits at most `seconds` for the next event and dispatches it; 0.
SInt32 Handle_Event__Get_and_Send_EVENT(double seconds);
