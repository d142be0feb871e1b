// Remote communication in the application: what received commands do (code buttons, capture),
// where its errors and log lines are shown and the quit step; at start-up the UDP transport of the
// outbound connections and the reaction to the Communication preferences. Main thread.
#pragma once

// Registers the above; called once while the hooks are registered.
void registerRemoteCommunication();
// Fills RemoteServices (remote/services.h) from the windows' timelines and movies and the
// communication window.
void registerRemoteServices();
// Installs the transport and applies the Communication preferences, now and whenever they change;
// starts the companion link at once when debugging it.
void COMM__startCommunication();
