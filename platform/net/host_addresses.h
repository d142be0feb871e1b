// Host addresses: the numeric text of a socket address, and the socket addresses of a host. Any
// thread.
//
// A numeric host ("192.168.0.4", "::1") is taken as it is. A name goes to the system's resolver,
// unless the environment variable QUILL_HOSTS_FILE names a hosts file (lines of an address and its
// names, "#" starting a comment, as /etc/hosts has them): then names are looked up in that file
// alone and no name server is ever asked, so that a test run sends nothing beyond the machine.
#pragma once

#include <sys/socket.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::net {

struct NumericHost {
    bool found = false;
    std::string text;           // "192.168.0.4", "fe80::1"
    int nameInfoError = 0;      // the name lookup's code when it failed
    int unknownFamily = -1;     // the address family when it is neither IPv4 nor IPv6
};
NumericHost numericHostOf(const sockaddr* address);

struct HostAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
};
// The addresses of the host in the family (AF_INET, AF_INET6 or AF_UNSPEC for both), with the
// port; none when the host is empty or not found. Blocks while a name resolves: call it off the
// main thread where the host may be a name.
std::vector<HostAddress> lookupHost(const std::string& host, int family, int port);
// True when the host is a numeric IPv4 or IPv6 address.
bool isNumericHost(const std::string& host);
// The host that a connection goes to: the host itself where it is numeric or names go to the
// system's resolver; under a hosts file, the numeric text of the name's first address there, or
// none when the file does not hold the name. Never blocks on a name server.
std::optional<std::string> connectableHost(const std::string& host);

}  // namespace platform::net
