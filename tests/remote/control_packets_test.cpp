// Control-system packets: their bytes, the checks of an acknowledgement in order, the start date a
// record acknowledgement reports, and the serial queue talking to a simulated control system over
// loopback, fed by the senders in control-system mode.
#include "platform/appkit/event_pump.h"
#include "platform/cf/date.h"
#include "platform/net/udp.h"
#include "remote/communication_errors.h"
#include "remote/control_packets.h"
#include "remote/outbound_connections.h"
#include "remote/services.h"
#include "support/pump_until.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using testsupport::pumpUntil;

std::string bytesOf(const COMM__vantrel_packet& packet)
{
    return {packet.begin(), packet.end()};
}

TEST(ControlPacketsTest, PacketBytesAndChecksum)
{
    EXPECT_EQ(COMM__vantrel_hex(bytesOf(COMM__make_vantrel_packet(kVantrelPlay, 1))), "FE 02 00 00 00 00 00 00 01 00 00 00 03 FF");
    const COMM__vantrel_packet go = COMM__make_vantrel_packet(kVantrelGotoTime, 2, MyTime(2024, 7, 15, 20, 30, 5.7));
    EXPECT_EQ(COMM__vantrel_hex(bytesOf(go)), "FE 01 18 07 0F 14 1E 05 02 00 00 00 68 FF");
    COMM__vantrel_packet wraps = COMM__init_vantrel_packet();
    wraps[1] = 200;
    wraps[2] = 100;
    COMM__add_vantrel_checksum(wraps);
    EXPECT_EQ(wraps[12], 44);
}

TEST(ControlPacketsTest, CalendarArithmeticCrossesDaysWithoutTimeZone)
{
    const MyTime later = MyTime(2024, 2, 28, 23, 59, 30).calc(45.5);
    EXPECT_EQ((std::vector<int>{later.year, later.month, later.day, later.hour, later.minute}), (std::vector<int>{2024, 2, 29, 0, 0}));
    EXPECT_DOUBLE_EQ(later.seconds, 15.5);
    EXPECT_TRUE(later.valid);
}

TEST(ControlPacketsTest, AcknowledgementChecksRunInOrder)
{
    const COMM__vantrel_packet play = COMM__make_vantrel_packet(kVantrelPlay, 1);
    const auto ack = [](std::uint8_t command, std::uint8_t start = 0xFE, std::uint8_t end = 0xFF, int checksumOffset = 0) {
        COMM__vantrel_packet packet = COMM__make_vantrel_packet(command, 1);
        packet[0] = start;
        packet[13] = end;
        packet[12] = static_cast<std::uint8_t>(packet[12] + checksumOffset);
        return bytesOf(packet);
    };
    struct Case {
        std::string reply;
        const char* failure;
    };
    const Case cases[] = {
        {ack(kVantrelPlay), nullptr},
        {ack(kVantrelPlay).substr(0, 13), "Acknowledgement packet is incorrect size"},
        {ack(kVantrelPlay, 0xFD), "Acknowledgement sync byte at start of packet error"},
        {ack(kVantrelPlay, 0xFE, 0xFE), "Acknowledgement sync byte at end of packet error"},
        {ack(kVantrelPlay, 0xFE, 0xFF, 1), "Acknowledgement check sum error"},
        {ack(kVantrelError), "Packet error message sent from AMX"},
        {ack(kVantrelStop), "Acknowledgement command is different from sent command"},
    };
    for (const Case& c : cases) {
        std::optional<double> start;
        const std::optional<std::string> failure = COMM__check_vantrel_ack(play, c.reply, false, &start);
        EXPECT_EQ(failure.value_or(""), c.failure ? c.failure : "") << COMM__vantrel_hex(c.reply);
        EXPECT_FALSE(start);
    }
}

TEST(ControlPacketsTest, RecordAcknowledgementReportsTheStartOfRecording)
{
    const COMM__vantrel_packet record = COMM__make_vantrel_packet(kVantrelRecord, 1);
    const auto ack = [](std::uint8_t camera, MyTime time) { return bytesOf(COMM__make_vantrel_packet(kVantrelRecord, camera, time)); };
    std::optional<double> start;
    EXPECT_FALSE(COMM__check_vantrel_ack(record, ack(101, MyTime(2024, 7, 15, 20, 30, 5)), true, &start));
    ASSERT_TRUE(start);
    EXPECT_EQ(CFDateFormatInTimeZone(*start - kCFAbsoluteTimeIntervalSince1970, "yyyy-MM-dd HH:mm:ss", ""), "2024-07-15 20:30:05");

    struct Case {
        std::uint8_t camera;
        MyTime time;
        bool withMovie;
        const char* failure;
        bool dated;
    };
    const Case cases[] = {
        {100, MyTime(2024, 7, 15, 20, 30, 5), true, nullptr, false},   // even: no date reported
        {101, MyTime(2024, 7, 15, 20, 30, 5), false, nullptr, false},  // no capture package
        {101, MyTime(2024, 13, 15, 20, 30, 5), true, "Invalid month value. Must be 1->12", false},
        {101, MyTime(2024, 7, 0, 20, 30, 5), true, "Invlalid day value. Must be 1->31", false},
        {101, MyTime(2024, 7, 15, 24, 30, 5), true, "Invlalid hour value. Must be 0->23", false},
        {101, MyTime(2024, 7, 15, 20, 60, 5), true, "Invlalid minute value. Must be 0->59", false},
        {101, MyTime(2024, 7, 15, 20, 30, 60), true, "Invlalid second value. Must be 0->59", false},
        {101, MyTime(2023, 2, 30, 20, 30, 5), true, "Invalid date value", false},
    };
    for (const Case& c : cases) {
        std::optional<double> dated;
        EXPECT_EQ(COMM__check_vantrel_ack(record, ack(c.camera, c.time), c.withMovie, &dated).value_or(""), c.failure ? c.failure : "");
        EXPECT_EQ(dated.has_value(), c.dated);
    }
}

class ControlSystemTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(simulator_.listen(0, [this](std::string_view datagram, const platform::net::UdpPeer& sender) {
            received_.emplace_back(datagram);
            std::string reply(datagram);
            if (reply.size() == 14 && static_cast<unsigned char>(reply[1]) == kVantrelRecord) {
                COMM__vantrel_packet dated = COMM__make_vantrel_packet(kVantrelRecord, 101, MyTime(2024, 7, 15, 20, 30, 5));
                reply = bytesOf(dated);
            }
            if (!silent_)
                simulator_.sendReply(reply, sender);
        }));
        kept_ = remoteServices();
        remoteServices().showError = [this](const std::string& text) { errors_.push_back(text); };
        remoteServices().showLogLine = [](const std::string&) {};
        remoteServices().recordStartDate = [this](const std::string& file, double seconds) {
            dates_.push_back(file + " " + std::to_string(static_cast<long long>(seconds)));
            return true;
        };
    }
    void TearDown() override
    {
        // A finished exchange leaves the queue only when the main thread hears of it: wait for
        // that, so the next test starts with an empty queue.
        EXPECT_TRUE(pumpUntil([] { return COMM__vantrel_queue_length() == 0; }));
        remoteServices() = kept_;
        COMM__connections& list = COMM__client_connections();
        while (list.num_connections() > 0)
            list.remove_connection_id(list.get_id(0));
    }
    std::vector<int> commands() const
    {
        std::vector<int> sent;
        for (const std::string& packet : received_)
            sent.push_back(static_cast<unsigned char>(packet[1]));
        return sent;
    }

    platform::net::UdpListener simulator_;
    std::vector<std::string> received_, errors_, dates_;
    bool silent_ = false;
    RemoteServices kept_;
    const ScopedPreference communicationOn_{CFSTR("Communication"), CFSTR("kill_all"), false};
    const ScopedPreference controlSystem_{CFSTR("Communication"), CFSTR("use_amx"), true};
};

TEST_F(ControlSystemTest, SendersQueuePacketsThatRunOneAfterAnother)
{
    COMM__connections& list = COMM__client_connections();
    ASSERT_EQ(list.add_connection("127.0.0.2", 9, "", 1, false, false), 0);
    list.suspend(list.get_id(0), true);
    ASSERT_EQ(list.add_connection("127.0.0.1", simulator_.port(), "", 1, true, false), 0);
    g_COMM_camera = 2;
    EXPECT_EQ(list.send_Packet_Pause(), 1);
    EXPECT_EQ(list.send_Packet_Goto_Time(MyTime(2024, 7, 15, 20, 30, 5)), 1);
    EXPECT_EQ(list.send_Packet_FF(), 1);
    EXPECT_EQ(list.send_Packet_Record("/captures/Game.WQpkg"), 0);
    list.send_Packet_Record_update();   // no control-system command
    list.send_Packet_Code("<code/>");   // not for the control system
    EXPECT_EQ(COMM__vantrel_queue_length(), 4);
    ASSERT_TRUE(pumpUntil([] { return COMM__vantrel_queue_length() == 0; }));
    g_COMM_camera = 1;
    EXPECT_EQ(commands(), (std::vector<int>{kVantrelPause, kVantrelGotoTime, kVantrelFF, kVantrelRecord}));
    EXPECT_EQ(static_cast<unsigned char>(received_[0][8]), 2);
    CFAbsoluteTime local = 0;
    ASSERT_TRUE(CFDateParseInTimeZone("2024-07-15 20:30:05", "yyyy-MM-dd HH:mm:ss", "", &local));
    const auto seconds = static_cast<long long>(local + kCFAbsoluteTimeIntervalSince1970);
    EXPECT_EQ(dates_, (std::vector<std::string>{"/captures/Game.WQpkg/movie_information.plist " + std::to_string(seconds)}));
    EXPECT_TRUE(errors_.empty());

    const ScopedPreference outboundOff{CFSTR("Communication"), CFSTR("disable_outbound"), true};
    EXPECT_EQ(list.send_Packet_Play(), 0);
}

TEST_F(ControlSystemTest, FailedExchangeIsShownAndKeptAndTheNextRuns)
{
    COMM__connections& list = COMM__client_connections();
    ASSERT_EQ(list.add_connection("127.0.0.1", simulator_.port(), "", 0.2, true, false), 0);
    silent_ = true;
    list.send_Packet_Play();
    ASSERT_TRUE(pumpUntil([this] { return !errors_.empty() && COMM__vantrel_queue_length() == 0; }));
    EXPECT_EQ(errors_, (std::vector<std::string>{"ACK packet not received. Possible timeout due to server not responding"}));
    EXPECT_TRUE(list.get_error(0));
    silent_ = false;
    list.send_Packet_Stop();
    ASSERT_TRUE(pumpUntil([&list] { return !list.get_error(0); }));
    EXPECT_EQ(commands(), (std::vector<int>{kVantrelPlay, kVantrelStop}));
}

}  // namespace
