// The numeric host text of a socket address (IPv4 or IPv6). Any thread.
#pragma once

#include <string>

struct sockaddr;

namespace platform::net {

struct NumericHost {
    bool found = false;
    std::string text;           // "192.168.0.4", "fe80::1"
    int nameInfoError = 0;      // the name lookup's code when it failed
    int unknownFamily = -1;     // the address family when it is neither IPv4 nor IPv6
};
NumericHost numericHostOf(const sockaddr* address);

}  // namespace platform::net
