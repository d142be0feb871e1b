// The application's running count of user events: a number that changes whenever a new user
// event has been taken since the last time it was asked, and stays the same within the handling
// of one event. Code that must act once per user event compares it with the value it last saw.
// Main thread only.
#pragma once

#include "platform/cf/types.h"

SInt32 EVENT__Current_Event_Count();
