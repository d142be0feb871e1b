// Exporting the front movie to a file: the save panel starts in the remembered export folder and
// remembers the folder it closed in; a movie in memory is written on a worker thread or into a
// temporary file that goes when its export is over.
#include "movie/export/movie_file_export.h"

#include "movie/export/export_list.h"
#include "movie/export/qtmovie_export.h"
#include "movie/window/movie_display.h"
#include "platform/media/reference_movie.h"

#include "movie_windows_fixture.h"
#include "platform/appkit/local_navigation.h"
#include "platform/appkit/user_defaults.h"

namespace {

namespace fs = std::filesystem;

class MovieFileExportTest : public MovieWindowsTest {};

TEST_F(MovieFileExportTest, SavePanelStartsInTheRememberedFolderAndRemembersItsOwn)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    const std::string remembered = path("remembered");
    const std::string browsed = path("browsed");
    fs::create_directories(remembered);
    fs::create_directories(browsed);
    struct Case {
        std::string remembered;
        std::string shownFirst;   // the movie's own folder unless a remembered one exists
    } cases[] = {{remembered, remembered}, {path("gone"), folder_.string()}};
    auto* defaults = NSUserDefaults::standardUserDefaults();
    auto& prompts = testsupport::scriptedPrompts();
    for (const Case& c : cases) {
        defaults->setObject_forKey(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.remembered)).get(),
                                   KQLocalNavigationLocation1Key);
        prompts.reset();
        prompts.queueSavePanelAnswer({false, "", false, {}, browsed});
        EXPECT_EQ(EXPORT__Export_Front_Movie_through_Queue(), 1) << "cancelled";
        ASSERT_EQ(prompts.shownPanels().size(), 1u);
        EXPECT_EQ(prompts.shownPanels()[0].request.directory, c.shownFirst);
        const auto stored = static_cast<CFStringRef>(defaults->objectForKey(KQLocalNavigationLocation1Key));
        EXPECT_EQ(CFStringToUTF8(stored), browsed) << "remembered whatever the button";
    }
    prompts.reset();
    defaults->removeObjectForKey(KQLocalNavigationLocation1Key);
}

TEST_F(MovieFileExportTest, TheExportsPrivateOptionsFolderGoesWhenTheExportIsOver)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueSavePanelAnswer({true, path("options folder export.mov"), false, {}, folder_.string()});
    prompts.queueAnswer(1);   // the message telling how the export ended
    ASSERT_EQ(EXPORT__Export_Front_Movie_through_Queue(), 0);
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    ASSERT_FALSE(list->rows().empty());
    const ExportListRow row = list->rows().back();
    const fs::path options = row.optionsPath;
    // The export may already be over (no export program beside the tests): the folder must go either way.
    EXPECT_EQ(options.parent_path().parent_path(), fs::temp_directory_path());

    list->cancel_progress(row.exportId);
    EXPECT_TRUE(testsupport::runUntil([&] { return list->row(row.exportId)->complete; }, 60));
    EXPECT_FALSE(fs::exists(options.parent_path()));
    testsupport::runUntil([&] { return prompts.shown().size() == 1; }, 5);
    prompts.reset();
}

// The worker writes a copy of the movie, flattened or as a reference movie, while the main thread
// handles events; the movie idles again afterwards, and a path that cannot be written fails.
TEST_F(MovieFileExportTest, TheWorkerWritesACopyOfTheMovieWhileEventsAreHandled)
{
    auto movie = openMovie();
    const TimeValue duration = GetMovieDuration(movie->quickTimeMovie());
    struct Case {
        const char* name;
        bool flatten;
        bool written;
    };
    for (const Case& c : {Case{"worker flat.mov", true, true}, Case{"worker reference.mov", false, true},
                          Case{"no such folder/worker.mov", true, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QTMovie_WX::writeToFileOnWorkerThread(movie.get(), path(c.name), c.flatten), c.written);
        EXPECT_TRUE(movie->idling());
        if (!c.written)
            continue;
        EXPECT_EQ(platform::media::IsReferenceMovieFile(path(c.name)), !c.flatten);
        Movie written = nullptr;
        ASSERT_EQ(NewMovieFromPath(path(c.name), &written), noErr);
        EXPECT_NEAR(static_cast<double>(GetMovieDuration(written)) / GetMovieTimeScale(written),
                    static_cast<double>(duration) / GetMovieTimeScale(movie->quickTimeMovie()), 0.1);
        DisposeMovie(written);
    }
}

// A reference export writes the movie to the export path at once, under an id that is ended
// before the call returns, and runs the block; no helper job is queued.
TEST_F(MovieFileExportTest, AReferenceExportWritesTheExportPathAndEndsItsOwnId)
{
    auto movie = openMovie();
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    const std::size_t rowsBefore = list->rows().size();
    bool finished = false;
    ASSERT_TRUE(QTMovie_WX::q_writeToFile_with_ExportType_with_ExportSettings_export_id_finishBlock(
        movie.get(), path("reference export.mov"), KQWriteExportAsReferenceMovie, {}, 0, [&finished] { finished = true; }));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(platform::media::IsReferenceMovieFile(path("reference export.mov")));
    ASSERT_EQ(list->rows().size(), rowsBefore + 1);
    EXPECT_EQ(list->rows().back().sourcePath, "");
    EXPECT_FALSE(QTMovie_WX::q_writeToFile_with_ExportType_with_ExportSettings_export_id_finishBlock(
        nullptr, path("none.mov"), KQWriteExportAsReferenceMovie, {}, 0));
}

// A movie edited since it was opened is exported as it is in memory, not from its file: the queued
// source is a temporary movie of ours, gone with the options once the export is over.
TEST_F(MovieFileExportTest, AnEditedMovieIsExportedFromMemoryAndItsTemporaryFilesGo)
{
    auto movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    ASSERT_NE(display, nullptr);
    display->needs_Save = true;
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueSavePanelAnswer({true, path("edited export.mov"), false, {}, folder_.string()});
    prompts.queueAnswer(1);   // the message telling how the export ended
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    ASSERT_EQ(EXPORT__Export_Front_Movie_through_Queue(), 0);
    ASSERT_FALSE(list->rows().empty());
    const ExportListRow row = list->rows().back();
    EXPECT_EQ(row.path, path("edited export.mov"));
    EXPECT_EQ(row.sourcePath, "") << "not the movie's own file";
    const fs::path options = row.optionsPath;
    EXPECT_EQ(options.parent_path().parent_path(), fs::temp_directory_path());

    list->cancel_progress(row.exportId);
    EXPECT_TRUE(testsupport::runUntil([&] { return list->row(row.exportId)->complete; }, 60));
    EXPECT_FALSE(fs::exists(options.parent_path()));
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        if (entry.path().filename().string().starts_with("quillmatch-movie-"))
            EXPECT_FALSE(fs::exists(entry.path() / "movie.mov")) << entry.path();
    EXPECT_TRUE(fs::exists(path("clip.mov")));
    testsupport::runUntil([&] { return prompts.shown().size() == 1; }, 5);
    display->needs_Save = false;
    prompts.reset();
}

}  // namespace
