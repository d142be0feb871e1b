#include "ui/application_notifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
