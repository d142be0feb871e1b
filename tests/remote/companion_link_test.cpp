#include "app/remote_communication.h"
#include "platform/appkit/bundle.h"
#include "remote/companion_link.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The shared proxy with the resources folder of the test, holding the companion program given.
class CompanionProxy : public testing::Test {
protected:
    CompanionProxy()
    {
        registerRemoteServices();
        fs::create_directories(folder_ / "Quillmatch64.app");
        bundle_ = new NSBundle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder_.string())).get());
        NSBundle::setMainBundle(bundle_);
        reset();
    }
    ~CompanionProxy() override
    {
        reset();
        NSBundle::setMainBundle(nullptr);
        CFRelease(bundle_);
        fs::remove_all(folder_);
    }

    void reset()
    {
        proxy_->shutdown();
        proxy_->applicationDidTerminate();
    }

    void companion(const std::string& script)
    {
        const fs::path program = folder_ / "Quillmatch64.app" / "Quillmatch64";
        std::ofstream(program) << "#!/bin/sh\n" << script << "\n";
        fs::permissions(program, fs::perms::owner_all);
    }

    std::string log() const
    {
        std::ifstream in(folder_ / "companion.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    GZ64Proxy* proxy_ = GZ64Proxy::sharedInstance();
    fs::path folder_ = fs::temp_directory_path() / ("companion_" + std::to_string(::getpid()));
    NSBundle* bundle_ = nullptr;
};

TEST_F(CompanionProxy, AtMost26ItemsWaitAndTheyRunInOrderOnceConnected)
{
    companion("exec sleep 20");
    std::vector<int> ran;
    for (int item = 0; item < 27; ++item)
        proxy_->runBlockWithClient([&ran, item](GZ64Client* client) {
            EXPECT_NE(client, nullptr);
            ran.push_back(item);
        });
    EXPECT_TRUE(proxy_->isConnecting());
    EXPECT_GT(proxy_->processIdentifier(), 0);
    EXPECT_NE(proxy_->gz32Port(), 0);
    EXPECT_EQ(proxy_->waitingBlockCount(), kGZ64MaxWaitingBlocks);

    proxy_->setConnected_onPort(true, 4321);
    EXPECT_FALSE(proxy_->isConnecting());
    ASSERT_TRUE(testsupport::runUntil([&] { return proxy_->isConnected(); }));
    ASSERT_EQ(ran.size(), kGZ64MaxWaitingBlocks);
    for (int item = 0; item < static_cast<int>(ran.size()); ++item)
        EXPECT_EQ(ran[static_cast<std::size_t>(item)], item);

    // A second handshake is only warned about; connected, items run on the main queue.
    proxy_->setConnected_onPort(true, 9999);
    EXPECT_EQ(proxy_->gz64Port(), 4321);
    proxy_->runBlockWithClient([&ran](GZ64Client*) { ran.push_back(99); });
    EXPECT_EQ(ran.size(), kGZ64MaxWaitingBlocks);
    ASSERT_TRUE(testsupport::runUntil([&] { return ran.size() == kGZ64MaxWaitingBlocks + 1; }));
}

TEST_F(CompanionProxy, ACompanionThatCannotStartIsGivenUp)
{
    bool ran = false;
    proxy_->runBlockWithClient([&ran](GZ64Client*) { ran = true; });
    EXPECT_FALSE(proxy_->isConnecting());
    EXPECT_EQ(proxy_->waitingBlockCount(), 0u);
    EXPECT_EQ(proxy_->processIdentifier(), 0);
    testsupport::runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(ran);
}

TEST_F(CompanionProxy, TheStartedCompanionGetsTheTokenInItsEnvironmentAndConnects)
{
    setenv("FAKE_COMPANION_LOG", (folder_ / "companion.log").c_str(), 1);
    companion(std::string("exec python3 ") + QUILL_SOURCE_DIR + "/tests/remote/fake_companion \"$@\"");
    proxy_->runBlockWithClient([](GZ64Client* client) { client->setTimelineData(nullptr); });
    const std::int32_t pid = proxy_->processIdentifier();
    ASSERT_GT(pid, 0);
    std::ifstream commandLine("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string arguments(std::istreambuf_iterator<char>(commandLine), {});
    EXPECT_EQ(arguments.find(proxy_->server().token()), std::string::npos);

    // The companion logs its handshake's answer once it has it back, and its server may log our
    // request before that: both lines are waited for.
    ASSERT_TRUE(testsupport::runUntil(
        [&] {
            const std::string lines = log();
            return lines.find("request /gz64/set-timeline-data") != std::string::npos && lines.find("connected ") != std::string::npos;
        },
        30.0 * testsupport::kSlowdown))
        << log();
    EXPECT_TRUE(proxy_->isConnected());
    EXPECT_NE(log().find("token " + proxy_->server().token()), std::string::npos);
    EXPECT_NE(log().find("port " + std::to_string(proxy_->gz32Port())), std::string::npos);
    EXPECT_NE(log().find("connected 200"), std::string::npos);

    // The companion's end is seen; the next item would start it again.
    kill(pid, SIGTERM);
    ASSERT_TRUE(testsupport::runUntil([&] { return !proxy_->isConnected(); }));
    EXPECT_EQ(proxy_->processIdentifier(), 0);
    EXPECT_NE(proxy_->server().listeningPort(), 0);
    unsetenv("FAKE_COMPANION_LOG");
}

}  // namespace
