// Connections entered by hand come back in the next run, their remembered passwords from the
// keychain only; a mistyped entry ends the reading there.
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/security/keychain.h"
#include "remote/outbound_connections.h"
#include "remote/saved_connections.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SavedConnectionsTest : public testing::Test {
protected:
    SavedConnectionsTest() { platform::setKeychain(&keychain_); }
    ~SavedConnectionsTest() override
    {
        clearList();
        NSUserDefaults::standardUserDefaults()->removePersistentDomain();
        platform::setKeychain(nullptr);
    }
    static void clearList()
    {
        COMM__connections& list = COMM__client_connections();
        while (list.num_connections() > 0)
            list.remove_connection_id(list.get_id(0));
    }
    static std::string valuesAt(int index)
    {
        COMM__connection_values values;
        if (COMM__client_connections().get_connection_values(index, values) != 0)
            return "none";
        return values.url + ":" + std::to_string(values.port) + " " + values.password + " " + std::to_string(values.timeout).substr(0, 3)
               + (values.record ? " record" : "") + (values.remember ? " remember" : "");
    }
    platform::InMemoryKeychain keychain_;
};

TEST_F(SavedConnectionsTest, HandEnteredConnectionsRoundTripWithPasswordsInTheKeychain)
{
    COMM__connections& list = COMM__client_connections();
    list.add_connection("10.0.0.2", 9093, "5ebe2294ecd0e0f08eab7690d2a6ee69", 1.5, true, true);
    list.add_connection("bench.local", 9100, "forgotten", 2, false, false);
    COMM__saveConnections();
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    for (const char* key : {"Connection_Password_0", "Connection_Password_1"})
        EXPECT_TRUE(CFEqual(defaults->objectForKey(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key)).get()), CFSTR("")));
    EXPECT_EQ(keychain_.count(), 1u);

    clearList();
    COMM__loadConnections();
    ASSERT_EQ(list.num_connections(), 2);
    EXPECT_EQ(valuesAt(0), "10.0.0.2:9093 5ebe2294ecd0e0f08eab7690d2a6ee69 1.5 record remember");
    EXPECT_EQ(valuesAt(1), "bench.local:9100  2.0");

    // Saving fewer removes the leftover entry; a mistyped one ends the reading.
    list.remove_connection_id(list.get_id(1));
    COMM__saveConnections();
    EXPECT_EQ(defaults->objectForKey(CFSTR("Connection_URL_1")), nullptr);
    const double port = 9200;
    defaults->setObject_forKey(CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &port)).get(), CFSTR("Connection_URL_0"));
    clearList();
    COMM__loadConnections();
    EXPECT_EQ(list.num_connections(), 0);
}

TEST_F(SavedConnectionsTest, AnOlderFilesDigestIsReadWhileTheKeychainHasNone)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const double port = 9093, timeout = 1;
    defaults->setObject_forKey(kCFBooleanFalse, CFSTR("Connection_Bonjour_0"));
    defaults->setObject_forKey(CFSTR("10.0.0.7"), CFSTR("Connection_URL_0"));
    defaults->setObject_forKey(CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &port)).get(), CFSTR("Connection_Port_0"));
    defaults->setObject_forKey(CFSTR("5ebe2294ecd0e0f08eab7690d2a6ee69"), CFSTR("Connection_Password_0"));
    defaults->setObject_forKey(CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &timeout)).get(), CFSTR("Connection_Timeout_0"));
    defaults->setObject_forKey(kCFBooleanFalse, CFSTR("Connection_Record_0"));
    defaults->setObject_forKey(kCFBooleanTrue, CFSTR("Connection_Remember_0"));
    COMM__loadConnections();
    EXPECT_EQ(valuesAt(0), "10.0.0.7:9093 5ebe2294ecd0e0f08eab7690d2a6ee69 1.0 remember");
    COMM__saveConnections();
    EXPECT_TRUE(CFEqual(defaults->objectForKey(CFSTR("Connection_Password_0")), CFSTR("")));
    std::string stored;
    EXPECT_EQ(keychain_.find("Quillmatch connections", "10.0.0.7:9093", &stored), platform::KeychainResult::success);
    EXPECT_EQ(stored, "5ebe2294ecd0e0f08eab7690d2a6ee69");
}

}  // namespace
