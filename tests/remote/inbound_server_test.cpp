// The server of this copy and the requests of the other copies: every sender proves the password
// (this machine's own too), replays and stale requests are refused, wrong passwords are answered
// and counted until the sender is blocked, commands act only once acknowledged and permitted; and
// two copies on 127.0.0.1 synchronise and pass a code button press over real sockets.
#include "core/text/string_cipher.h"
#include "core/time.h"
#include "platform/appkit/event_pump.h"
#include "platform/cf/date.h"
#include "platform/net/udp.h"
#include "platform/security/keychain.h"
#include "remote/communication_errors.h"
#include "remote/inbound_server.h"
#include "remote/outbound_connections.h"
#include "remote/services.h"
#include "remote/udp_transport.h"
#include "support/pump_until.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using testsupport::pumpUntil;

const std::string kDigest = COMM__MD5("secret");
constexpr double kNow = 1.8e9;

class InboundServerTest : public testing::Test {
protected:
    InboundServerTest()
    {
        platform::setKeychain(&keychain_);
        password_.setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(STR__CFencrypt(kDigest))).get());
        COMM__inbound_actions actions;
        actions.codeMessage = [this](const std::string& message) { acted_.push_back("code " + message); };
        actions.quickStart = [this] { acted_.push_back("start"); };
        actions.quickStop = [this] { acted_.push_back("stop"); };
        remoteServices().inboundActions = actions;
        remoteServices().showError = [this](const std::string& text) { shown_.push_back(text); };
    }
    ~InboundServerTest() override
    {
        remoteServices() = kept_;
        platform::setKeychain(nullptr);
    }
    const RemoteServices kept_ = remoteServices();

    static std::string request(const char* command, const std::string& digest, double sent = kNow)
    {
        COMM__request_fields fields;
        fields.command = command;
        fields.info = "&lt;CD_MSG&gt;";
        fields.time = 1;
        return COMM__prepare_request(fields, digest, sent, COMM__compatible_messages()).bytes;
    }
    // The reply's command, or its error text; "none" when nothing is answered. Runs the action.
    std::string answer(const std::string& datagram, const std::string& from = "10.0.0.2", double now = kNow)
    {
        COMM_server_WX::Outcome outcome = server_.server_received(datagram, from, now);
        if (outcome.action)
            outcome.action();
        if (!outcome.reply)
            return "none";
        const COMM__reply reply = COMM__judge_reply(*outcome.reply);
        return reply.result == 0 ? reply.command : reply.message;
    }

    platform::InMemoryKeychain keychain_;
    ScopedPreference password_{CFSTR("Communication"), CFSTR("server_password")};
    COMM_server_WX server_;
    std::vector<std::string> acted_;
    std::vector<std::string> shown_;
};

TEST_F(InboundServerTest, RequestsAreAnsweredAndActedOnByTheirCommand)
{
    const ScopedPreference startStop(CFSTR("Communication"), CFSTR("allow_startStop"), true);
    EXPECT_EQ(answer(request("SYNC", kDigest)), "ACK");
    EXPECT_EQ(answer(request("remote_button", kDigest)), "ACK");
    EXPECT_EQ(answer(request("record", kDigest)), "ACK");
    EXPECT_EQ(answer(request("Quit", kDigest)), "none");
    EXPECT_EQ(answer(request("Port", kDigest)), "Unknown command");
    EXPECT_EQ(answer(request("dance", kDigest)), "Unknown command");
    EXPECT_EQ((std::vector<std::string>{"code <CD_MSG>", "start"}), acted_);
    EXPECT_EQ(server_.log().log_with_address("10.0.0.2")->command_id, 0);

    startStop.setBool(false);
    EXPECT_EQ(answer(request("record_stop", kDigest)), "Recording Start/Stop not enabled on remote computer");
    EXPECT_EQ(server_.log().log_with_address("10.0.0.2")->command_id, kCOMM_record_stop);
    EXPECT_EQ(acted_.size(), 2u);
}

