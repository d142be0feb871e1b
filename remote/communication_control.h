// Starting and stopping remote communication from the Communication preferences: the server of
// this copy and the periodic resynchronisation of the outbound connections. Nothing runs until a
// server password is stored; "kill_all" turns everything off, "disable_outbound" and "use_amx" the
// resynchronisation; discovery runs unless "kill_all", "use_amx" or "disable_bonjour" is set. A changed
// "server_port" restarts a running server. Main thread.
#pragma once

#include <functional>

// Applies the preferences; 0.
int COMM__handle_preferences();
// Seconds between two checks of the outbound connections: 60, and 4 while the communication
// window is open.
extern int g_COMM_update_sending_time;
// The refresh timer: ticks every second, tells remoteServices().timerTick (the communication window) and
// checks the connections again every g_COMM_update_sending_time ticks. Not run while
// "disable_outbound" is set.
void COMM__run_timer();
void COMM__quit_timer();
bool COMM__timer_is_running();
// At quit: discovery ended, timer off, server stopped.
void COMM__quit();
