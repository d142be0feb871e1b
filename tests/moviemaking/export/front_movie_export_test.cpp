// The fast conversion of a timeline's movie into a timeline package or a movie file: a package takes
// the place of the one at the chosen path only once it is whole, an export that fails leaves what
// was at the path as it was, and nothing of the build is left beside it.
#include "moviemaking/export/front_movie_export.h"

#include "moviemaking/export/fast_export_view.h"
#include "movie/source_movie.h"
#include "platform/appkit/services/user_defaults.h"
#include "support/environment.h"
#include "tests/movie/making_timeline_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

class FrontMovieExport : public MakingTimelineFixture {
protected:
    FrontMovieExport()
    {
        testsupport::scriptedPrompts().reset();
        NSUserDefaults::standardUserDefaults()->setBool_forKey(true, KQExportFastPlaceInPackageKey);
        Source_Movie_of_Window(movieWindow)->timeline_window = timeline.window_ref();
        ShowWindow(timeline.window_ref());
        fs::create_directories(folder_);
    }
    ~FrontMovieExport() override
    {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(KQExportFastPlaceInPackageKey);
        fs::remove_all(folder_);
    }

    // Chooses the path in the save panel and converts the timeline's movie; true once the package's
    // timeline file is there and the analyst is told how the export ended, a message the run loop
    // shows after the export is over, which would otherwise come up in a later test.
    bool exportTo(const fs::path& path)
    {
        startExport(path);
        return waitFor([&] {
            return fs::exists(path / (path.stem().string() + ".TLcodes")) && !testsupport::scriptedPrompts().shown().empty();
        });
    }
    void startExport(const fs::path& path)
    {
        platform::SavePanelAnswer answer;
        answer.confirmed = true;
        answer.path = path.string();
        testsupport::scriptedPrompts().queueSavePanelAnswer(answer);
        NSWindow* window = NSWindow::fromWindowRef(movieWindow);
        KQExportMovie::exportMovieFast_window(Source_Movie_of_Window(movieWindow)->qt_movie.get(), window);
    }
    template <typename Done>
    static bool waitFor(Done done)
    {
        for (QDeadlineTimer deadline(120000); !deadline.hasExpired();) {
            if (done())
                return true;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return false;
    }

    std::set<std::string> names(const fs::path& folder) const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found.insert(entry.path().filename().string());
        return found;
    }

    const fs::path folder_ = fs::temp_directory_path() / ("front-movie-export-" + std::to_string(::getpid()));
};

TEST_F(FrontMovieExport, APackageTakesThePlaceOfTheOldOneWhole)
{
    const fs::path package = folder_ / "Match.WQpkg";
    fs::create_directories(package);
    std::ofstream(package / "old notes.txt") << "the old package";

    ASSERT_TRUE(exportTo(package));
    const auto& told = testsupport::scriptedPrompts().shown();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].alert.messageText, "\u201CMatch.mov\u201D: Export completed");
    EXPECT_EQ(names(package), (std::set<std::string>{"MOVIE DATA folder", "Match.TLcodes", "Match.mov"}));
    EXPECT_EQ(names(package / "MOVIE DATA folder"), (std::set<std::string>{"Match.mov"}));
    EXPECT_EQ(names(folder_), (std::set<std::string>{"Match.WQpkg"})) << "nothing of the build is left beside it";
    Movie reference = nullptr;
    ASSERT_EQ(NewMovieFromPath((package / "Match.mov").string(), &reference), noErr) << "the reference finds its movie";
    EXPECT_GT(GetMovieDuration(reference), 0);
    DisposeMovie(reference);
}

// A package whose timeline cannot be written after its movie was exported is told as not saved,
// and the export list's "Export completed", which comes after, is withdrawn; the old package stays.
TEST_F(FrontMovieExport, APackageNotCompletedIsNeverToldAsCompleted)
{
    const fs::path package = folder_ / "Match.WQpkg";
    fs::create_directories(package);
    std::ofstream(package / "old notes.txt") << "the old package";
    Source_Movie_of_Window(movieWindow)->timeline_window = nullptr;   // no timeline to write

    startExport(package);
    ASSERT_TRUE(waitFor([] { return !testsupport::scriptedPrompts().shown().empty(); })) << "the failure is told";
    testsupport::runUntil([] { return testsupport::scriptedPrompts().shown().size() > 1; }, 2);
    const auto& told = testsupport::scriptedPrompts().shown();
    ASSERT_EQ(told.size(), 1u) << told.back().alert.messageText;
    EXPECT_NE(told[0].alert.messageText.find("could not be saved"), std::string::npos) << told[0].alert.messageText;
    EXPECT_EQ(names(package), (std::set<std::string>{"old notes.txt"}));
    EXPECT_TRUE(waitFor([&] { return names(folder_) == std::set<std::string>{"Match.WQpkg"}; }))
        << "nothing of the build is left beside it";
    Source_Movie_of_Window(movieWindow)->timeline_window = timeline.window_ref();
}

// The timeline's movie loses its media file after it was opened: the export fails and is told, and
// what was at the chosen path, a package or a movie file, stays as it was.
TEST_F(FrontMovieExport, AFailedExportLeavesWhatWasAtThePathAsItWas)
{
    const fs::path media = folder_ / "gone.mov";
    fs::copy_file(path("small.mov"), media);
    Movie opened = nullptr;
    ASSERT_EQ(NewMovieFromPath(media.string(), &opened), noErr);
    Source_Movie_of_Window(movieWindow)->qt_movie = CFRef<QTMovie*>::adopt(new QTMovie(opened, media.string()));
    fs::remove(media);

    for (const bool inPackage : {true, false}) {
        testsupport::scriptedPrompts().reset();
        NSUserDefaults::standardUserDefaults()->setBool_forKey(inPackage, KQExportFastPlaceInPackageKey);
        const fs::path target = folder_ / (inPackage ? "Match.WQpkg" : "Match.mov");
        const fs::path old = inPackage ? target / "old notes.txt" : target;
        fs::create_directories(old.parent_path());
        std::ofstream(old) << "the old one";

        startExport(target);
        ASSERT_TRUE(waitFor([] { return !testsupport::scriptedPrompts().shown().empty(); })) << "the failure is told";
        if (inPackage)
            EXPECT_EQ(names(target), (std::set<std::string>{"old notes.txt"}));
        std::string bytes;
        std::getline(std::ifstream(old), bytes);
        EXPECT_EQ(bytes, "the old one") << inPackage;
        EXPECT_TRUE(waitFor([&] { return names(folder_) == std::set<std::string>{target.filename().string()}; }))
            << "nothing of the build is left beside it";
        fs::remove_all(target);
    }
}

}  // namespace