TEST_F(InboundServerTest, EverySenderProvesThePasswordOnce)
{
    const std::string signedRequest = request("record_pause", kDigest);
    EXPECT_EQ(answer(request("record_pause", ""), "127.0.0.1"), "Password required");
    EXPECT_EQ(answer(request("record_pause", COMM__MD5("guess")), "127.0.0.1"), "Password incorrect");
    EXPECT_EQ(answer(signedRequest), "ACK");
    EXPECT_EQ(answer(signedRequest), "Request refused: too old or repeated");
    EXPECT_EQ(answer(request("SYNC", kDigest, kNow - 31)), "Request refused: too old or repeated");
    EXPECT_EQ(answer(request("SYNC", kDigest, kNow + 29)), "ACK");
    // The credential never travels.
    EXPECT_EQ(signedRequest.find(kDigest), std::string::npos);
    // The reply proves the server's key over the request's nonce.
    COMM__request_fields sync;
    sync.command = "SYNC";
    const COMM__outgoing outgoing = COMM__prepare_request(sync, kDigest, kNow, false);
    const std::optional<std::string> reply = server_.server_received(outgoing.bytes, "10.0.0.2", kNow).reply;
    ASSERT_TRUE(reply);
    EXPECT_EQ(COMM__judge_reply_to(*reply, outgoing).result, 0);
    COMM__outgoing other = outgoing;
    other.nonce = "000000000000000000000000";
    EXPECT_EQ(COMM__judge_reply_to(*reply, other).message, "Reply not authenticated");
}

TEST_F(InboundServerTest, WrongPasswordsWarnFromTheEleventhAndBlockAtTheFifteenth)
{
    for (int guess = 1; guess <= 15; ++guess)
        EXPECT_EQ(answer(request("SYNC", COMM__MD5("guess")), "10.0.0.5", kNow + guess * 31), "Password incorrect");
    platform::eventPump().processPendingEvents();
    EXPECT_EQ(shown_.size(), 5u);
    EXPECT_NE(shown_.back().find("15 incorrect passwords from 10.0.0.5"), std::string::npos);
    EXPECT_EQ(answer(request("SYNC", kDigest, kNow + 500), "10.0.0.5", kNow + 500), "none");
    EXPECT_EQ(answer(request("SYNC", kDigest)), "ACK");
}

TEST_F(InboundServerTest, RefusalsBeforeAnyPassword)
{
    EXPECT_EQ(answer("<ostrell><command>SYNC"), "xml Tree error");
    EXPECT_EQ(answer("<other/>"), "Root name is missing or incorrect from XML");
    EXPECT_EQ(answer(""), "none");
    {
        const ScopedPreference inbound(CFSTR("Communication"), CFSTR("disable_inbound"), true);
        EXPECT_EQ(answer(request("SYNC", kDigest)), "Remote computer has blocked incoming communication in preferences");
    }
    password_.setString(CFSTR(""));
    EXPECT_EQ(answer(request("SYNC", kDigest)), "Password not set on remote computer");
}

TEST_F(InboundServerTest, CompatibleFormatIsEncipheredWithTheDigest)
{
    const ScopedPreference compatible(CFSTR("Communication"), CFSTR("compatible_messages"), true);
    const std::string enciphered = request("remote_button", kDigest);
    EXPECT_EQ(enciphered.substr(0, 2), "\x01\x11");
    EXPECT_EQ(answer(enciphered), "ACK");
    EXPECT_EQ(answer(request("remote_button", COMM__MD5("guess"))), "Password incorrect");
    COMM__request_fields plain;
    plain.command = "SYNC";
    plain.password = kDigest;
    EXPECT_EQ(answer(COMM__compose_request(plain)), "ACK");
}

TEST_F(InboundServerTest, TwoCopiesOnLoopbackSynchroniseAndPressButtons)
{
    ASSERT_TRUE(server_.start_server(0));
    const int port = server_.listening_port();
    ASSERT_GT(port, 0);
    platform::net::UdpListener second;
    EXPECT_FALSE(second.listen(port, [](std::string_view, const platform::net::UdpPeer&) {}));

    const ScopedPreference communicationOn(CFSTR("Communication"), CFSTR("kill_all"), false);
    COMM__install_udp_transport();
    COMM__connections& list = COMM__client_connections();
    ASSERT_EQ(list.add_connection("127.0.0.1", port, kDigest, 1.0, true, false), 0);
    ASSERT_EQ(list.add_connection("localhost", port, COMM__MD5("guess"), 1.0, true, false), 0);
    list.check_connections();
    double difference = 0;
    ASSERT_TRUE(pumpUntil([&] { return list.get_time_difference("127.0.0.1", port, difference) == 0 && list.get_error(1); }));
    EXPECT_NEAR(difference, CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970 - Secs(), 5);
    EXPECT_EQ(list.get_time_difference("localhost", port, difference), 1);
    EXPECT_EQ(list.get_error(1), "Password incorrect");

    list.send_Packet_Code("<CD_MSG><CD_Name>A&B</CD_Name></CD_MSG>");
    ASSERT_TRUE(pumpUntil([&] { return !acted_.empty(); }));
    EXPECT_EQ(acted_.front(), "code <CD_MSG><CD_Name>A&B</CD_Name></CD_MSG>");
    EXPECT_EQ(server_.log().log_with_address("127.0.0.1")->command_id, kCOMM_remote_button);

    COMM__connections::setTransport(nullptr);
    COMM__connections::setSynchroniser(nullptr);
    while (list.num_connections() > 0)
        list.remove_connection_id(list.get_id(0));
    server_.quit_server();
    EXPECT_FALSE(server_.is_running());
}

