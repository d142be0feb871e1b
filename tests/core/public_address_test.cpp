// The public address read from a reply of an address service, and dates as the reports write them.
#include "core/date_strings.h"
#include "core/public_address.h"
#include "core/translation.h"

#include <gtest/gtest.h>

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
