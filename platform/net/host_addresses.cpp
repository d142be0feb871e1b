#include "platform/net/host_addresses.h"

#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform::net {

namespace {

// The hosts file that stands in for the resolver, or null.
const char* hostsFile()
{
    const char* path = std::getenv("QUILL_HOSTS_FILE");
    return path && *path ? path : nullptr;
}

// The resolver's addresses of a host; only numeric ones unless names may be asked.
std::vector<HostAddress> resolved(const std::string& host, int family, int port, bool numericOnly)
{
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = numericOnly ? AI_NUMERICHOST : 0;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    std::vector<HostAddress> addresses;
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0)
        return addresses;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        HostAddress address;
        std::memcpy(&address.address, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return addresses;
}

// The addresses that the hosts file gives the name.
std::vector<HostAddress> fromHostsFile(const char* path, const std::string& name, int family, int port)
{
    std::vector<HostAddress> addresses;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string address, alias;
        words >> address;
        while (words >> alias) {
            if (strcasecmp(alias.c_str(), name.c_str()) == 0) {
                const std::vector<HostAddress> numeric = resolved(address, family, port, true);
                addresses.insert(addresses.end(), numeric.begin(), numeric.end());
                break;
            }
        }
    }
    return addresses;
}

}  // namespace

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

bool isNumericHost(const std::string& host)
{
    return !host.empty() && !resolved(host, AF_UNSPEC, 0, true).empty();
}

std::vector<HostAddress> lookupHost(const std::string& host, int family, int port)
{
    if (host.empty())
        return {};
    if (isNumericHost(host))
        return resolved(host, family, port, true);
    if (const char* path = hostsFile())
        return fromHostsFile(path, host, family, port);
    return resolved(host, family, port, false);
}

std::optional<std::string> connectableHost(const std::string& host)
{
    const char* path = hostsFile();
    if (!path || isNumericHost(host))
        return host;
    const std::vector<HostAddress> addresses = fromHostsFile(path, host, AF_UNSPEC, 0);
    if (addresses.empty())
        return std::nullopt;
    const NumericHost numeric = numericHostOf(addresses.front().get());
    return numeric.found ? std::optional<std::string>(numeric.text) : std::nullopt;
}

}  // namespace platform::net
