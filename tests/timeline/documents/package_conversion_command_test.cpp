// File > Export > Convert movie package...: it converts the package of the front timeline window,
// and tells the analyst why not when that timeline lies in no package.
#include "core/files/file_paths.h"
#include "core/files_test_folder.h"
#include "support/environment.h"
#include "support/timeline_documents.h"
#include "timeline/documents/complete_opening.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr SInt32 kConvertMoviePackageCommand = 49;

Time_Line__* openTimeline(const fs::path& file)
{
    FSRef ref{};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file.string()));
    EXPECT_EQ(FILE__Copy_NSString_to_FSRef(path.get(), &ref), 0) << file;
    EXPECT_EQ(Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&ref, 0), 0) << file;
    const auto open = testsupport::openTimelines();
    return open.empty() ? nullptr : open.front();
}

TEST(PackageConversionCommand, ConvertsThePackageOfTheFrontTimelineOrTellsWhyNot)
{
    files_test::TemporaryFolder temporary;
    auto& prompts = testsupport::scriptedPrompts();

    testsupport::writeOneInstanceTimeline(temporary.path() / "Loose.TLcodes");
    Time_Line__* loose = openTimeline(temporary.path() / "Loose.TLcodes");
    ASSERT_NE(loose, nullptr);
    testsupport::runMenuCommand(kConvertMoviePackageCommand);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "Timeline must be in a package");
    EXPECT_TRUE(prompts.shownPanels().empty());
    delete loose;

    prompts.reset();
    const fs::path package = temporary.path() / "Match.WQpkg";
    fs::create_directories(package / "MOVIE DATA folder");
    testsupport::writeOneInstanceTimeline(package / "Match.TLcodes");
    Time_Line__* packaged = openTimeline(package / "Match.TLcodes");
    ASSERT_NE(packaged, nullptr);
    testsupport::runMenuCommand(kConvertMoviePackageCommand);   // the panel is cancelled
    ASSERT_EQ(prompts.shownPanels().size(), 1u);
    EXPECT_EQ(prompts.shownPanels()[0].request.proposedName, "Match-extra.WQpkg");
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(fs::exists(package / "export_information.plist"));
    delete packaged;
}

}  // namespace
