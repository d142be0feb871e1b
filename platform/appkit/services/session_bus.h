// Whether this process can reach a session bus, without starting one.
#pragma once

namespace platform {

// True when DBUS_SESSION_BUS_ADDRESS is set or the user's runtime folder holds the bus socket.
bool sessionBusReachable();

}  // namespace platform
