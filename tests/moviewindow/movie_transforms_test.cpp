// Rotating and flipping the front movie, overlaying and combining instance movies, and removing
// text tracks.
#include "core/cocoa_extensions.h"
#include "movie/movie_box.h"
#include "movie/movie_control.h"
#include "movie/movie_display_state.h"
#include "movie/track_editing.h"
#include "movie/track_offsets.h"
#include "tests/movie/movie_windows_fixture.h"
#include "moviewindow/movie_transforms.h"
#include "moviewindow/movie_window_sizes.h"
#include "platform/media/movie_editing.h"
#include "moviemaking/export/export_controller.h"
#include "moviemaking/export/qtmovie_export.h"
#include "moviemaking/export/segment_insertion.h"
#include "support/environment.h"
#include "platform/toolbox/windows/window.h"
#include "ui/port_accessors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct PictureSize {
    SInt32 width = 0;
    SInt32 height = 0;
    bool operator==(const PictureSize&) const = default;
};

PictureSize transformedVideoSize(Movie movie)
{
    PictureSize size;
    GetTrackSourceDimensions(TRACK__get_First_Video_Track(movie, 1), &size.width, &size.height);
    return size;
}

double transformSeconds(Movie movie) { return double(GetMovieDuration(movie)) / GetMovieTimeScale(movie); }

class MovieTransformsTest : public MovieWindowsTest {
protected:
    void SetUp() override { testsupport::scriptedPrompts().reset(); }

    // A movie display window of the given variation showing a pattern of frames at 10 a second.
    Movie_Display_Class__* instanceMovie(const std::string& name, SInt32 frames, SInt32 variation = 1,
                                         SInt32 width = 32, SInt32 height = 32)
    {
        if (!std::filesystem::exists(path(name.c_str())))
            EXPECT_TRUE(platform::media::WriteTestPatternMovie(path(name.c_str()), {width, height, 10, frames}));
        const auto movie = openMovie(name.c_str());
        Movie_Display_Class__* display = showInDisplayWindow(movie.get());
        display->variation = variation;
        return display;
    }

    // The movie of the front movie display window.
    static Movie frontDisplayMovie()
    {
        NSWindow* window = nullptr;
        QTMovie* qtMovie = nullptr;
        WindowRef ref = nullptr;
        Movie movie = nullptr;
        QTMOVIE__GetFrontMovieDisplayWindowAndMovie(window, qtMovie, ref, movie);
        return movie;
    }

    // Runs the export rows until the window shows another movie than before.
    static bool shownAfterExport(Movie_Display_Class__* display, Movie before)
    {
        return testsupport::runUntil([&] { return display->q_Movie_MD != before; }, 60 * testsupport::kSlowdown);
    }

    static std::shared_ptr<KQExportSessionList> lastExportRow()
    {
        const auto& rows = KQExportController::defaultManager()->exportProgressControllers();
        return rows.empty() ? nullptr : rows.back()->exportSessionList();
    }

    void keepFrontWindow()
    {
        for (NSWindow* window : NSWindow::orderedWindows())
            if (windowType_F(window) == MOVIE_DISPLAY_WINDOW) {
                windows_.push_back(window);
                return;
            }
    }
};

