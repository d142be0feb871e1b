#include "settings/remotes/program_events.h"

#include "analysis/matrix/matrix_qmch_events.h"
#include "remote/communication_events.h"
#include "scripting/script_button_message.h"

#include <cstdio>

bool Handle_QmCh_Event2(EventRef event)
{
    if (MATRIX__handle_QmCh_event(event) || SCRIPT__handle_QmCh_event(event) || COMM__handle_QmCh_event(event))
        return true;
    std::fprintf(stderr, "Event %d not handled in Handle_QmCh_Event\n", static_cast<int>(GetEventKind(event)));
    return false;
}
