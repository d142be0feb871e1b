#include "core/system_versions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SystemVersions : public ::testing::Test {
protected:
    void TearDown() override { SYSTEM_VERSIONS__Set_Texts(std::nullopt, std::nullopt); }
};

TEST_F(SystemVersions, SystemVersionTextsAndComparisons)
{
    struct Case {
        std::string text;
        SInt32 major, minor, update;
        SInt32 atLeast10_5, from10_6_5to10_6_7;
    };
    for (const Case& c : std::vector<Case>{{"10.6", 10, 6, 0, 1, 0},
                                           {"10.6.8", 10, 6, 8, 1, 0},
                                           {"10.6.7", 10, 6, 7, 1, 1},
                                           {"10.6.4", 10, 6, 4, 1, 0},
                                           {"10.4.11", 10, 4, 11, 0, 0},
                                           {"12", 12, 0, 0, 1, 0},
                                           {"", 0, 0, 0, 0, 0}}) {
        SYSTEM_VERSIONS__Set_Texts(c.text, std::nullopt);
        SInt32 major = -1, minor = -1, update = -1;
        EXPECT_EQ(Get_System_Version(major, minor, update), 0);
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
        EXPECT_EQ(update, c.update) << c.text;
        EXPECT_EQ(Is_System_at_least(10, 5, 0), c.atLeast10_5) << c.text;
        EXPECT_EQ(System_10_6_5_or_greater_but_less_than_10_6_8(), c.from10_6_5to10_6_7) << c.text;
        EXPECT_EQ(KQIsSystem7Point4OrLater(), c.major >= 10 ? 1 : 0) << c.text;
    }
}

TEST_F(SystemVersions, MediaLayerVersionComparisons)
{
    SYSTEM_VERSIONS__Set_Texts(std::nullopt, "7.6.6");
    EXPECT_EQ(Compare_Current_QT_version_To(7, 6, 2), 1);
    EXPECT_EQ(Compare_Current_QT_version_To(7, 6, 6), 0);
    EXPECT_EQ(Compare_Current_QT_version_To(7, 7, 0), -1);
    EXPECT_EQ(QT7_plus(), 1);
    EXPECT_EQ(Is_QT_at_least_4_0(), 1);

    SYSTEM_VERSIONS__Set_Texts(std::nullopt, "6.5");
    EXPECT_EQ(QT7_plus(), -1);
    EXPECT_EQ(Is_QT_at_least(6, 5, 0), 1);
    EXPECT_EQ(Is_QT_at_least(6, 5, 1), 0);
}

}  // namespace