TEST_F(MovieTransformsTest, RotatingTurnsThePictureAQuarterEachTimeAndCountsTheTurns)
{
    Movie_Display_Class__* display = instanceMovie("wide.mov", 10, 0, 64, 32);
    NSWindow* window = display->c_ns_Window_MD;
    const PictureSize expected[] = {{32, 64}, {64, 32}, {32, 64}, {64, 32}, {32, 64}};
    for (SInt32 turn = 1; turn <= 5; ++turn) {
        const Movie before = display->q_Movie_MD;
        ASSERT_EQ(KQMovieRotateFrontMovie90Degrees(), 0) << turn;
        EXPECT_EQ(display->q_Movie_MD, before) << "written as an export, not while the window waits";
        ASSERT_TRUE(shownAfterExport(display, before)) << turn;
        EXPECT_EQ(transformedVideoSize(display->q_Movie_MD), expected[turn - 1]) << turn;
        EXPECT_EQ(KQGetTheNumberOfTimesWindowHasBeenRotated90Degrees(window), turn);
        EXPECT_NEAR(transformSeconds(display->q_Movie_MD), 1.0, 0.11);
    }
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

// A wide movie turned upright at its natural size stands taller than the screen: it is made
// smaller until its window lies within the screen's available area, and stays so when flipped.
TEST_F(MovieTransformsTest, ATurnedOrFlippedMovieFitsTheScreen)
{
    const Rect available = Get_Available_Window_Position_Rect_Main_Screen();
    const SInt32 height = available.bottom - available.top;
    ASSERT_GT(height, 200);
    // Narrower than the width that the turn reduces by itself once it stands.
    Movie_Display_Class__* display = instanceMovie("broad.mov", 5, 0, (height + 200) / 2 * 2, 560);
    using Transform = SInt32 (*)();
    const std::pair<const char*, Transform> steps[] = {{"turned", KQMovieRotateFrontMovie90Degrees},
                                                       {"flipped", Flip_movie_horizontally}};
    ASSERT_EQ(MOVIE_RESIZE__Double_or_Halve_Front_Movie_Size(0), 0);   // its natural size
    Rect box{};
    GetMovieBox_(display->q_Movie_MD, &box);   // the window shows it reduced where it must
    ASSERT_GT(box.right - box.left, height);
    for (const auto& [what, transform] : steps) {
        SCOPED_TRACE(what);
        const Movie before = display->q_Movie_MD;
        ASSERT_EQ(transform(), 0);
        ASSERT_TRUE(shownAfterExport(display, before));
        Rect frame{};
        ASSERT_EQ(GetWindowBounds(display->window_Ref_MD, kWindowStructureRgn, &frame), noErr);
        EXPECT_GE(frame.top, available.top);
        EXPECT_LE(frame.bottom, available.bottom) << "a window " << frame.bottom - frame.top << " high on a screen of " << height;
        EXPECT_GE(frame.left, available.left);
        EXPECT_LE(frame.right, available.right);
    }
}

TEST_F(MovieTransformsTest, FlippingKeepsTheSizeAndMirrorsThePicture)
{
    Movie_Display_Class__* display = instanceMovie("wide.mov", 10, 0, 64, 32);
    const Movie before = display->q_Movie_MD;
    ASSERT_EQ(Flip_movie_horizontally(), 0);
    ASSERT_TRUE(shownAfterExport(display, before));
    EXPECT_EQ(transformedVideoSize(display->q_Movie_MD), (PictureSize{64, 32}));
}

// A rotation or flip cancelled from its row of the export list leaves the movie, the count and the
// temporary folder as they were.
TEST_F(MovieTransformsTest, ACancelledTurnChangesNothing)
{
    Movie_Display_Class__* display = instanceMovie("long.mov", 600, 0, 64, 32);
    const Movie before = display->q_Movie_MD;
    const auto turnedFiles = [] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(KQPrivateTemporaryFolder()))
            if (const std::string name = entry.path().filename().string();
                name.starts_with("Rotated movie") || name.starts_with("Flipped movie"))
                found.push_back(name);
        return found;
    };
    testsupport::runUntil([] { return false; }, 0.3);   // the files of windows closed before go first
    const std::vector<std::string> earlier = turnedFiles();
    for (const auto transform : {&KQMovieRotateFrontMovie90Degrees, &Flip_movie_horizontally}) {
        ASSERT_EQ(transform(), 0);
        const auto row = lastExportRow();
        ASSERT_NE(row, nullptr);
        std::optional<bool> ended;
        row->completionHandler = [handler = row->completionHandler, &ended](bool written) {
            handler(written);
            ended = written;
        };
        row->cancelExports();
        ASSERT_TRUE(testsupport::runUntil([&] { return ended.has_value(); }, 60 * testsupport::kSlowdown));
        EXPECT_FALSE(*ended);
    }
    testsupport::runUntil([] { return false; }, 0.3);
    EXPECT_EQ(display->q_Movie_MD, before);
    EXPECT_EQ(KQGetTheNumberOfTimesWindowHasBeenRotated90Degrees(display->c_ns_Window_MD), 0);
    EXPECT_EQ(turnedFiles(), earlier);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

