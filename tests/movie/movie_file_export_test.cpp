// Exporting the front movie to a file: the save panel starts in the remembered export folder and
// remembers the folder it closed in.
#include "movie/export/movie_file_export.h"

#include "movie/export/export_list.h"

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

}  // namespace
