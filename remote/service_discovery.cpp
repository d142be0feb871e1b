#include "remote/service_discovery.h"

#include "core/digests.h"
#include "platform/appkit/services/timer.h"
#include "remote/inbound_server.h"
#include "remote/message_auth.h"
#include "remote/messages.h"
#include "remote/outbound_connections.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr std::size_t kMachineNameCharacters = 38;
constexpr std::size_t kShortMacLength = 12;
constexpr std::size_t kPortLength = 6;

// The first `count` characters (UTF-8 code points) of the text.
std::string firstCharacters(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        const bool starts = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (starts && seen++ == count)
            break;
    }
    return std::string(text.substr(0, end));
}

std::string withoutSeparator(std::string_view serverName)
{
    std::string name(serverName);
    for (std::size_t at; (at = name.find(kBONJ_separator)) != std::string::npos;)
        name.erase(at, 1);
    return name;
}

std::string preferenceText(CFStringRef key)
{
    return CFStringToUTF8(Quillmatch_Preferences::string_forPane_withKey(CFSTR("Communication"), key));
}

CFRef<CFStringRef> serviceNameText(std::string_view serviceName)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(serviceName));
}

}  // namespace

std::string BONJ__service_name(std::string_view serverName, std::string_view shortMac, int port)
{
    std::string machine = withoutSeparator(serverName);
    const std::string cut = firstCharacters(machine, kMachineNameCharacters);
    if (cut.size() < machine.size())
        std::fprintf(stderr, "bonjour_name: String truncated. Should not get here\n");
    char portText[16];
    std::snprintf(portText, sizeof portText, "%06d", std::clamp(port, 0, 999999));
    std::string name = cut + std::string(kBONJ_separator) + std::string(shortMac) + portText;
    return name + COMM__MD5(name).substr(0, 2);
}

std::optional<std::string> BONJ__createMachineName(std::string_view serviceName)
{
    NSAutoreleasePool pool;
    CFStringRef machine = q_BONJ_get_machine_name(serviceNameText(serviceName).get());
    return machine ? std::optional<std::string>(CFStringToUTF8(machine)) : std::nullopt;
}

std::optional<std::string> BONJ__getShortMac(std::string_view serviceName)
{
    NSAutoreleasePool pool;
    CFStringRef mac = q_BONJ_get_MAC_address(serviceNameText(serviceName).get());
    return mac ? std::optional<std::string>(CFStringToUTF8(mac)) : std::nullopt;
}

int BONJ__getPortName(std::string_view serviceName)
{
    const SInt32 port = q_BONJ_get_port(serviceNameText(serviceName).get());
    if (port < 1 || port > 65535)
        return -1;
    const std::string_view digits = serviceName.substr(serviceName.find(kBONJ_separator) + kBONJ_separator.size() + kShortMacLength, kPortLength);
    const bool sixDigits = std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    return sixDigits ? port : -1;
}

bool BONJ__checksumIsValid(std::string_view serviceName)
{
    return q_BONJ_valid_checksum(serviceNameText(serviceName).get());
}

std::optional<std::string> COMM__short_mac_addresss()
{
    return platform::net::primaryHardwareAddress();
}

communication_WX::communication_WX()
    : factory_(platform::net::makeSystemServiceDiscovery), shortMac_(COMM__short_mac_addresss())
{
}

communication_WX& communication_WX::sharedManager()
{
    static communication_WX* shared = new communication_WX;
    return *shared;
}

std::string communication_WX::bonjour_name()
{
    const int port = Quillmatch_Preferences::int_forPane_withKey(CFSTR("Communication"), CFSTR("server_port"));
    return BONJ__service_name(preferenceText(CFSTR("server_name")), sharedManager().shortMac_.value_or(""), port);
}

void communication_WX::set_up_bonjour()
{
    if (bonjour_will_change_)
        std::fprintf(stderr, "set_up_bonjour: Attempting to change bonjour while not ready\n");
    if (discovery_)
        end_bonjour();
    discovery_ = factory_ ? factory_() : nullptr;
    if (!discovery_)
        return;
    bonjour_will_change_ = true;
    platform::net::DiscoveryEvents events;
    events.found = [this](const std::string& name) { didFindService(name); };
    events.removed = [this](const std::string& name) { didRemoveService(name); };
    events.allForNow = [this] { noMoreComing(); };
    events.resolved = [this](const std::string& name, const std::string& address) { didResolveAddress(name, address); };
    discovery_->browse(kBONJ_service_type, std::move(events));
    if (!discovery_->publish(bonjour_name(), kBONJ_service_type, kBONJ_registered_port))
        std::fprintf(stderr, "set_up_bonjour: Error publishing\n");
    const unsigned setUp = ++setUps_;
    NSTimer::scheduledTimerWithTimeInterval(kBONJ_give_up_seconds, false, [this, setUp](NSTimer*) {
        if (setUp == setUps_)
            give_up_bonjour();
    });
}

void communication_WX::give_up_bonjour()
{
    bonjour_will_change_ = false;
}

void communication_WX::end_bonjour()
{
    if (bonjour_will_change_)
        std::fprintf(stderr, "end_bonjour: Attempting to change bonjour while not ready\n");
    ++setUps_;
    bonjour_will_change_ = false;
    for (const std::string& name : services_found_)
        COMM__client_connections().remove_connection_name(name);
    services_found_.clear();
    if (discovery_)
        discovery_->stop();
    discovery_.reset();
}

bool communication_WX::isMyMACAddress(std::string_view serviceName) const
{
    const std::optional<std::string> mac = BONJ__getShortMac(serviceName);
    return mac && shortMac_ && *mac == *shortMac_;
}

void communication_WX::didFindService(const std::string& serviceName)
{
    if (!discovery_ || !BONJ__checksumIsValid(serviceName) || isMyMACAddress(serviceName))
        return;
    services_found_.insert(serviceName);
    discovery_->resolve(serviceName, kBONJ_service_type);
}

void communication_WX::noMoreComing()
{
    give_up_bonjour();
}

void communication_WX::didRemoveService(const std::string& serviceName)
{
    if (!services_found_.erase(serviceName))
        return;
    if (discovery_)
        discovery_->stopResolving(serviceName);
    COMM__client_connections().remove_connection_name(serviceName);
}

void communication_WX::didResolveAddress(const std::string& serviceName, const std::string& address)
{
    if (!services_found_.count(serviceName))
        return;
    const int port = BONJ__getPortName(serviceName);
    // The older format sends the password's digest in the clear: never to a peer that only
    // announced itself. Signed messages reveal nothing of it.
    const bool samePassword = Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), CFSTR("same_password"));
    const std::string password =
        samePassword && !COMM__compatible_messages() ? COMM__server_password_digest() : std::string();
    COMM__connections& connections = COMM__client_connections();
    connections.add_connection_name(serviceName, port > 0 ? port : kBONJ_default_port, password, 1.0);
    connections.update_bonjour(serviceName, address);
    connections.check_connections();
    if (discovery_)
        discovery_->stopResolving(serviceName);
}

void BONJ__Initialize()
{
    communication_WX::sharedManager().set_up_bonjour();
}

void BONJ__quit()
{
    communication_WX::sharedManager().end_bonjour();
}