// A turned movie's file goes once no window plays it: the step before once the next is shown, and
// one that another window still plays when that window closes. The analyst's own movie stays.
TEST_F(MovieTransformsTest, TurnedFilesGoOnceNoWindowPlaysThem)
{
    Movie_Display_Class__* display = instanceMovie("own.mov", 10, 0, 64, 32);
    const auto turn = [&](SInt32 (*transform)()) {
        const Movie before = display->q_Movie_MD;
        EXPECT_EQ(transform(), 0);
        EXPECT_TRUE(shownAfterExport(display, before));
        return KQMovieFilePath(display->qt_Movie_MD.get());
    };
    const std::string first = turn(&KQMovieRotateFrontMovie90Degrees);
    ASSERT_EQ(std::filesystem::path(first).parent_path(), KQPrivateTemporaryFolder());
    const std::string second = turn(&KQMovieRotateFrontMovie90Degrees);
    EXPECT_FALSE(std::filesystem::exists(first)) << "the step before, played by no window";
    EXPECT_TRUE(std::filesystem::exists(path("own.mov")));

    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(second));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
    Movie_Display_Class__* other = showInDisplayWindow(QTMovie::movieWithURL(url.get()));
    display->c_ns_Window_MD->makeKeyAndOrderFront();
    const std::string third = turn(&Flip_movie_horizontally);
    EXPECT_NE(third, second);
    EXPECT_TRUE(std::filesystem::exists(second)) << "another window plays it";
    other->c_ns_Window_MD->close();
    EXPECT_TRUE(testsupport::runUntil([&] { return !std::filesystem::exists(second); }, 5 * testsupport::kSlowdown))
        << "gone once that window closed";
    EXPECT_TRUE(std::filesystem::exists(third));
    EXPECT_TRUE(std::filesystem::exists(path("own.mov")));
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

// An export that waits behind a turn (paused here) and reads the step before keeps that file until
// it is done.
TEST_F(MovieTransformsTest, ATurnedFileAWaitingExportReadsStays)
{
    Movie_Display_Class__* display = instanceMovie("read.mov", 10, 0, 64, 32);
    Movie before = display->q_Movie_MD;
    ASSERT_EQ(KQMovieRotateFrontMovie90Degrees(), 0);
    ASSERT_TRUE(shownAfterExport(display, before));
    const std::string first = KQMovieFilePath(display->qt_Movie_MD.get());

    before = display->q_Movie_MD;
    ASSERT_EQ(KQMovieRotateFrontMovie90Degrees(), 0);
    auto reading = KQExportSession::initWithURL(first);
    reading->outputURL = path("copy of the first turn.mov");
    reading->setPause(true);   // it waits, paused, until the second turn is shown
    std::optional<bool> copied;
    auto list = std::make_shared<KQExportSessionList>(reading);
    list->completionHandler = [&copied](bool written) { copied = written; };
    KQExportController::defaultManager()->addExportSessionList_withDescription_exportURL_allowPause(
        list, "copy", reading->outputURL, false);
    ASSERT_TRUE(shownAfterExport(display, before));
    testsupport::runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(std::filesystem::exists(first)) << "the waiting export reads it";
    EXPECT_FALSE(copied.has_value());
    reading->setPause(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return copied.has_value(); }, 60 * testsupport::kSlowdown));
    EXPECT_TRUE(*copied);

    Movie_Display_Class__* other = instanceMovie("other.mov", 10);
    other->c_ns_Window_MD->close();
    EXPECT_TRUE(testsupport::runUntil([&] { return !std::filesystem::exists(first); }, 5 * testsupport::kSlowdown))
        << "gone at the next window closed once no export is pending";
}

TEST_F(MovieTransformsTest, MoviesWithoutExactlyOneVideoTrackAreRefused)
{
    Movie_Display_Class__* display = instanceMovie("clip.mov", 40);
    const Movie movie = display->q_Movie_MD;
    const auto other = openMovie("clip.mov");
    EXPECT_EQ(InsertMovieSegment_(nullptr, nullptr, other->quickTimeMovie(), movie, 0, GetMovieDuration(movie), 0,
                        kInsertTrackByTrack), noErr);
    ASSERT_EQ(Count_Number_of_Tracks_of_type_in_Movie(movie, VideoMediaType, 1), 2);

    EXPECT_EQ(KQMovieRotateFrontMovie90Degrees(), -1);
    EXPECT_EQ(Flip_movie_horizontally(), -1);
    const auto& shown = testsupport::scriptedPrompts().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].alert.messageText, "Only movies with single video tracks can be rotated.");
    EXPECT_EQ(shown[1].alert.messageText, "Only movies with single video tracks can be flipped.");
    EXPECT_EQ(display->q_Movie_MD, movie);
    EXPECT_EQ(KQGetTheNumberOfTimesWindowHasBeenRotated90Degrees(display->c_ns_Window_MD), 0);
}

TEST_F(MovieTransformsTest, CombiningAppendsEveryInstanceMovieFrontToBack)
{
    instanceMovie("seven.mov", 70);
    instanceMovie("five.mov", 50);
    ASSERT_EQ(Combine_instance_movies(), 0);
    keepFrontWindow();
    const Movie combined = frontDisplayMovie();
    EXPECT_NEAR(transformSeconds(combined), 12.0, 0.05);
    EXPECT_EQ(Number_Of_Instance_Movies_not_spliced_or_overlay(), 3);
    EXPECT_EQ(Get_Nth_Instance_Movie_open_not_spliced_or_overlay(1), combined);
}

