#include "remote/command_packet.h"

#include "remote/outbound_connections.h"

namespace {

COMM__packet_sender& packetSender()
{
    static COMM__packet_sender registered;
    return registered;
}

void COMM__communication_Packet(const std::string& text)
{
    if (packetSender())
        packetSender()(text);
}

}  // namespace

std::optional<std::string> COMM__Command_Packet_Text(long type)
{
    static const char* const kCommands[] = {"RECORD_START", "RECORD_STOP", "MOVIE_PAUSE", "MOVIE_PLAY"};
    if (type < kCOMM_RECORD_START || type > kCOMM_MOVIE_PLAY)
        return std::nullopt;
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><COMM_MESSAGE><COMMAND>") + kCommands[type - 1] +
           "</COMMAND></COMM_MESSAGE>";
}

SInt32 COMM__communication_Packet___Command(long type)
{
    if (!g_COMM_communication_is_ON)
        return 0;
    const std::optional<std::string> text = COMM__Command_Packet_Text(type);
    if (!text)
        return -1;
    COMM__communication_Packet(*text);
    return 0;
}

void COMM__setPacketSender(COMM__packet_sender sender)
{
    packetSender() = std::move(sender);
}
