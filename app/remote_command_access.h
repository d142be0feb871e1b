// Whether copies of the program elsewhere may send this one commands: only once a server password
// is set (the Communication pane's "server_password", kept in the keychain). The remote
// communication subsystem asks before it accepts an incoming command. Main thread.
#pragma once

bool Incoming_remote_commands_allowed();
