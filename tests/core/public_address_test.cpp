// Host reachability, the public address read from the replies of the address services, and dates
// as the reports write them.
#include "core/text/date_strings.h"
#include "core/public_address.h"
#include "core/text/translation.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "support/environment.h"
#include "support/loopback_http_server.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(PublicAddress, TheRunOfDigitsAndPointsHoldingTheSecondPoint)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Current IP Address: 203.0.113.7", "203.0.113.7"},
        {"<html><body>192.168.1.20</body></html>", "192.168.1.20"},
        {"version 1.2 at 10.0.0.1", "10.0.0.1"},
        {"1.2.3 and 4.5.6.7", "1.2.3"},
        {"no points here", ""},
        {"a single . point", ""},
    };
    for (const auto& [reply, address] : cases) {
        std::string d = "stale";
        EXPECT_EQ(Get_Nth_IP_Address_from_Handle(reply, 1, d), 0) << reply;
        EXPECT_EQ(d, address) << reply;
    }
    std::string d = "stale";
    EXPECT_EQ(Get_Nth_IP_Address_from_Handle("", 1, d), -1);
    EXPECT_EQ(d, "");
}

TEST(PublicAddress, NoServiceSetAnswersEmptyAtOnce)
{
    bool answered = false;
    Get_Public_IP_Address([&](const std::string& address) {
        answered = true;
        EXPECT_EQ(address, "");
    });
    EXPECT_TRUE(answered);
}

TEST(PublicAddress, ReachableHostsResolveAndHaveARoute)
{
    EXPECT_EQ(Is_Address_Reachable("127.0.0.1"), 1);
    EXPECT_EQ(Is_Address_Reachable(CFSTR("127.0.0.1")), 1);
    const unsigned char loopback[] = "\x09" "127.0.0.1";
    EXPECT_EQ(Is_Address_Reachable(loopback), 1);
    EXPECT_EQ(Is_Address_Reachable(""), 0);
    EXPECT_EQ(Is_Address_Reachable(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(Is_Address_Reachable(CFSTR("")), 0);
    EXPECT_EQ(Is_Address_Reachable(static_cast<CFStringRef>(nullptr)), 0);
    EXPECT_EQ(Is_Address_Reachable("no-such-host.invalid"), 0);
}

// The services asked in order: an unreachable host is passed by without a request, a short answer
// asks the next service, an address of 7 characters or more ends the lookup.
TEST(PublicAddress, ServicesAskedInOrderUntilOneGivesAnAddress)
{
    struct Case {
        std::vector<std::string> replies;   // per path /1, /2, ...
        std::string address;
        std::size_t requests;
    };
    const std::vector<Case> cases = {
        {{"<p>192.168.1.20</p>", "10.0.0.1"}, "192.168.1.20", 1},
        {{"1.2.3", "IP: 10.0.0.1"}, "10.0.0.1", 2},
        {{"no address", ""}, "", 2},
    };
    const auto key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kPublicIPServicesKey));
    for (const Case& c : cases) {
        testsupport::LoopbackHttpServer server;
        auto services = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(services.get(), CFSTR("http://no-such-host.invalid/IP.php"));
        for (std::size_t i = 0; i < c.replies.size(); ++i) {
            const std::string path = "/" + std::to_string(i + 1);
            server.script(path, testsupport::ScriptedReply::of(200, c.replies[i]));
            const auto url = CFRef<CFStringRef>::adopt(
                CFStringCreateWithUTF8(server.rootURL() + std::to_string(i + 1)));
            CFArrayAppendValue(services.get(), url.get());
        }
        NSUserDefaults::standardUserDefaults()->setObject_forKey(services.get(), key.get());
        std::optional<std::string> answer;
        Get_Public_IP_Address([&](const std::string& address) { answer = address; });
        EXPECT_TRUE(testsupport::runUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer.value_or("none"), c.address);
        EXPECT_EQ(server.requests().size(), c.requests) << c.address;
    }
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(key.get());
}

TEST(DateStrings, MonthDayYearAndTimeOrTheJapaneseOrder)
{
    // 5 March 2012 09:05:03: 39,511 days after 1 January 1904.
    const UInt32 seconds = 39511u * 86400u + 9 * 3600 + 5 * 60 + 3;
    Str255 d{};
    Get_Date_String_From_Seconds(seconds, d);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 1), d[0]), "March, 5, 2012,   09:05:03");
    const SInt32 saved = gLANGUAGE;
    gLANGUAGE = kLanguageJapanese;
    Get_Date_String_From_Seconds(seconds, d);
    gLANGUAGE = saved;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 1), d[0]), "2012, March, 5");
}

}  // namespace
