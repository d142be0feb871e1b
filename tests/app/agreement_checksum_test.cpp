// The agreement text's checksum and the setting the agreement window starts from.
#include "app/agreement.h"
#include "ui/preferences/preferences_folder.h"
#include "core/files_test_folder.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(AgreementChecksum, IsAFixedFunctionOfTheText)
{
    EXPECT_EQ(NSString__Get_Check_Sum(nullptr), 0);
    EXPECT_EQ(NSString__Get_Check_Sum(CFSTR("")), static_cast<SInt64>(14695981039346656037ull));
    EXPECT_EQ(NSString__Get_Check_Sum(CFSTR("ab")), -6106644141146341258LL);
    EXPECT_NE(NSString__Get_Check_Sum(CFSTR("ab")), NSString__Get_Check_Sum(CFSTR("ba")));
}

TEST(AgreementChecksum, ModifiedTextIsReportedAndShowsTheAgreementAgain)
{
    APPLICATION_PREFERENCES___PLIST__Set_value_for_Name_and_Key(CFSTR("End_user_Agreement_v2.plist"),
                                                                 EULA_Accept_Agreement_Key(), 1);
    EXPECT_EQ(EULA_Setting_for_Agreement_Text(CFSTR("An edited agreement")), 0);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_NE(testsupport::scriptedPrompts().shown()[0].alert.messageText.find("has been modified"), std::string::npos);
    long stored = -1;
    APPLICATION_PREFERENCES___PLIST__Get_Value_for_Name_and_Key(CFSTR("End_user_Agreement_v2.plist"),
                                                                 EULA_Accept_Agreement_Key(), stored);
    EXPECT_EQ(stored, 0);
}

// The build's expected checksum follows the shipped text.
TEST(AgreementChecksum, MatchesTheShippedText)
{
    const std::filesystem::path resource =
        std::filesystem::path(QUILL_SOURCE_DIR) / "resources" / "LarkfieldbyFenwyEULA_revJune2017.txt";
    if (!std::filesystem::exists(resource))
        GTEST_SKIP() << "no agreement text shipped";
    const CFRef<CFStringRef> text = files_test::cf(files_test::contentsOf(resource));
    EXPECT_EQ(NSString__Get_Check_Sum(text.get()), EULA_Shipped_Text_Check_Sum())
        << "set kShippedAgreementChecksum to " << NSString__Get_Check_Sum(text.get());
    const CFRef<CFStringRef> read = CFRef<CFStringRef>::adopt(EULA_Copy_Agreement_Text());
    EXPECT_TRUE(CFEqual(read.get(), text.get()));   // read whole from the bundle
}

}  // namespace
