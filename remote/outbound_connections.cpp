#include "remote/outbound_connections.h"

#include "core/xml_elements.h"
#include "platform/cf/string.h"
#include "remote/control_packets.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

bool g_COMM_communication_is_ON = false;
bool g_COMM_recording = false;
bool g_COMM_paused = false;
int g_COMM_camera = 1;

namespace {

COMM__transport& transport()
{
    static COMM__transport registered;
    return registered;
}

COMM__transport& synchroniser()
{
    static COMM__transport registered;
    return registered;
}

bool communicationFlag(CFStringRef key)
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), key);
}

bool sameHost(const std::optional<std::string>& a, const std::string& b)
{
    return a && strcasecmp(a->c_str(), b.c_str()) == 0;
}

bool outboundAllowed()
{
    return g_COMM_communication_is_ON && !COMM__connections::outboundSwitchedOff();
}

bool controlSystemMode()
{
    return communicationFlag(CFSTR("use_amx"));
}

} // namespace

bool COMM__connections::outboundSwitchedOff()
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), CFSTR("kill_all"))
           || Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), CFSTR("disable_outbound"));
}

bool COMM__connections::canSendRecordCommands() const
{
    if (outboundSwitchedOff())
        return false;
    return std::any_of(connections_.begin(), connections_.end(),
                       [](const COMM__connection& connection) { return connection.url && connection.record; });
}

COMM__connections& COMM__client_connections()
{
    static COMM__connections connections;
    return connections;
}

void COMM__connections::setTransport(COMM__transport sender)
{
    transport() = std::move(sender);
}

int COMM__connections::get_connection_values(int index, COMM__connection_values& values) const
{
    if (index < 0 || index >= num_connections())
        return 2;
    const COMM__connection& connection = connections_[static_cast<size_t>(index)];
    if (!connection.url)
        return 1;
    values = {*connection.url, connection.port, connection.password, connection.timeout,
              connection.record, connection.remember, connection.suspended};
    return 0;
}

COMM__connection* COMM__connections::find(const std::string& url, int port)
{
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [&](const COMM__connection& c) { return c.port == port && sameHost(c.url, url); });
    return found == connections_.end() ? nullptr : &*found;
}

int COMM__connections::add_connection(const std::string& url, int port, const std::string& password, double timeout,
                                      bool record, bool remember)
{
    if (find(url, port))
        return 1;
    COMM__connection connection;
    connection.url = url;
    connection.port = port;
    connection.password = password;
    connection.timeout = timeout;
    connection.record = record;
    connection.remember = remember;
    append(std::move(connection));
    return 0;
}

void COMM__connections::append(COMM__connection connection)
{
    connection.id = nextId_++;
    connections_.push_back(std::move(connection));
    g_COMM_communication_is_ON = true;
}

int COMM__connections::add_connection_name(const std::string& serviceName, int port, const std::string& password,
                                           double timeout)
{
    const auto named = [&serviceName](const COMM__connection& c) { return c.serviceName == serviceName; };
    if (std::any_of(connections_.begin(), connections_.end(), named))
        return 1;
    COMM__connection connection;
    connection.serviceName = serviceName;
    connection.port = port;
    connection.password = password;
    connection.timeout = timeout;
    append(std::move(connection));
    return 0;
}

void COMM__connections::update_bonjour(const std::string& serviceName, const std::string& url)
{
    for (COMM__connection& connection : connections_)
        if (connection.serviceName == serviceName)
            connection.url = url;
}

int COMM__connections::remove_connection_name(const std::string& serviceName)
{
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [&serviceName](const COMM__connection& c) { return c.serviceName == serviceName; });
    return found == connections_.end() ? 2 : remove_connection_id(found->id);
}

int COMM__connections::remove_connection_id(int id)
{
    const auto found = std::find_if(connections_.begin(), connections_.end(), [id](const COMM__connection& c) { return c.id == id; });
    if (found == connections_.end()) {
        std::fprintf(stderr, "Unable to find id %d for removal\n", id);
        return 2;
    }
    connections_.erase(found);
    if (connections_.empty())
        g_COMM_communication_is_ON = false;
    return 0;
}

int COMM__connections::get_id(int index) const
{
    return index >= 0 && index < num_connections() ? connections_[static_cast<size_t>(index)].id : 0;
}

const COMM__connection* COMM__connections::with_id(int id) const
{
    const auto found = std::find_if(connections_.begin(), connections_.end(), [id](const COMM__connection& c) { return c.id == id; });
    return found == connections_.end() ? nullptr : &*found;
}

int COMM__connections::update_connection_id(int id, const COMM__connection_values& values)
{
    auto* connection = const_cast<COMM__connection*>(with_id(id));
    if (!connection)
        return 2;
    const bool discovered = !connection->serviceName.empty();
    const COMM__connection* same = discovered ? nullptr : find(values.url, values.port);
    if (same && same != connection)
        return 1;
    connection->password = values.password;
    connection->record = values.record;
    connection->remember = values.remember;
    if (discovered)
        return 0;
    if (!same) {
        connection->url = values.url;
        connection->port = values.port;
        connection->synced = false;
    }
    connection->timeout = values.timeout;
    return 0;
}

void COMM__connections::suspend(int id, bool suspended)
{
    for (COMM__connection& connection : connections_)
        if (connection.id == id)
            connection.suspended = suspended;
}

void COMM__connections::setSynchroniser(COMM__transport sender)
{
    synchroniser() = std::move(sender);
}

void COMM__connections::set_time_difference(const std::string& url, int port, double difference)
{
    if (COMM__connection* connection = find(url, port)) {
        if (!connection->synced || difference < connection->timeDifference)
            connection->timeDifference = difference;
        connection->synced = true;
    }
}

