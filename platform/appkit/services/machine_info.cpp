#include "platform/appkit/services/machine_info.h"

#include "platform/appkit/services/system_profile.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <filesystem>
#include <fstream>

namespace platform {

namespace {

const SystemVersion* installedVersion = nullptr;

InterfaceKind kindOfInterface(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path("/sys/class/net") / name;
    std::error_code error;
    if (std::filesystem::exists(folder / "wireless", error))
        return InterfaceKind::WiFi;
    int type = 0;
    std::ifstream(folder / "type") >> type;
    constexpr int kHardwareEthernet = 1;   // ARPHRD_ETHER
    // Virtual interfaces (bridges, veth pairs) are Ethernet by type but have no device behind them.
    if (type == kHardwareEthernet && std::filesystem::exists(folder / "device", error))
        return InterfaceKind::Ethernet;
    return InterfaceKind::Other;
}

}  // namespace

SystemVersion systemVersion()
{
    if (installedVersion)
        return *installedVersion;
    return {static_cast<int>(profile::kSystemVersion / 10000), static_cast<int>(profile::kSystemVersion / 100 % 100)};
}

void setSystemVersion(const SystemVersion* replacement) { installedVersion = replacement; }

std::optional<std::vector<InterfaceAddress>> interfaceAddresses()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::vector<InterfaceAddress> result;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        InterfaceAddress address{entry->ifa_name, kindOfInterface(entry->ifa_name)};
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET) {
            char text[INET_ADDRSTRLEN] = {};
            const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text)) {
                address.isIPv4 = true;
                address.address = text;
            }
        }
        result.push_back(std::move(address));
    }
    freeifaddrs(list);
    return result;
}

}  // namespace platform
