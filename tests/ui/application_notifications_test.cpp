#include "ui/application_notifications.h"

#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

TEST(ApplicationFlags, TheDesktopFlagKeepsItsFirstAnswerForTheRun)
{
    const fs::path flags = fs::path(std::getenv("HOME")) / "Desktop" / "FLAGS";
    const fs::path flag = flags / "<DONT_ADD_NUMBER_ONLY_LABELS_TO_LABELS_TREE>";
    fs::remove(flag);
    EXPECT_EQ(FLAGS__does_flag_exist__DONT_ADD_NUMBER_ONLY_LABELS_TO_LABELS_TREE(), 0);
    fs::create_directories(flags);
    std::ofstream(flag).put('1');
    EXPECT_EQ(FLAGS__does_flag_exist__DONT_ADD_NUMBER_ONLY_LABELS_TO_LABELS_TREE(), 0);
    fs::remove_all(flags);
}

TEST(ApplicationFlags, StartUpMakesTheReceiverAndTheFlagsOnce)
{
    APPLICATION__Create_Notification_Receiver_and_Flags();
    NOTIFICATION_RECEIVER__generic_application* receiver = g_notification_receiver_for_application;
    KQApplicationFlagsY* flags = applicationFlagsYL;
    ASSERT_NE(receiver, nullptr);
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->test_flag(), 1);
    APPLICATION__Create_Notification_Receiver_and_Flags();
    EXPECT_EQ(g_notification_receiver_for_application, receiver);
    EXPECT_EQ(applicationFlagsYL, flags);
}

// The number runs on over the whole run (1 for its first message): a test run again, or after
// another that sent one, sees later numbers.
TEST(ApplicationNotifications, GenericMessagesCarryTheTextAndARunningNumber)
{
    std::vector<std::pair<std::string, long>> received;
    auto* centre = NSDistributedNotificationCenter::defaultCenter();
    const auto token = centre->addObserver(CFSTR("NOTIFICATION_DISTRIBUTED__Generic_message_YL"), [&](const NSNotification& notice) {
        long number = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(notice.userInfo(), CFSTR("message_number"))),
                         kCFNumberLongType, &number);
        received.emplace_back(CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(notice.userInfo(), CFSTR("message_key")))),
                              number);
    });
    EXPECT_EQ(NOTIFICATION_DISTRIBUTED_Send_Generic_message_YL(CFSTR("first")), 0);
    NOTIFICATION_DISTRIBUTED_Send_Generic_message_YL(CFSTR("second"));
    EXPECT_TRUE(testsupport::runUntil([&] { return received.size() == 2; }, 5));
    centre->removeObserver(token);
    ASSERT_EQ(received.size(), 2u);
    const long first = received[0].second;
    EXPECT_GE(first, 1);
    const std::vector<std::pair<std::string, long>> expected{{"first", first}, {"second", first + 1}};
    EXPECT_EQ(received, expected);
}
