// The IP inspector's saved feeds: first start, unique names, the 20-feed limit, removal and
// selection, restored names, stored values that fall back; passwords in the keychain only.
#include "capture/ip/ip_feed_panel.h"

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/data.h"
#include "platform/cf/number.h"
#include "platform/security/keychain.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

const CFStringRef kListKey = CFSTR("KQIPRecorderFeedList");
const CFStringRef kPresetKey = CFSTR("KQIPRecorderFeedPreset");
const CFStringRef kSelectedKey = CFSTR("KQIPRecorderSelectedFeedKey");

// A feed list as an older version stored it: the passwords in the archive.
class OldFeed final : public NSObject, public NSCoding {
public:
    OldFeed(const char* name, const char* password) : name_(name), password_(password) {}
    CFTypeID typeID() const override { return 0x4f4c4446; }
    const char* classNameForKeyedArchiver() const override { return "KQIPFeedDataModel"; }
    void encodeWithCoder(NSCoder* coder) const override
    {
        const std::pair<const char*, std::string> values[] = {{"KQIPFeedDataModelFeedNameKey", name_},
                                                              {"KQIPFeedDataModelFeedPathKey", "rtsp://cam/live"},
                                                              {"KQIPFeedDataModelFeedUsernameKey", "admin"},
                                                              {"KQIPFeedDataModelFeedPasswordKey", password_}};
        for (const auto& [key, value] : values)
            coder->encodeObject_forKey(static_cast<const NSObject*>(static_cast<const void*>(
                                           CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value)).get())),
                                       CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key)).get());
    }

private:
    std::string name_, password_;
};

class OldFeedList final : public NSObject, public NSCoding {
public:
    explicit OldFeedList(std::vector<CFRef<OldFeed*>> feeds) : feeds_(std::move(feeds)) {}
    CFTypeID typeID() const override { return 0x4f4c444c; }
    const char* classNameForKeyedArchiver() const override { return "KQIPFeedList"; }
    void encodeWithCoder(NSCoder* coder) const override
    {
        std::vector<const void*> values;
        for (const auto& feed : feeds_)
            values.push_back(feed.get());
        const auto array = CFRef<CFArrayRef>::adopt(
            CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
        coder->encodeObject_forKey(static_cast<const NSObject*>(static_cast<const void*>(array.get())), CFSTR("KQIPFeedList.feeds"));
    }

private:
    std::vector<CFRef<OldFeed*>> feeds_;
};

class IPInspectorTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::setKeychain(&keychain_);
        for (CFStringRef key : {kListKey, kPresetKey, kSelectedKey})
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(key);
    }
    void TearDown() override { platform::setKeychain(nullptr); }
    CFRef<KQIPRecorderInspector*> fresh() { return CFRef<KQIPRecorderInspector*>::adopt(new KQIPRecorderInspector); }
    std::string storedList() const
    {
        const CFTypeRef data = NSUserDefaults::standardUserDefaults()->objectForKey(kListKey);
        if (!data || CFGetTypeID(data) != CFDataGetTypeID())
            return {};
        const auto* bytes = reinterpret_cast<const char*>(CFDataGetBytePtr(static_cast<CFDataRef>(data)));
        return std::string(bytes, static_cast<std::size_t>(CFDataGetLength(static_cast<CFDataRef>(data))));
    }

    platform::InMemoryKeychain keychain_;
};

TEST_F(IPInspectorTest, FirstStartStoresAnEmptyListAndTheFirstPreset)
{
    auto inspector = fresh();
    EXPECT_TRUE(inspector->feedList().empty());
    EXPECT_EQ(inspector->selectedFeedDM(), nullptr);
    EXPECT_EQ(inspector->feedPreset(), "HD 720");
    EXPECT_NE(NSUserDefaults::standardUserDefaults()->objectForKey(kListKey), nullptr);
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(NSUserDefaults::standardUserDefaults()->objectForKey(kPresetKey))), "HD 720");
}

TEST_F(IPInspectorTest, AddedFeedsGetUniqueNamesAndTheFirstBecomesTheFeedToConnectTo)
{
    auto inspector = fresh();
    for (int i = 0; i < 3; ++i)
        inspector->addFeed();
    ASSERT_EQ(inspector->feedList().size(), 3u);
    EXPECT_EQ(inspector->feedList()[0]->feedName(), "New Feed");
    EXPECT_EQ(inspector->feedList()[1]->feedName(), "New Feed (1)");
    EXPECT_EQ(inspector->feedList()[2]->feedName(), "New Feed (2)");
    EXPECT_EQ(inspector->selectedFeedDM(), inspector->feedList()[0].get());
    EXPECT_EQ(inspector->currentEditingFeedDM(), inspector->feedList()[2].get());

    // Choosing a row changes the feed edited, not the feed to connect to.
    inspector->setCurrentSelectedRow(1);
    EXPECT_EQ(inspector->currentEditingFeedDM(), inspector->feedList()[1].get());
    EXPECT_EQ(inspector->selectedFeedDM(), inspector->feedList()[0].get());
}

