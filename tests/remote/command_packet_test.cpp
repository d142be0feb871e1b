// The command packets: one COMM_MESSAGE text per command, sent only while communication is on.
#include "remote/command_packet.h"

#include "remote/outbound_connections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandPacket, EachCommandGoesAsItsMessageOnlyWhileCommunicationIsOn)
{
    std::vector<std::string> sent;
    COMM__setPacketSender([&](const std::string& text) { sent.push_back(text); });

    EXPECT_EQ(COMM__communication_Packet___Command(kCOMM_RECORD_START), 0);
    EXPECT_TRUE(sent.empty());   // communication off

    COMM__connections& list = COMM__client_connections();
    list.add_connection("peer.local", 9093, "", 1, true, false);
    struct Case {
        long type;
        SInt32 result;
        const char* command;   // null: nothing sent
    };
    const Case cases[] = {
        {kCOMM_RECORD_START, 0, "RECORD_START"},
        {kCOMM_RECORD_STOP, 0, "RECORD_STOP"},
        {kCOMM_MOVIE_PAUSE, 0, "MOVIE_PAUSE"},
        {kCOMM_MOVIE_PLAY, 0, "MOVIE_PLAY"},
        {0, -1, nullptr},
        {5, -1, nullptr},
    };
    for (const Case& c : cases) {
        sent.clear();
        EXPECT_EQ(COMM__communication_Packet___Command(c.type), c.result) << c.type;
        if (!c.command) {
            EXPECT_TRUE(sent.empty()) << c.type;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.type;
        EXPECT_EQ(sent[0], std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><COMM_MESSAGE><COMMAND>") + c.command +
                               "</COMMAND></COMM_MESSAGE>");
    }

    list.remove_connection_id(list.get_id(0));
    COMM__setPacketSender(nullptr);
}

}  // namespace