void COMM__connections::no_sync(const std::string& url, int port)
{
    if (COMM__connection* connection = find(url, port))
        connection->synced = false;
}

int COMM__connections::get_time_difference(const std::string& url, int port, double& difference) const
{
    const COMM__connection* connection = const_cast<COMM__connections*>(this)->find(url, port);
    if (!connection)
        return 2;
    if (!connection->synced)
        return 1;
    difference = connection->timeDifference;
    return 0;
}

void COMM__connections::add_error(const std::optional<std::string>& error, const std::string& url, int port)
{
    if (COMM__connection* connection = find(url, port))
        connection->error = error;
}

std::optional<std::string> COMM__connections::get_error(int index) const
{
    if (index < 0 || index >= num_connections())
        return std::nullopt;
    return connections_[static_cast<size_t>(index)].error;
}

void COMM__connections::check_connections()
{
    if (communicationFlag(CFSTR("kill_all")) || communicationFlag(CFSTR("disable_outbound")) || communicationFlag(CFSTR("use_amx")))
        return;
    for (const COMM__connection& connection : connections_)
        if (connection.url && !connection.suspended && synchroniser())
            synchroniser()({*connection.url, connection.port, connection.password, connection.timeout, connection.timeDifference,
                            "SYNC", {}, connection.synced, connection.record});
}

void COMM__connections::sendRecordCommand(const std::string& command, const std::string& movieURL, bool recordPeersOnly)
{
    if (!outboundAllowed())
        return;
    if (controlSystemMode()) {
        // Record, stop, pause and resume all toggle the control system's recording.
        if (command != "record_update")
            sendControlPacket(kVantrelRecord, nullptr, true, movieURL.empty() ? std::nullopt : std::optional(movieURL));
        return;
    }
    for (const COMM__connection& connection : connections_) {
        if (!connection.url || connection.suspended || (recordPeersOnly && !connection.record))
            continue;
        if (command == "record")
            g_COMM_recording = true;
        else if (command == "record_stop")
            g_COMM_recording = false;
        if (!connection.synced) {
            std::fprintf(stderr, "bad connection - record - sync\n");
            continue;
        }
        send(connection, command, movieURL);
    }
}

void COMM__connections::send(const COMM__connection& connection, const std::string& command, const std::string& info) const
{
    if (transport())
        transport()({*connection.url, connection.port, connection.password, connection.timeout, connection.timeDifference,
                     command, info, connection.synced, connection.record});
}

int COMM__connections::sendControlPacket(std::uint8_t command, const MyTime* time, bool recordPeersOnly,
                                         const std::optional<std::string>& movieURL)
{
    if (!outboundAllowed() || !controlSystemMode())
        return 0;
    for (const COMM__connection& connection : connections_) {
        if (!connection.url || connection.suspended || (recordPeersOnly && !connection.record))
            continue;
        const COMM__vantrel_packet packet = COMM__make_vantrel_packet(command, g_COMM_camera, time ? *time : MyTime{});
        return COMM__send_background_vantrel_packet(packet, *connection.url, connection.port, connection.timeout, movieURL);
    }
    return 0;
}

int COMM__connections::send_Packet_Goto_Time(const MyTime& time)
{
    return sendControlPacket(kVantrelGotoTime, &time, false, std::nullopt);
}

int COMM__connections::send_Packet_Play()
{
    return sendControlPacket(kVantrelPlay, nullptr, false, std::nullopt);
}

int COMM__connections::send_Packet_Play_Rev()
{
    return sendControlPacket(kVantrelPlayRev, nullptr, false, std::nullopt);
}

int COMM__connections::send_Packet_Stop()
{
    return sendControlPacket(kVantrelStop, nullptr, false, std::nullopt);
}

int COMM__connections::send_Packet_Pause()
{
    return sendControlPacket(kVantrelPause, nullptr, false, std::nullopt);
}

int COMM__connections::send_Packet_FF()
{
    return sendControlPacket(kVantrelFF, nullptr, false, std::nullopt);
}

int COMM__connections::send_Packet_Rew()
{
    return sendControlPacket(kVantrelRew, nullptr, false, std::nullopt);
}

int COMM__connections::send_Packet_Slow_Forw()
{
    return sendControlPacket(kVantrelSlowForw, nullptr, false, std::nullopt);
}

int COMM__connections::send_Packet_Slow_Rev()
{
    return sendControlPacket(kVantrelSlowRev, nullptr, false, std::nullopt);
}

void COMM__connections::send_Packet_Code(const std::string& message)
{
    if (!outboundAllowed() || controlSystemMode())
        return;
    const auto escaped = CFRef<CFStringRef>::adopt(STR__encodeAsHTML(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(message)).get()));
    const std::string info = CFStringToUTF8(escaped.get());
    // A transport may change the list; the copy keeps the walk valid.
    const auto connections = connections_;
    for (const COMM__connection& connection : connections)
        if (connection.url && !connection.suspended)
            send(connection, "remote_button", info);
}

int COMM__connections::send_Packet_Record(const std::optional<std::string>& movieURL)
{
    sendRecordCommand("record", movieURL.value_or(""), true);
    return 0;
}

int COMM__connections::send_Packet_Record_stop()
{
    sendRecordCommand("record_stop", {}, true);
    return 0;
}

int COMM__connections::send_Packet_Record_pause()
{
    sendRecordCommand("record_pause", {}, false);
    return 0;
}

int COMM__connections::send_Packet_Record_resume()
{
    sendRecordCommand("record_resume", {}, false);
    return 0;
}

int COMM__connections::send_Packet_Record_update()
{
    sendRecordCommand("record_update", {}, false);
    return 0;
}