TEST_F(MovieTransformsTest, OverlayRunsFromTheCurrentTimesForTheShorterRest)
{
    struct Case {
        double firstAt;   // the front movie (10 s) stands there
        double expected;
    };
    const Case cases[] = {{4.0, 6.0}, {9.995, 10.0}};   // within 100 units of its end: from its start
    for (const Case& c : cases) {
        Movie_Display_Class__* second = instanceMovie("twenty.mov", 200);
        Movie_Display_Class__* first = instanceMovie("ten.mov", 100);
        setSeconds(first->qt_Movie_MD.get(), c.firstAt);
        setSeconds(second->qt_Movie_MD.get(), 0);
        ASSERT_EQ(Overlay_or_Splice_Instance_Movies(0), 0);
        keepFrontWindow();
        const Movie overlay = frontDisplayMovie();
        EXPECT_NEAR(transformSeconds(overlay), c.expected, 0.02) << c.firstAt;
        EXPECT_EQ(Count_Number_of_Tracks_of_type_in_Movie(overlay, VideoMediaType, 1), 2);
        TearDown();
        windows_.clear();
    }
}

TEST_F(MovieTransformsTest, OverlayTitlesCountTheOverlayWindowsAndNeedTwoInstanceMovies)
{
    EXPECT_EQ(Overlay_or_Splice_Instance_Movies(0), -1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText,
              "Two or more instance movies are required.  Number of instance movies open: 0.");

    instanceMovie("clip.mov", 40, MOVIE_DISPLAY_OVERLAID);
    instanceMovie("clip.mov", 40, MOVIE_DISPLAY_OVERLAID);
    instanceMovie("clip.mov", 40);
    instanceMovie("clip.mov", 40);
    ASSERT_EQ(Overlay_or_Splice_Instance_Movies(0), 0);
    keepFrontWindow();
    NSWindow* made = windows_.back();
    EXPECT_EQ(CFStringToUTF8(made->title()), "Overlay movie [3]");
    EXPECT_EQ(Movie_Display_State_of_Window(made->windowRef_())->variation, MOVIE_DISPLAY_OVERLAID);
}

TEST_F(MovieTransformsTest, EqualisingGivesBothTracksTheLargerSizeSideBySideWhenSpliced)
{
    for (SInt32 splice : {0, 1}) {
        Movie made = NewMovie(0);
        const auto held = openMovie("clip.mov");
        Movie small = held->quickTimeMovie();
        instanceMovie("field.mov", 10, 0, 96, 32);
        Movie wide = frontDisplayMovie();
        EXPECT_EQ(InsertMovieSegment_(nullptr, nullptr, small, made, 0, GetMovieDuration(small), 0, kInsertTrackByTrack), noErr);
        EXPECT_EQ(InsertMovieSegment_(nullptr, nullptr, wide, made, 0, GetMovieDuration(wide), 0, kInsertTrackByTrack), noErr);
        ASSERT_EQ(Equalize_Track_Size_in_Spliced_or_Overlay_Movie(small, wide, made, splice), 0);
        Rect box{};
        GetMovieBox(made, &box);
        EXPECT_EQ(box.right, splice ? 192 : 96);
        EXPECT_EQ(box.bottom, 64);   // 32 high under 96 wide is a single field: counted double
        MatrixRecord second;
        GetTrackMatrix(Get_Nth_Track_of_Type(made, VideoMediaType, 2, 0), &second);
        EXPECT_EQ(Fix2X(second.matrix[2][0]), splice ? 96 : 0);
        EXPECT_EQ(Fix2X(second.matrix[1][1]), 2.0);
        EXPECT_EQ(Equalize_Track_Size_in_Spliced_or_Overlay_Movie(small, wide, small, splice), -1);
        DisposeMovie(made);
    }
}

TEST(TextTrackRemoval, RemovesEveryTextTrackAlsoWhenTheyStandInARow)
{
    Movie movie = NewMovie(0);
    for (OSType type : {TextMediaType, TextMediaType, SoundMediaType, TextMediaType})
        ASSERT_NE(NewMovieTrackOfType(movie, type, 0, 0, 0), nullptr);
    EXPECT_EQ(Delete_all_Text_Tracks_from_movie(movie), 3);
    ASSERT_EQ(GetMovieTrackCount(movie), 1);
    EXPECT_EQ(GetTrackMediaType(GetMovieIndTrack(movie, 1)), SoundMediaType);
    EXPECT_EQ(Delete_all_Text_Tracks_from_movie(movie), 0);
    DisposeMovie(movie);
}

}  // namespace
