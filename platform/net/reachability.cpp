#include "platform/net/reachability.h"

#include "platform/net/host_addresses.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

// A datagram socket's connect only looks the route up.
bool routeExists(const net::HostAddress& address)
{
    const int fd = ::socket(address.get()->sa_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool routed = ::connect(fd, address.get(), address.length) == 0;
    ::close(fd);
    return routed;
}

}  // namespace

bool hostReachable(const std::string& host)
{
    const std::vector<net::HostAddress> addresses = net::lookupHost(host, AF_UNSPEC, 80);
    return std::any_of(addresses.begin(), addresses.end(), routeExists);
}

}  // namespace platform
