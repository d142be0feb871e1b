// The server's contact log: SYNCs keep the last command, bad passwords count whenever they come
// (waiting between guesses does not help), a good password clears the count, and blocks expire.
#include "remote/contact_log.h"
#include "remote/messages.h"

#include <gtest/gtest.h>

TEST(ContactLogTest, SyncKeepsTheLastCommandAndTime)
{
    COMM_log_WX log;
    log.logContact_address("10.0.0.2", 100, "", kCOMM_sync, 1, 0);
    log.logContact_address("10.0.0.2", 110, "", kCOMM_remote_button, -1, -1);
    log.logContact_address("10.0.0.2", 120, "", kCOMM_sync, -1, 1);
    const COMM__contact* contact = log.log_with_address("10.0.0.2");
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->command_id, kCOMM_remote_button);
    EXPECT_EQ(contact->received_time, 110);
    EXPECT_EQ(contact->bonjour, 1);
    EXPECT_EQ(contact->record, 1);
    EXPECT_EQ(contact->item_id, 1);
    log.logContact_address("10.0.0.3", 130, "", kCOMM_sync, -1, -1);
    EXPECT_EQ(log.number_contacts_with_max_idle(15, 135), 1);
    EXPECT_EQ(log.number_contacts_with_max_idle(0, 135), 2);
}

TEST(ContactLogTest, BadPasswordsCountWhateverTheirSpacingAndBlocksExpire)
{
    COMM_log_WX log;
    for (int guess = 1; guess <= 10; ++guess)
        EXPECT_EQ(log.logIncorrectPassword_address("10.0.0.9", guess * 31.0), guess);
    log.logContact_address("10.0.0.9", 400, "", kCOMM_sync, -1, -1);
    EXPECT_EQ(log.log_with_address("10.0.0.9")->bad_passwords, 0);

    double now = 1000;
    for (int guess = 1; guess <= COMM_log_WX::kBlockAt; ++guess)
        log.logIncorrectPassword_address("10.0.0.9", now += 31);
    EXPECT_TRUE(log.block_address("10.0.0.9", now));
    EXPECT_EQ(log.log_with_address("10.0.0.9")->info, "BLOCKED!");
    EXPECT_TRUE(log.block_address("10.0.0.9", now + COMM_log_WX::kBlockDuration - 1));
    EXPECT_FALSE(log.block_address("10.0.0.9", now + COMM_log_WX::kBlockDuration));
    EXPECT_FALSE(log.block_address("10.0.0.8", now));
    // A count is forgotten an hour after the last bad password.
    log.logIncorrectPassword_address("10.0.0.7", 0.5);
    EXPECT_EQ(log.logIncorrectPassword_address("10.0.0.7", 1 + COMM_log_WX::kBadPasswordMemory), 1);
}

TEST(ContactLogTest, SuspendedSendersAreKnownByIdAndAddress)
{
    COMM_log_WX log;
    log.logContact_address("10.0.0.2", 100, "", kCOMM_remote_button, -1, -1);
    EXPECT_FALSE(log.suspend_id(42, true));
    EXPECT_TRUE(log.suspend_id(1, true));
    EXPECT_TRUE(log.is_suspended_address("10.0.0.2"));
    EXPECT_TRUE(log.is_suspended_id(1));
    EXPECT_FALSE(log.is_suspended_address("10.0.0.3"));
}
