// Movie packages made from movie files: the movies moved in as numbered parts, a reference movie
// playing them in order, an empty timeline; and the window's refusal to replace a folder that holds
// a chosen movie.
#include "documents/new_movie_package.h"
#include "importers/shared/movie_package_creation.h"

#include "core/files_test_folder.h"
#include "movie/qtmovie_files.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/appkit/services/document_controller.h"
#include "support/environment.h"
#include "support/timeline_documents.h"
#include "timeline/documents/timeline_file.h"
#include "model/timeline/time_line.h"

namespace {

namespace fs = std::filesystem;

class MoviePackageTest : public testing::Test {
protected:
    fs::path movie(const std::string& name)
    {
        const fs::path path = folder.path() / name;
        EXPECT_TRUE(platform::media::WriteTestPatternMovie(path.string(), {}));
        return path;
    }
    files_test::TemporaryFolder folder;
};

TEST_F(MoviePackageTest, MoviesBecomePartsOfAReferenceMovieBesideAnEmptyTimeline)
{
    const fs::path first = movie("Game.mp4"), second = movie("Second half.mov");
    const fs::path package = folder.path() / "Game.WQpkg";
    folder.file("Game.WQpkg/old.txt", "replaced");
    std::string error;
    ASSERT_TRUE(KQMoviePackageCreation::createStandAloneMoviePackageWithMovieURLs({first.string(), second.string()},
                                                                                   package.string(), error))
        << error;
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_FALSE(fs::exists(package / "old.txt"));
    EXPECT_EQ(files_test::namesIn(package / "MOVIE DATA folder"),
              (std::vector<std::string>{"captured movie part 000001.mov", "captured movie part 000002.mov"}));

    const FSRef referenceMovie = files_test::refOf(package / "Game.mov");
    QTMovie* opened = QTMOVIE__Open_Movie_from_Disk(&referenceMovie, 1);
    ASSERT_NE(opened, nullptr);
    const Movie played = opened->quickTimeMovie();
    EXPECT_NEAR(double(GetMovieDuration(played)) / GetMovieTimeScale(played), 2.0, 0.1);

    const FSRef timelineFile = files_test::refOf(package / "Game.TLcodes");
    const std::unique_ptr<Time_Line__> timeline = timeline::Open_Timeline_File(&timelineFile);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->count_number_of_instances_in_timeline(), 0);
}

TEST_F(MoviePackageTest, AFailedCreationLeavesTheOldPackageAndPutsTheMoviesBack)
{
    const fs::path first = movie("Game.mp4");
    const fs::path package = folder.path() / "Game.WQpkg";
    folder.file("Game.WQpkg/old.txt", "kept");
    std::string error;
    EXPECT_FALSE(KQMoviePackageCreation::createStandAloneMoviePackageWithMovieURLs(
        {first.string(), (folder.path() / "missing.mov").string()}, package.string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(files_test::namesIn(package), std::vector<std::string>{"old.txt"});
    EXPECT_EQ(files_test::namesIn(folder.path()), (std::vector<std::string>{"Game.WQpkg", "Game.mp4"}));
}

TEST_F(MoviePackageTest, TheCommandNeverReplacesAFolderHoldingTheMovie)
{
    const fs::path package = folder.folder("Game.WQpkg");
    const fs::path inside = package / "Game.mp4";
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(inside.string(), {}));
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueOpenPanelAnswer({true, inside.string()});
    prompts.queueSavePanelAnswer({true, package.string(), false});
    KQNewMoviePackageController* window = KQNewMoviePackageController::createNewMoviePackage();
    window->createButtonClicked();
    window->window()->close();
    EXPECT_TRUE(fs::exists(inside));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_NE(prompts.shown()[0].alert.messageText.find("inside the package"), std::string::npos);
    ASSERT_EQ(prompts.shownPanels().size(), 1u);
    EXPECT_EQ(prompts.shownPanels()[0].request.proposedName, "Game.WQpkg");
    EXPECT_EQ(prompts.shownPanels()[0].request.requiredExtension, "WQpkg");
}

TEST_F(MoviePackageTest, TheCommandOpensTheNewPackageAsTheNewestRecentDocument)
{
    NSDocumentController* documents = NSDocumentController::sharedDocumentController();
    documents->clearRecentDocuments();
    const fs::path source = movie("Game.mp4");
    const fs::path package = folder.path() / "Game.WQpkg";
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueOpenPanelAnswer({true, source.string()});
    prompts.queueSavePanelAnswer({true, package.string(), false});
    KQNewMoviePackageController* window = KQNewMoviePackageController::createNewMoviePackage();
    window->radioButtonClicked(window->nonTranscodeRadio());
    window->createButtonClicked();

    const std::vector<Time_Line__*> opened = testsupport::openTimelines();
    EXPECT_EQ(opened.size(), 1u);
    for (Time_Line__* timeline : opened)
        delete timeline;
    const auto urls = CFRef<CFArrayRef>::adopt(documents->recentDocumentURLs());
    ASSERT_EQ(CFArrayGetCount(urls.get()), 1);
    const auto newest = CFRef<CFStringRef>::adopt(
        CFURLCopyFileSystemPath(static_cast<CFURLRef>(CFArrayGetValueAtIndex(urls.get(), 0)), kCFURLPOSIXPathStyle));
    EXPECT_EQ(CFStringToUTF8(newest.get()), package.string());
    documents->clearRecentDocuments();
}

}  // namespace
