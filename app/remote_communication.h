// Remote communication in the application: what received commands do (code buttons, capture),
// where its errors and log lines are shown and the quit step; at start-up the UDP transport of the
// outbound connections and the reaction to the Communication preferences. Main thread.
#pragma once

// Registers the quit step and the companion link's window observers; called once while the hooks
// are registered.
void registerRemoteCommunication();
// Fills RemoteServices (remote/services.h): the windows' timelines and movies, the communication
// window, the error and log displays, a capture's start date, what received commands do and the
// companion's routes.
void registerRemoteServices();
// Installs the transport and applies the Communication preferences, now and whenever they change;
// starts the companion link at once when debugging it.
void COMM__startCommunication();
