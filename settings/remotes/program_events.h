// The dispatcher of the program's own 'QmCh' events (ui/dialogs/dialog_helpers.h), which the application's
// handler of the class hands on. Main thread.
#pragma once

#include "platform/toolbox/events.h"

// Offers the event to the matrix's, the scripts' and remote communication's handlers; true when one
// took it. An event that
// no handler takes writes "Event %d not handled in Handle_QmCh_Event" (the kind) to standard error.
bool Handle_QmCh_Event2(EventRef event);
