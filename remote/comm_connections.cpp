#include "remote/comm_connections.h"

#include "core/xml_elements.h"
#include "ui/preference_store.h"

#include <algorithm>

SInt32 g_COMM_communication_is_ON = 0;

COMM__connections& COMM__connections::shared()
{
    static COMM__connections connections;
    return connections;
}

void COMM__connections::add_connection(std::shared_ptr<COMM__connection> connection)
{
    if (!connection)
        return;
    connections_.push_back(std::move(connection));
    g_COMM_communication_is_ON = 1;
}

void COMM__connections::remove_connection(const COMM__connection* connection)
{
    std::erase_if(connections_, [connection](const auto& held) { return held.get() == connection; });
    if (connections_.empty())
        g_COMM_communication_is_ON = 0;
}

void COMM__connections::send_Packet_Code(CFStringRef message)
{
    if (!g_COMM_communication_is_ON || !message ||
        Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Communication"), CFSTR("kill_all")))
        return;
    const CFRef<CFStringRef> info = CFRef<CFStringRef>::adopt(STR__encodeAsHTML(message));
    // A connection may be removed by the one before it; the copy keeps the walk valid.
    const auto connections = connections_;
    for (const auto& connection : connections)
        if (connection->usable())
            connection->sendRequest(CFSTR("remote_button"), info.get());
}