TEST_F(IPInspectorTest, ATwentyFirstFeedIsRefused)
{
    auto inspector = fresh();
    for (int i = 0; i < 20; ++i)
        inspector->addFeed();
    testsupport::scriptedPrompts().queueAnswer(0);
    inspector->addFeed();
    EXPECT_EQ(inspector->feedList().size(), 20u);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Maximum number of feeds exceeded");
}

TEST_F(IPInspectorTest, RemovingTheSelectedFeedSelectsTheFirstRemainingAndForgetsItsPassword)
{
    auto inspector = fresh();
    inspector->addFeed();
    inspector->addFeed();
    inspector->setCurrentSelectedRow(0);
    inspector->setFeedPassword("secret");
    EXPECT_EQ(keychain_.count(), 1u);
    inspector->removeFeed();
    ASSERT_EQ(inspector->feedList().size(), 1u);
    EXPECT_EQ(inspector->selectedFeedDM(), inspector->feedList()[0].get());
    EXPECT_EQ(keychain_.count(), 0u);
    inspector->removeFeed();
    EXPECT_TRUE(inspector->feedList().empty());
    EXPECT_EQ(inspector->selectedFeedDM(), nullptr);
    EXPECT_EQ(inspector->currentEditingFeedDM(), nullptr);
}

TEST_F(IPInspectorTest, AnEmptiedNameKeepsTheNameItHad)
{
    auto inspector = fresh();
    inspector->view();
    inspector->addFeed();
    inspector->setFeedName("Main stand");
    inspector->setFeedName("");
    EXPECT_EQ(inspector->feedList()[0]->feedName(), "Main stand");
    EXPECT_EQ(CFStringToUTF8(inspector->feedNameField()->stringValue()), "Main stand");
}

TEST_F(IPInspectorTest, PasswordsLiveInTheKeychainAndComeBackWithTheirFeeds)
{
    {
        auto inspector = fresh();
        inspector->addFeed();
        inspector->setFeedPath("rtsp://cam.local/live");
        inspector->setFeedUsername("admin");
        inspector->setFeedPassword("p@ss/w:rd");
        inspector->addFeed();   // no user name, no password
    }
    EXPECT_EQ(storedList().find("p@ss/w:rd"), std::string::npos);
    EXPECT_EQ(keychain_.count(), 1u);
    auto again = fresh();
    ASSERT_EQ(again->feedList().size(), 2u);
    EXPECT_EQ(again->feedList()[0]->feedPath(), "rtsp://cam.local/live");
    EXPECT_EQ(again->feedList()[0]->feedUsername(), "admin");
    EXPECT_EQ(again->feedList()[0]->feedPassword(), "p@ss/w:rd");
    EXPECT_EQ(again->feedList()[1]->feedUsername(), "");
    EXPECT_EQ(again->feedList()[1]->feedPassword(), "");
}

TEST_F(IPInspectorTest, PasswordsStoredInClearByAnOlderVersionMoveToTheKeychain)
{
    const auto old = CFRef<OldFeedList*>::adopt(new OldFeedList(
        {CFRef<OldFeed*>::adopt(new OldFeed("Main stand", "hunter2")), CFRef<OldFeed*>::adopt(new OldFeed("Goal", ""))}));
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(old.get(), nullptr));
    ASSERT_NE(data.get(), nullptr);
    NSUserDefaults::standardUserDefaults()->setObject_forKey(data.get(), kListKey);
    ASSERT_NE(storedList().find("hunter2"), std::string::npos);

    auto inspector = fresh();
    ASSERT_EQ(inspector->feedList().size(), 2u);
    EXPECT_EQ(inspector->feedList()[0]->feedPassword(), "hunter2");
    EXPECT_EQ(inspector->feedList()[1]->feedPassword(), "");
    EXPECT_EQ(storedList().find("hunter2"), std::string::npos);
    EXPECT_EQ(keychain_.count(), 1u);
    EXPECT_EQ(fresh()->feedList()[0]->feedPassword(), "hunter2");
}

TEST_F(IPInspectorTest, WithoutAKeychainAPasswordIsKeptForTheRunOnlyNeverInClear)
{
    keychain_.refuseWith(platform::KeychainResult::unavailable);
    auto inspector = fresh();
    inspector->addFeed();
    inspector->setFeedPassword("secret");
    EXPECT_EQ(inspector->feedList()[0]->feedPassword(), "secret");
    EXPECT_EQ(storedList().find("secret"), std::string::npos);
}

TEST_F(IPInspectorTest, StoredValuesOutsideTheChoicesFallBack)
{
    {
        auto inspector = fresh();
        inspector->addFeed();
        inspector->addFeed();
    }
    NSUserDefaults::standardUserDefaults()->setObject_forKey(CFSTR("HD 4K"), kPresetKey);
    const long beyond = 7;
    NSUserDefaults::standardUserDefaults()->setObject_forKey(
        CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongType, &beyond)).get(), kSelectedKey);
    auto inspector = fresh();
    EXPECT_EQ(inspector->feedPreset(), "HD 720");
    EXPECT_EQ(inspector->selectedFeedDM(), inspector->feedList()[0].get());
    inspector->setSelectedFeedDM(inspector->feedList()[1].get());
    EXPECT_EQ(fresh()->selectedFeedDM()->feedName(), "New Feed (1)");
}

}  // namespace
