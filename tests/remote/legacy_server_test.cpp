// The legacy server: the password comes before everything else, requests are checked field by
// field, quit and port requests from the network are ignored, and its loop answers over real
// sockets, rebinds when the port changes and ends when the program quits it.
#include "core/text/string_cipher.h"
#include "platform/appkit/event_pump.h"
#include "platform/net/udp.h"
#include "platform/security/keychain.h"
#include "remote/communication_errors.h"
#include "remote/legacy_server.h"
#include "remote/services.h"
#include "remote/udp_transport.h"
#include "support/pump_until.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using testsupport::pumpUntil;

const std::string kLegacyDigest = COMM__MD5("secret");
constexpr double kLegacyNow = 1.8e9;

class LegacyServerTest : public testing::Test {
protected:
    LegacyServerTest()
    {
        platform::setKeychain(&keychain_);
        password_.setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(STR__CFencrypt(kLegacyDigest))).get());
        COMM__inbound_actions actions;
        actions.codeMessage = [this](const std::string& message) { acted_.push_back("code " + message); };
        actions.update = [this] { acted_.push_back("update"); };
        remoteServices().inboundActions = actions;
        remoteServices().showError = [](const std::string&) {};
    }
    ~LegacyServerTest() override
    {
        server_.quit_server();
        remoteServices() = kept_;
        platform::setKeychain(nullptr);
    }
    const RemoteServices kept_ = remoteServices();

    // A signed request of the command with the extra elements.
    static std::string request(const std::string& command, const std::string& elements = "", const std::string& digest = kLegacyDigest)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ostrell>\r\n";
        if (!command.empty())
            text += "\t<command>" + command + "</command>\r\n";
        text += elements + "</ostrell>\r\n";
        std::string nonce;
        return COMM__sign_request(text, COMM__message_key(digest), kLegacyNow, &nonce);
    }
    std::string answer(const std::string& datagram, const std::string& from = "10.0.0.2")
    {
        COMM_server_WX::Outcome outcome = server_.received(datagram, from, 12.5, kLegacyNow);
        if (outcome.action)
            outcome.action();
        if (!outcome.reply)
            return "none";
        const COMM__reply reply = COMM__judge_reply(*outcome.reply);
        return reply.result == 0 ? reply.command : reply.message;
    }

    platform::InMemoryKeychain keychain_;
    ScopedPreference password_{CFSTR("Communication"), CFSTR("server_password")};
    COMM__server server_;
    std::vector<std::string> acted_;
};

TEST_F(LegacyServerTest, RequestsAreCheckedFieldByField)
{
    const ScopedPreference update(CFSTR("Communication"), CFSTR("allow_update"), true);
    const std::pair<std::string, std::string> cases[] = {
        {request("instance", "<name>Pass</name><start_time>10</start_time><end_time>12</end_time>"), "ACK"},
        {request("instance", "<name>Pass</name><start_time>10</start_time><end_time>10</end_time>"),
         "invalid end_time for instance in XML"},
        {request("instance", "<name>Pass</name><start_time>0</start_time><end_time>10</end_time>"),
         "invalid start_time for instance in XML"},
        {request("instance", "<start_time>1</start_time>"), "no name tag for instance in XML"},
        {request("instance", "<name>Pass</name>"), "no start_time tag for instance in XML"},
        {request("instance", "<name>Pass</name><start_time>1</start_time>"), "no end_time tag for instance in XML"},
        {request("command", "<instruction></instruction>"), "empty instruction line"},
        {request("command", "<instruction>go</instruction>"), "ACK"},
        {request("remote_button"), "no name tag for instance in XML"},
        {request("remote_button", "<info>&lt;CD_MSG&gt;</info>"), "ACK"},
        {request("record_update"), "ACK"},
        {request("dance"), "unknown command"},
        {request(""), "no command"},
        {request("Quit"), "none"},
        {request("Port"), "none"},
    };
    for (const auto& [datagram, expected] : cases)
        EXPECT_EQ(answer(datagram), expected) << datagram;
    EXPECT_TRUE(acted_.empty()) << "what a request asks for is posted to the main event queue";
    testsupport::pumpUntil([&] { return acted_.size() >= 2; });
    EXPECT_EQ(acted_, (std::vector<std::string>{"code <CD_MSG>", "update"}));
    EXPECT_EQ(server_.log().log_with_address("10.0.0.2")->command_id, kCOMM_other);
}

TEST_F(LegacyServerTest, PasswordComesFirstFromEveryAddress)
{
    const ScopedPreference inbound(CFSTR("Communication"), CFSTR("disable_inbound"), true);
    EXPECT_EQ(answer(request("SYNC", "", COMM__MD5("guess"))), "Password incorrect");
    EXPECT_EQ(answer(request("SYNC")), "Remote computer has blocked incoming communication in preferences");
    std::string unsigned_ = "<ostrell><command>Quit</command></ostrell>";
    EXPECT_EQ(answer(unsigned_, "127.0.0.1"), "Password required");
    EXPECT_EQ(answer("<ostrell><command>SYNC"), "xml Tree error");
}

TEST_F(LegacyServerTest, LoopAnswersRebindsAndQuits)
{
    server_.start(0);
    ASSERT_TRUE(pumpUntil([this] { return server_.listening_port() > 0; }));
    const auto synchronise = [this](int port) {
        std::atomic<bool> done = false;
        std::optional<std::string> error;
        double difference = 0, transit = 0;
        std::thread peer([&] {
            error = COMM__synchronise("127.0.0.1", port, kLegacyDigest, 2000000, &difference, &transit, false, false, false);
            done = true;
        });
        pumpUntil([&done] { return done.load(); });
        peer.join();
        return error.value_or("OK");
    };
    EXPECT_EQ(synchronise(server_.listening_port()), "OK");

    int freePort = 0;
    {
        platform::net::UdpListener probe;
        ASSERT_TRUE(probe.listen(0, [](std::string_view, const platform::net::UdpPeer&) {}));
        freePort = probe.port();
    }
    server_.change_port(freePort);
    ASSERT_TRUE(pumpUntil([&] { return server_.listening_port() == freePort; }));
    EXPECT_EQ(synchronise(freePort), "OK");

    server_.quit_server();
    EXPECT_FALSE(server_.is_running());
    EXPECT_EQ(synchronise(freePort), "Unable to connect to IP or Port");
}

}  // namespace
