// Starting and stopping remote communication from the Communication preferences: the server of
// this copy and the periodic resynchronisation of the outbound connections. Nothing runs until a
// server password is stored; "kill_all" turns everything off, "disable_outbound" and "use_amx" the
// resynchronisation. A changed "server_port" restarts a running server. Main thread.
#pragma once

// Applies the preferences; 0.
int COMM__handle_preferences();
// The resynchronisation timer: every `seconds` all connections are checked again.
void COMM__run_timer(double seconds = 60);
void COMM__quit_timer();
bool COMM__timer_is_running();
// At quit: timer off, server stopped.
void COMM__quit();
