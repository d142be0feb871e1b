#include "platform/cf/developer_log.h"
#include "platform/cf/array.h"

#include <gtest/gtest.h>

TEST(DeveloperLog, OneLineWithLevelModuleAndFormattedText)
{
    testing::internal::CaptureStderr();
    platform::developerLog(platform::LogLevel::Error, "cf/test", "%s %d", "value", 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Quillmatch: error: cf/test: value 7\n");
}

TEST(DeveloperLog, LayerMisuseNamesTheModule)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(CFArrayGetValueAtIndex(nullptr, 0), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Quillmatch: warning: cf/array: CFArrayGetValueAtIndex: index out of bounds\n");
}