TEST(UdpExchangeTest, FailuresAreNumbered)
{
    std::string reply;
    EXPECT_EQ(platform::net::udpExchange("x", "", 1, 0, 8192, &reply), platform::net::kUdpBadArguments);
    EXPECT_EQ(platform::net::udpExchange("x", "no-such-host.invalid", 9, 1000, 8192, &reply), platform::net::kUdpHostNotFound);
    EXPECT_EQ(platform::net::udpExchange("x", "127.0.0.1", 9, 0, 8192, &reply), platform::net::kUdpSent);
    EXPECT_TRUE(reply.empty());
    platform::net::UdpListener silent;
    ASSERT_TRUE(silent.listen(0, [](std::string_view, const platform::net::UdpPeer&) {}));
    EXPECT_EQ(platform::net::udpExchange("x", "127.0.0.1", silent.port(), 20000, 8192, &reply), platform::net::kUdpNoReply);
}

TEST(UdpExchangeTest, ListenerTakesWholeDatagramsAndRepliesToTheSender)
{
    platform::net::UdpListener echo;
    std::size_t received = 0;
    ASSERT_TRUE(echo.listen(0, [&](std::string_view datagram, const platform::net::UdpPeer& sender) {
        received = datagram.size();
        echo.sendReply("ack", sender);
    }));
    std::atomic<int> result = -1;
    std::string reply;
    std::thread sender([&] { result = platform::net::udpExchange(std::string(platform::net::kMaxDatagram, 'x'), "127.0.0.1", echo.port(), 2000000, 8192, &reply); });
    pumpUntil([&] { return result >= 0; });
    sender.join();
    EXPECT_EQ(result, platform::net::kUdpSent);
    EXPECT_EQ(received, platform::net::kMaxDatagram);
    EXPECT_EQ(reply, "ack");
}

}  // namespace

namespace {

// A peer that called any of the machine's addresses takes the answer, from either kind of server socket.
TEST(UdpExchangeTest, ServersAnswerFromTheAddressTheyWereCalledAt)
{
    for (const char* address : {"127.0.0.1", "127.0.0.2"}) {
        SCOPED_TRACE(address);
        platform::net::UdpListener listener;
        ASSERT_TRUE(listener.listen(0, [&](std::string_view datagram, const platform::net::UdpPeer& sender) {
            listener.sendReply(std::string(datagram) + " ack", sender);
        }));
        std::atomic<int> result = -1;
        std::string reply;
        std::thread caller([&] { result = platform::net::udpExchange("main", address, listener.port(), 2000000, 8192, &reply); });
        pumpUntil([&] { return result >= 0; });
        caller.join();
        EXPECT_EQ(result, platform::net::kUdpSent);
        EXPECT_EQ(reply, "main ack");

        platform::net::UdpBlockingSocket blocking;
        ASSERT_TRUE(blocking.open());
        ASSERT_TRUE(blocking.bind(0));
        std::thread server([&] {
            std::string datagram;
            platform::net::UdpPeer sender;
            if (blocking.receive(8192, &datagram, &sender) == platform::net::UdpBlockingSocket::Received::datagram)
                blocking.sendTo(datagram + " ack", sender);
        });
        EXPECT_EQ(platform::net::udpExchange("thread", address, blocking.port(), 2000000, 8192, &reply), platform::net::kUdpSent);
        EXPECT_EQ(reply, "thread ack");
        blocking.wake();
        server.join();
    }
}

}  // namespace
