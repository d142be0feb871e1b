// What the system tells about the machine: the release this layer stands for and the addresses of
// the network interfaces. Tests may install another release. Main thread for the installer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// A release's major and minor numbers; -1 where the version service does not answer.
struct SystemVersion {
    int major = -1;
    int minor = -1;
};
// The installed release, else the release of the system profile (10.13).
SystemVersion systemVersion();
// Installs a release (null restores the profile's). The caller keeps ownership.
void setSystemVersion(const SystemVersion* replacement);

// The hardware behind an interface: a wired Ethernet port, a wireless one, or anything else
// (loopback, bridges, tunnels, virtual pairs).
enum class InterfaceKind { Ethernet, WiFi, Other };

struct InterfaceAddress {
    std::string name;
    InterfaceKind kind = InterfaceKind::Other;
    bool isIPv4 = false;
    std::string address;   // dotted text for IPv4, empty otherwise
};

// One entry per address of every interface, in the order the system lists them; nothing when the
// list cannot be read.
std::optional<std::vector<InterfaceAddress>> interfaceAddresses();

}  // namespace platform
