// DNS service discovery: browsing for a service type, publishing a service, resolving a found
// service to an IPv4 address. The system's discovery is Avahi's client on the main loop, in the
// network module; without a running avahi-daemon it logs once and is not made, and nothing waits
// for it. Results arrive on the main thread. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::net {

struct DiscoveryEvents {
    std::function<void(const std::string& name)> found;     // once per name, however many interfaces
    std::function<void(const std::string& name)> removed;
    std::function<void()> allForNow;                         // no more results are coming for now
    std::function<void(const std::string& name, const std::string& address)> resolved;   // numeric IPv4
};

class ServiceDiscovery {
public:
    virtual ~ServiceDiscovery() = default;
    // Browses for the type ("_x._udp."); the events go to `events` until stop.
    virtual bool browse(const std::string& type, DiscoveryEvents events) = 0;
    // Publishes a service of the type under the name, on every host name the system's discovery
    // takes while it runs; false when the discovery refuses it.
    virtual bool publish(const std::string& name, const std::string& type, std::uint16_t port) = 0;
    // Resolves a found service; its address comes through `resolved`, IPv4 only.
    virtual void resolve(const std::string& name, const std::string& type) = 0;
    virtual void stopResolving(const std::string& name) = 0;
    // Ends browsing, publishing and resolving.
    virtual void stop() = 0;
};

// The system's discovery; null when it is unavailable (no daemon, no module).
std::unique_ptr<ServiceDiscovery> makeSystemServiceDiscovery();

// The hardware address of the first Ethernet or wireless interface (by name, loopback and virtual
// ones left out) as 12 lower-case hexadecimal digits; none without one. The folder is
// /sys/class/net unless given.
std::optional<std::string> primaryHardwareAddress(const std::string& folder = "/sys/class/net");

}  // namespace platform::net
