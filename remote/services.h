// Calls from the network copies into the folders above them: the windows' timelines and movies, the
// communication window's displays, a capture's start date, what received commands do and the
// companion server's routes. Each member is empty until registerRemoteServices
// (app/remote_communication.h) sets it once at start-up; empty members are skipped where they are
// called. Main thread only, but for recordStartDate.
#pragma once

#include "remote/inbound_server.h"
#include "remote/movie_mirroring.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RequestHandler;
class Time_Line__;

using RequestHandlerFactory = std::function<std::unique_ptr<RequestHandler>()>;

struct RemoteServices {
    // The timeline of the window with that unique id; null when none.
    std::function<Time_Line__*(const std::string& windowUniqueId)> timelineOfWindowId;
    // Reads the front movie; none when no movie window is in front.
    std::function<std::optional<COMM__front_movie>()> frontMovie;
    // Told at every tick of the refresh timer (the communication window refreshes while it is open).
    std::function<void()> timerTick;
    // Shows an error for the user in the communication error display, and a line in the
    // communication log (remote/communication_errors.h); without them the text goes to standard
    // error.
    std::function<void(const std::string& text)> showError;
    std::function<void(const std::string& text)> showLogLine;
    // Stores a capture package's start date into its information file (seconds since 1970): true
    // when stored. Called on an exchange's worker thread (remote/control_packets.h), so it is set
    // before any exchange starts.
    std::function<bool(const std::string& informationFile, double secondsSince1970)> recordStartDate;
    // What received commands do: press a code button, start, stop, pause, resume or update the
    // capture (remote/inbound_server.h).
    COMM__inbound_actions inboundActions;
    // The routes of the companion's loopback server (remote/companion_server.h), each made anew for
    // every router; a later route of a path replaces an earlier one.
    std::vector<RequestHandlerFactory> companionRoutes;
};

// The services of this process.
RemoteServices& remoteServices();
