#include "platform/net/reachability.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// A datagram socket's connect only looks the route up.
bool routeExists(const addrinfo& address)
{
    const int fd = ::socket(address.ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool routed = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
    ::close(fd);
    return routed;
}

}  // namespace

bool hostReachable(const std::string& host)
{
    if (host.empty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), "80", &hints, &found) != 0)
        return false;
    bool reachable = false;
    for (const addrinfo* a = found; a && !reachable; a = a->ai_next)
        reachable = routeExists(*a);
    ::freeaddrinfo(found);
    return reachable;
}

}  // namespace platform
