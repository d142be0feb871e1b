// Calls from the network copies into the folders above them: the windows' timelines and movies and
// the communication window. Each member is empty until registerRemoteServices
// (app/remote_communication.h) sets it once at start-up; empty members are skipped where they are
// called. Main thread only.
#pragma once

#include "remote/movie_mirroring.h"

#include <functional>
#include <optional>
#include <string>

class Time_Line__;

struct RemoteServices {
    // The timeline of the window with that unique id; null when none.
    std::function<Time_Line__*(const std::string& windowUniqueId)> timelineOfWindowId;
    // Reads the front movie; none when no movie window is in front.
    std::function<std::optional<COMM__front_movie>()> frontMovie;
    // Told at every tick of the refresh timer (the communication window refreshes while it is open).
    std::function<void()> timerTick;
};

// The services of this process.
RemoteServices& remoteServices();
