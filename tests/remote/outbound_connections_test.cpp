// Recording commands to the other copies: record and stop go only to synchronised peers that take
// part in recording, pause and resume to every synchronised peer; nothing goes while outbound
// communication is off.
#include "remote/outbound_connections.h"

#include "support/scoped_preference.h"
#include "ui/preferences/preference_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class OutboundConnectionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        COMM__connections::setTransport([this](const COMM__request& command) {
            sent_.push_back(command.url + " " + command.command + (command.info.empty() ? "" : " " + command.info));
        });
    }
    void TearDown() override
    {
        COMM__connections::setTransport(nullptr);
        COMM__connections& list = COMM__client_connections();
        while (list.num_connections() > 0)
            list.remove_connection_id(list.get_id(0));
    }
    std::vector<std::string> sent_;
    const ScopedPreference communicationOn_{CFSTR("Communication"), CFSTR("kill_all"), false};
};

TEST_F(OutboundConnectionsTest, RecordCommandsGoToSynchronisedPeersByTheirRecordFlag)
{
    COMM__connections& list = COMM__client_connections();
    EXPECT_FALSE(g_COMM_communication_is_ON);
    EXPECT_EQ(list.add_connection("recorder.local", 9093, "", 1, true, false), 0);
    EXPECT_EQ(list.add_connection("viewer.local", 9093, "", 1, false, false), 0);
    EXPECT_EQ(list.add_connection("new.local", 9093, "", 1, true, false), 0);
    EXPECT_EQ(list.add_connection("RECORDER.local", 9093, "", 1, false, false), 1);   // same host and port
    EXPECT_EQ(list.num_connections(), 3);
    EXPECT_TRUE(g_COMM_communication_is_ON);
    list.set_time_difference("recorder.local", 9093, 0.5);
    list.set_time_difference("viewer.local", 9093, 0);

    testing::internal::CaptureStderr();
    list.send_Packet_Record("/captures/Game.TLcodes");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("bad connection - record - sync"), std::string::npos);
    list.send_Packet_Record_pause();
    list.send_Packet_Record_resume();
    list.send_Packet_Record_stop();
    EXPECT_EQ(sent_, (std::vector<std::string>{"recorder.local record /captures/Game.TLcodes", "recorder.local record_pause",
                                               "viewer.local record_pause", "recorder.local record_resume",
                                               "viewer.local record_resume", "recorder.local record_stop"}));

    sent_.clear();
    list.suspend(list.get_id(0), true);
    list.send_Packet_Record_pause();
    EXPECT_EQ(sent_, std::vector<std::string>{"viewer.local record_pause"});

    sent_.clear();
    {
        const ScopedPreference killAll(CFSTR("Communication"), CFSTR("kill_all"), true);
        list.send_Packet_Record_pause();
    }
    EXPECT_TRUE(sent_.empty());

    while (list.num_connections() > 0)
        list.remove_connection_id(list.get_id(0));
    EXPECT_FALSE(g_COMM_communication_is_ON);
    EXPECT_EQ(list.remove_connection_id(99), 2);
}

} // namespace
