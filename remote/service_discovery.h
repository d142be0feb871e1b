// Copies of the program find each other by DNS service discovery. Each copy publishes one service
// of type "_ostrell._udp." on the registered port 9098 whose name carries its server name (the
// separator's quotation mark removed, at most 38 characters), the separator "&<>, its short
// hardware address (12 hexadecimal digits), its real server port ("%06d") and a two-character
// checksum (the start of the MD5 text of the rest); it browses for the same type, leaves out its
// own services (same hardware address) and those with a bad checksum, resolves the others to IPv4
// and lists them as discovered connections, which are then synchronised. A port in a name outside
// 1 to 65535 counts as none (9093 is used). Main thread.
#pragma once

#include "core/digests.h"
#include "platform/net/service_discovery.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

inline constexpr const char* kBONJ_service_type = "_ostrell._udp.";
inline constexpr std::uint16_t kBONJ_registered_port = 9098;
inline constexpr int kBONJ_default_port = 9093;
inline constexpr std::string_view kBONJ_separator = kBONJ_name_separator;
inline constexpr double kBONJ_give_up_seconds = 3.0;

// The service name of a server name, short hardware address and port.
std::string BONJ__service_name(std::string_view serverName, std::string_view shortMac, int port);
// The server name: the text before the separator; none without a separator.
std::optional<std::string> BONJ__createMachineName(std::string_view serviceName);
// The 12 characters after the separator; none when fewer than 15 follow it.
std::optional<std::string> BONJ__getShortMac(std::string_view serviceName);
// The port after the short address; -1 when absent, not six digits or outside 1 to 65535.
int BONJ__getPortName(std::string_view serviceName);
bool BONJ__checksumIsValid(std::string_view serviceName);
// This machine's short hardware address; none without one.
std::optional<std::string> COMM__short_mac_addresss();

class communication_WX {
public:
    using DiscoveryFactory = std::function<std::unique_ptr<platform::net::ServiceDiscovery>()>;

    static communication_WX& sharedManager();
    // The name of this copy's service, from the Communication preferences.
    static std::string bonjour_name();

    // Browses and publishes; nothing when the system has no discovery.
    void set_up_bonjour();
    void end_bonjour();
    bool isMyMACAddress(std::string_view serviceName) const;
    bool isRunning() const { return discovery_ != nullptr; }
    bool bonjourWillChange() const { return bonjour_will_change_; }
    const std::set<std::string>& servicesFound() const { return services_found_; }

    // The discovery to use (tests give a fake) and this machine's short address.
    void setDiscoveryFactory(DiscoveryFactory factory) { factory_ = std::move(factory); }
    void setShortMac(std::optional<std::string> shortMac) { shortMac_ = std::move(shortMac); }

    // Browser and resolver events.
    void didFindService(const std::string& serviceName);
    void didRemoveService(const std::string& serviceName);
    void noMoreComing();
    void didResolveAddress(const std::string& serviceName, const std::string& address);

private:
    communication_WX();
    void give_up_bonjour();

    DiscoveryFactory factory_;
    std::optional<std::string> shortMac_;
    std::unique_ptr<platform::net::ServiceDiscovery> discovery_;
    std::set<std::string> services_found_;
    bool bonjour_will_change_ = false;
    unsigned setUps_ = 0;
};

// Start and end of discovery for the Communication preferences.
void BONJ__Initialize();
void BONJ__quit();
