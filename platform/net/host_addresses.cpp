#include "platform/net/host_addresses.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>

namespace platform::net {

NumericHost numericHostOf(const sockaddr* address)
{
    NumericHost answer;
    if (!address)
        return answer;
    socklen_t length = 0;
    if (address->sa_family == AF_INET) {
        length = sizeof(sockaddr_in);
    } else if (address->sa_family == AF_INET6) {
        length = sizeof(sockaddr_in6);
    } else {
        answer.unknownFamily = address->sa_family;
        return answer;
    }
    std::array<char, 1025> host{};
    const int error = ::getnameinfo(address, length, host.data(), host.size(), nullptr, 0, NI_NUMERICHOST);
    if (error != 0) {
        answer.nameInfoError = error;
        return answer;
    }
    answer.found = true;
    answer.text = host.data();
    return answer;
}

}  // namespace platform::net
