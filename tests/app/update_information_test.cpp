// Update information: the request address from the installation's setting, the menu command
// without one, and the answer of the service.
#include "app/update_information.h"

#include "platform/appkit/services/user_defaults.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

class FeedRecorder : public KQUpdateManagerDelegate {
public:
    void updateUpdaterFeedURL(CFURLRef feedURL) override { feed = CFStringToUTF8(CFURLGetString(feedURL)); }
    std::string feed;
};

class UpdateInformation : public testing::Test {
protected:
    ~UpdateInformation() override
    {
        for (CFStringRef key : {CFSTR("KQUpdateInformationAddress"), CFSTR("KQUpdateInformationStagingAddress"),
                                CFSTR("KQTestingVersion")})
            defaults_->removeObjectForKey(key);
        KQUpdateManager::sharedManager()->setUpdateDelegate(nullptr);
    }

    void set(CFStringRef key, const char* value)
    {
        defaults_->setObject_forKey(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value)).get(), key);
    }

    NSUserDefaults* defaults_ = NSUserDefaults::standardUserDefaults();
};

TEST_F(UpdateInformation, TheRequestGoesToTheTlsAddressSetForTheInstallation)
{
    KQUpdateManager* manager = KQUpdateManager::sharedManager();
    EXPECT_EQ(manager->jsonURL(), "") << "no address set";
    EXPECT_FALSE(manager->loadAsyncFeedInfoAndUpdate(false));
    // The feed address of an answer is kept for the run: an earlier test may have given one.
    const std::string feed = manager->feedURL() ? CFStringToUTF8(CFURLGetString(manager->feedURL())) : "";
    testsupport::scriptedPrompts().queueAnswer(0);
    manager->checkForUpdates();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText,
              feed.empty() ? "No update information address is set." : "Updates of this version are listed at " + feed + ".");

    set(CFSTR("KQUpdateInformationAddress"), "http://updates.example.net");
    EXPECT_EQ(manager->jsonURL(), "") << "only a TLS address counts";

    set(CFSTR("KQUpdateInformationAddress"), "https://updates.example.net/");
    set(CFSTR("KQUpdateInformationStagingAddress"), "https://staging.example.net");
    const KQUpdateInfo& info = manager->updateInfo();
    EXPECT_EQ(manager->jsonURL(), "https://updates.example.net/?action=update&versionnumber=" + info.versionNumber +
                                      "&buildnumber=" + info.buildNumber + "&releasetype=" + info.releaseType +
                                      "&applicationtype=ravelstone&issubscribeuser=0&systemVersion=" +
                                      KQUpdateManager::systemVersion());
    EXPECT_TRUE(std::regex_match(KQUpdateManager::systemVersion(), std::regex("[0-9]+_[0-9]+_[0-9]+")));

    defaults_->setBool_forKey(true, CFSTR("KQTestingVersion"));
    EXPECT_EQ(manager->jsonURL().rfind("https://staging.example.net/?action=update&", 0), 0u) << manager->jsonURL();
}

TEST_F(UpdateInformation, OnlyAnObjectWithAUrlSetsTheFeedAddress)
{
    KQUpdateManager* manager = KQUpdateManager::sharedManager();
    FeedRecorder recorder;
    manager->setUpdateDelegate(&recorder);
    const std::string before = manager->feedURL() ? CFStringToUTF8(CFURLGetString(manager->feedURL())) : "";
    for (const char* ignored : {R"(["https://feed.example.net/a.xml"])", R"({"feed": "x"})", R"({"url": 3})", "not json"})
        manager->takeAnswer(ignored, false);
    EXPECT_EQ(recorder.feed, "");
    EXPECT_EQ(manager->feedURL() ? CFStringToUTF8(CFURLGetString(manager->feedURL())) : "", before);

    manager->takeAnswer(R"({"url": "https://feed.example.net/appcast.xml"})", false);
    EXPECT_EQ(recorder.feed, "https://feed.example.net/appcast.xml");
    ASSERT_NE(manager->feedURL(), nullptr);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty()) << "no check was asked for";
}

}  // namespace
