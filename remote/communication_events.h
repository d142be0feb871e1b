// The 'QmCh' events of remote communication (ui/dialogs/dialog_helpers.h, GUI__send_event): how work that
// a receiving task or a worker hands over reaches the interface, on the main thread, in the order
// posted. The application's handler of the class passes each event to COMM__handle_QmCh_event.
#pragma once

#include "platform/toolbox/events.h"

#include <string>

enum : UInt32 {
    kQmChComm_log = 13,            // text: a line of the communication log
    kQmChComm_error = 14,          // text: an error for the user
    kQmChComm_code_message = 15,   // text: a received code message
    kQmChComm_resume = 17,
    kQmChComm_pause = 18,
    kQmChComm_start = 19,
    kQmChComm_stop = 20,
    kQmChComm_update = 21,
};

// Any thread: posts the event of a received code message (kind 15), or of a recording command
// (ids 7 to 11; false for another command).
void COMM__post_code_message(const std::string& message);
bool COMM__post_recording_command(int command);

// Main thread: acts on an event of the kinds above (log line, error, code button, capture start,
// stop, pause, resume or update) and answers true; false for any other kind. An event of kinds 13
// to 15 without its text does nothing.
bool COMM__handle_QmCh_event(EventRef event);
