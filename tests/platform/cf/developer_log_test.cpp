#include "platform/cf/developer_log.h"
#include "platform/cf/array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

namespace {

struct SinkReport {
    platform::LogLevel level;
    std::string module;
    std::string text;
};
std::vector<SinkReport> g_sunk;

void recordingSink(platform::LogLevel level, const char* module, const std::string& text)
{
    g_sunk.push_back({level, module, text});
    // A report made while the sink runs goes to standard error alone, not round again.
    platform::developerLog(platform::LogLevel::Note, "cf/sink", "inside the sink");
}

}  // namespace

// Once the program's log takes the reports, standard error keeps only the warnings and errors, so a
// start with nothing wrong prints nothing; a failed save is an error of the module "saving".
TEST(DeveloperLog, WithASinkOnlyWarningsAndErrorsReachStandardError)
{
    g_sunk.clear();
    platform::setDeveloperLogSink(recordingSink);
    testing::internal::CaptureStderr();
    platform::developerLog(platform::LogLevel::Note, "cf/test", "started %d", 1);
    const std::string afterNote = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    platform::developerLog(platform::LogLevel::Warning, "cf/test", "odd");
    platform::logSaveFailure("/m/Game.TLcodes", "disk full");
    const std::string afterOthers = testing::internal::GetCapturedStderr();
    platform::setDeveloperLogSink(nullptr);

    EXPECT_EQ(afterNote, "Quillmatch: note: cf/sink: inside the sink\n");
    EXPECT_EQ(afterOthers, "Quillmatch: note: cf/sink: inside the sink\nQuillmatch: warning: cf/test: odd\n"
                           "Quillmatch: note: cf/sink: inside the sink\n"
                           "Quillmatch: error: saving: /m/Game.TLcodes could not be saved: disk full\n");
    ASSERT_EQ(g_sunk.size(), 3u);
    EXPECT_EQ(g_sunk[0].level, platform::LogLevel::Note);
    EXPECT_EQ(g_sunk[0].module, "cf/test");
    EXPECT_EQ(g_sunk[0].text, "started 1");
    EXPECT_EQ(g_sunk[1].level, platform::LogLevel::Warning);
    EXPECT_EQ(g_sunk[2].level, platform::LogLevel::Error);
    EXPECT_EQ(g_sunk[2].module, "saving");
    EXPECT_EQ(g_sunk[2].text, "/m/Game.TLcodes could not be saved: disk full");
}
