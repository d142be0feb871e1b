// The in-memory keychain and the keychain password functions over it.
#include "core/keychain.h"
#include "platform/security/keychain.h"

#include <gtest/gtest.h>

namespace {

using platform::KeychainResult;

TEST(InMemoryKeychain, ItemsByServiceAndAccount)
{
    platform::InMemoryKeychain keychain;
    std::string password;
    EXPECT_EQ(keychain.find("svc", "ann", &password), KeychainResult::notFound);
    EXPECT_EQ(keychain.update("svc", "ann", "x"), KeychainResult::notFound);
    EXPECT_EQ(keychain.remove("svc", "ann"), KeychainResult::notFound);

    EXPECT_EQ(keychain.add("svc", "ann", "first"), KeychainResult::success);
    EXPECT_EQ(keychain.add("svc", "ann", "again"), KeychainResult::duplicate);
    EXPECT_EQ(keychain.add("svc", "bob", "other"), KeychainResult::success);
    EXPECT_EQ(keychain.update("svc", "ann", "second"), KeychainResult::success);
    ASSERT_EQ(keychain.find("svc", "ann", &password), KeychainResult::success);
    EXPECT_EQ(password, "second");
    EXPECT_EQ(keychain.count(), 2u);

    EXPECT_EQ(keychain.remove("svc", "ann"), KeychainResult::success);
    EXPECT_EQ(keychain.find("svc", "ann", &password), KeychainResult::notFound);
    EXPECT_EQ(keychain.count(), 1u);
}

class KeychainPasswords : public testing::Test {
protected:
    void SetUp() override { platform::setKeychain(&keychain_); }
    void TearDown() override { platform::setKeychain(nullptr); }
    platform::InMemoryKeychain keychain_;
};

TEST_F(KeychainPasswords, StoreReplaceAndDelete)
{
    CFStringRef service = CFSTR("Dienst ü");
    CFStringRef account = CFSTR("Zoë");
    EXPECT_EQ(KQKeychainGetPassword(service, account), nullptr);

    KQKeychainStorePassword(service, account, CFSTR("pässwörd ✓"));
    KQKeychainStorePassword(service, account, CFSTR("zweites"));
    EXPECT_EQ(keychain_.count(), 1u);
    NSString* stored = KQKeychainGetPassword(service, account);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(CFStringToUTF8(stored), "zweites");

    KQKeychainStorePassword(service, account, nullptr);
    EXPECT_EQ(KQKeychainGetPassword(service, account), nullptr);
    KQKeychainStorePassword(service, account, nullptr);
    EXPECT_EQ(keychain_.count(), 0u);
}

}  // namespace
