#include "platform/net/service_discovery.h"

#include "platform/appkit/services/modules.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

namespace platform::net {
namespace {

std::string firstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

std::unique_ptr<ServiceDiscovery> makeSystemServiceDiscovery()
{
    using MakeFunction = ServiceDiscovery* (*)();
    static const auto make = reinterpret_cast<MakeFunction>(moduleEntry("libqmnet.so", "quill_make_service_discovery"));
    return std::unique_ptr<ServiceDiscovery>(make ? make() : nullptr);
}

std::optional<std::string> primaryHardwareAddress(const std::string& folder)
{
    std::error_code error;
    std::vector<std::filesystem::path> interfaces;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        interfaces.push_back(entry.path());
    std::sort(interfaces.begin(), interfaces.end());
    for (const auto& interface : interfaces) {
        // Type 1 is Ethernet (wireless included); a "device" link marks real hardware.
        if (firstLine(interface / "type") != "1" || !std::filesystem::exists(interface / "device", error))
            continue;
        std::string address = firstLine(interface / "address");
        address.erase(std::remove(address.begin(), address.end(), ':'), address.end());
        if (address.size() == 12 && std::all_of(address.begin(), address.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }) &&
            address != "000000000000") {
            std::transform(address.begin(), address.end(), address.begin(), [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
            return address;
        }
    }
    return std::nullopt;
}

}  // namespace platform::net
