// Notices over a private session bus: accepted from a child we started, dropped from any other
// process unless their name is open to every process. The child is this test program started again; it posts over the bus, not its channel.
#include "platform/appkit/services/child_process.h"
#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/services/notice_channel.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kBusChildVariable = "QUILL_TEST_BUS_CHILD";

// Run as a child: post one notice over the bus and stay connected until it has been looked at.
const bool postsOverTheBus = [] {
    const char* text = std::getenv(kBusChildVariable);
    if (!text)
        return false;
    unsetenv(platform::kNoticeChannelVariable);
    auto info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    auto value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    CFDictionarySetValue(info.get(), CFSTR("movie_path"), value.get());
    NSDistributedNotificationCenter::defaultCenter()->postNotificationName(CFSTR("quill.test.bus"), info.get(), true);
    sleep(3);
    _exit(0);
}();

TEST(DistributedNotificationCenter, BusNoticesAreAcceptedFromOurChildrenOrUnderOpenNames)
{
    // The program connects to the session bus once, in whichever test first uses it: the bus of
    // the test program (each runs on one of its own) serves, and a bus of the test's own stands in
    // only where there is none.
    const fs::path folder = fs::temp_directory_path() / ("notice-bus-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::unique_ptr<platform::ChildProcess> bus;
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        const std::string address = "unix:path=" + (folder / "bus").string();
        bus = platform::ChildProcess::start("/usr/bin/dbus-daemon",
                                            {"--config-file=/usr/share/dbus-1/session.conf", "--address=" + address,
                                             "--nofork", "--nopidfile"},
                                            0, nullptr);
        ASSERT_TRUE(bus);
        ASSERT_TRUE(testsupport::runUntil([&] { return fs::exists(folder / "bus"); }, 5.0));
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }

    std::vector<std::string> received;
    auto token = NSDistributedNotificationCenter::defaultCenter()->addObserver(
        CFSTR("quill.test.bus"), [&](const NSNotification& notice) {
            received.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(notice.userInfo(), CFSTR("movie_path")))));
        });

    NSDistributedNotificationCenter::defaultCenter()->acceptFromAnyProcess(CFSTR("quill.test.open"));
    int openReceived = 0;
    auto openToken = NSDistributedNotificationCenter::defaultCenter()->addObserver(
        CFSTR("quill.test.open"), [&](const NSNotification&) { ++openReceived; });

    // A process we did not start: dropped, except under the open name, where only a well-formed
    // notice arrives.
    auto send = [](const char* name, const std::string& payload) {
        return "dbus-send --session --type=signal /org/quillmatch/notices org.quillmatch.Notices.Notice string:" +
               std::string(name) + " array:byte:" + payload + "; ";
    };
    auto payloadOf = [](CFStringRef name) {
        auto frame = platform::encodeNoticeFrame(name, nullptr);
        std::string bytes;
        for (std::size_t index = 4; index < frame->size(); ++index)
            bytes += (bytes.empty() ? "" : ",") + std::to_string((*frame)[index]);
        return bytes;
    };
    const std::string forge = send("quill.test.bus", payloadOf(CFSTR("quill.test.bus"))) +
                              send("quill.test.open", "1,2,3") +
                              send("quill.test.open", payloadOf(CFSTR("quill.test.bus"))) +
                              send("quill.test.open", payloadOf(CFSTR("quill.test.open"))) + "sleep 2";
    auto forger = platform::ChildProcess::start("/bin/sh", {"-c", forge}, 0, nullptr);

    // Our own child: accepted.
    setenv(kBusChildVariable, "from our child", 1);
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    auto child = platform::ChildProcess::start(self, {}, 0, nullptr);
    unsetenv(kBusChildVariable);
    ASSERT_TRUE(forger && child);

    // The child is this test program started afresh: slow to start under the sanitizers on a busy
    // machine, so it has long to post. The forger's notices reach the bus in order, the well-formed
    // open one last; a second more catches any that should have been dropped.
    testsupport::runUntil([&] { return !received.empty() && openReceived > 0; }, 120 * testsupport::kSlowdown);
    testsupport::runUntil([&] { return false; }, 1.0);
    NSDistributedNotificationCenter::defaultCenter()->removeObserver(token);
    NSDistributedNotificationCenter::defaultCenter()->removeObserver(openToken);
    EXPECT_EQ(received, std::vector<std::string>{"from our child"});
    EXPECT_EQ(openReceived, 1);
    EXPECT_FALSE(postsOverTheBus);
    if (bus)
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    child.reset();
    forger.reset();
    bus.reset();
    fs::remove_all(folder);
}

}  // namespace
