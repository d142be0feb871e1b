// Intercut movies: each event after the score before it, the card that stands for a missing score,
// the refusals of the command, and the timeline left as it was.
#include "tests/movie/making_timeline_fixture.h"

#include "core/files/user_data_folders.h"
#include "core/window_types.h"
#include "moviemaking/making/empty_text_movie.h"
#include "model/timeline/intercut_scores.h"
#include "moviewindow/intercut_movie.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/media/reference_movie.h"
#include "platform/media/still_frame.h"
#include "support/environment.h"
#include "timeline/window/intercut_command.h"
#include "timeline/window/timeline_window_state.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string windowTitle(WindowRef ref)
{
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString(ref, &title), noErr);
    const auto owned = CFRef<CFStringRef>::adopt(title);
    return owned ? CFStringToUTF8(owned.get()) : std::string();
}

class IntercutMovieTest : public MakingTimelineFixture {
protected:
    IntercutMovieTest() { timeline.Set_Row_Selection_State(2, 1); }
    ~IntercutMovieTest() override { fs::remove(cardPath()); }

    static fs::path cardPath() { return folder_ / kMissingScoreMovieName; }

    static std::vector<WindowRef> movieWindows()
    {
        std::vector<WindowRef> found;
        for (NSWindow* window : NSWindow::windows())
            if (windowType_F(window) == MOVIE_DISPLAY_WINDOW)
                found.push_back(window->windowRef_());
        return found;
    }

    std::vector<std::pair<double, double>> rowTimes(SInt32 row)
    {
        std::vector<std::pair<double, double>> spans;
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n)
            if (const instance_STRUCT& r = *timeline.Get_instance_struct_Handle(row, n); r.is_visible())
                spans.emplace_back(r.start_time, r.end_time);
        return spans;
    }
};

TEST_F(IntercutMovieTest, EachEventFollowsItsScoreAndMissingScoresShowTheCard)
{
    // Scores 1-2 and 6-7; events 3-4 and 4.5-5 follow the first score, so a card stands in before
    // the second event.
    instance(1, 1, 2, 0, false);
    instance(1, 6, 7, 0, false);
    instance(2, 3, 4, 0, false);
    instance(2, 4.5, 5, 0, false);
    const auto scores = rowTimes(1);
    timeline.set_changed_since_save(0);

    ASSERT_EQ(Do_Intercut(&timeline), 0);

    ASSERT_TRUE(fs::exists(cardPath()));
    Movie card = nullptr;
    ASSERT_EQ(platform::media::ReadReferenceMovie(cardPath().string(), &card), noErr);
    const double cardSeconds = seconds(card);
    const TimeValue cardQuarter = GetMovieDuration(card) / 4;
    const double cardPiece = double(GetMovieDuration(card) - cardQuarter) / GetMovieTimeScale(card);
    DisposeMovie(card);
    EXPECT_GT(cardSeconds, 0);

    const std::vector<WindowRef> windows = movieWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windowTitle(windows[0]), "Defence ");
    const Movie_Display_Class__* display = Movie_Display_Object(windows[0]);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->variation, MOVIE_DISPLAY_INSTANCE_MOVIE);
    const double expected = 1 + 1 + 30 * cardPiece + 0.5;
    EXPECT_NEAR(seconds(display->q_Movie_MD), expected, 0.02);
    const std::vector<double>& markers = display->markerProportions();
    const std::vector<double> pieces{1, 2, 2 + 30 * cardPiece, expected};
    ASSERT_EQ(markers.size(), pieces.size() + 1);
    for (std::size_t k = 0; k < pieces.size(); ++k)
        EXPECT_NEAR(markers[k + 1], pieces[k] / expected, 0.005) << k;

    // The score's picture first, then the card's black.
    const Movie made = display->q_Movie_MD;
    const TimeScale scale = GetMovieTimeScale(made);
    const auto brightness = [&](double at) {
        const platform::media::StillFrame picture = platform::media::MoviePictureAtTime(made, TimeValue(at * scale), 160, 120);
        EXPECT_TRUE(picture.valid()) << at;
        double sum = 0;
        for (SInt32 y = 0; y < 120; y += 10)
            for (SInt32 x = 0; x < 160; x += 10) {
                const UInt32 p = picture.pixel(x, y);
                sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            }
        return sum / (16 * 12 * 3);
    };
    EXPECT_GT(brightness(0.5), 40);
    EXPECT_GT(brightness(1.5), 40);
    EXPECT_LT(brightness(2 + 15 * cardPiece), 40);

    EXPECT_EQ(Count_FAKE_Instances(timeline), 0);
    EXPECT_EQ(rowTimes(1), scores);
    EXPECT_EQ(timeline.changed_since_save(), 0);
}

TEST_F(IntercutMovieTest, AnEventBeforeTheFirstScoreStartsWithTheCard)
{
    instance(1, 6, 7, 0, false);
    instance(2, 2, 3, 0, false);
    ASSERT_EQ(Do_Intercut(&timeline), 0);
    Movie card = nullptr;
    ASSERT_EQ(platform::media::ReadReferenceMovie(cardPath().string(), &card), noErr);
    const double cardPiece = double(GetMovieDuration(card) - GetMovieDuration(card) / 4) / GetMovieTimeScale(card);
    DisposeMovie(card);
    const std::vector<WindowRef> windows = movieWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_NEAR(seconds(Movie_Display_Object(windows[0])->q_Movie_MD), 30 * cardPiece + 1, 0.02);
    EXPECT_EQ(rowTimes(1).size(), 1u);
}

TEST_F(IntercutMovieTest, EveryOpenTimelineShowsTheEventAtItsPlayHead)
{
    // A second timeline over the same movie with its play-head 3 s later.
    Time_Line__ other;
    const Rect bounds{60, 60, 460, 860};
    WindowRef createdWindow = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &createdWindow), noErr);
    other.set_window_ref(createdWindow);
    WINDOW_LIST_PRV__Add_Window(other.window_ref(), TIMELINE_WINDOW, &other, TIMELINE_WINDOW);
    WindowRef otherMovieWindow = nullptr;
    NSWindow* host = nullptr;
    ASSERT_EQ(Create_new_Source_Movie_Class_Window(otherMovieWindow, host), 0);
    Source_Movie_Class__* otherMovie = nullptr;
    Get_Window_Object_Ptr(otherMovieWindow, &otherMovie);
    Movie opened = nullptr;
    ASSERT_EQ(NewMovieFromPath(path("small.mov"), &opened), noErr);
    otherMovie->qt_movie = CFRef<QTMovie*>::adopt(new QTMovie(opened, path("small.mov")));
    other.set_source_movie_window(otherMovieWindow);
    // Both linked as the timeline window links them: the movie's scale, the whole movie active.
    for (Time_Line__* linked : {&timeline, &other}) {
        linked->window_state().c_movie_time_scale = GetMovieTimeScale(opened);
        linked->window_state().c_active_segment_duration = GetMovieDuration(opened);
    }
    SetMovieTimeValue(opened, 3 * GetMovieTimeScale(opened));

    // Scores 0.5-0.8 and 8-8.2; events 1-2 (shown again at 4-5) and 8.5-9.5 (at 11.5-12.5, past
    // the 10 s movie: nothing).
    instance(1, 0.5, 0.8, 0, false);
    instance(1, 8, 8.2, 0, false);
    instance(2, 1, 2, 0, false);
    instance(2, 8.5, 9.5, 0, false);
    double start = 0, play = 0, end = 0;
    ASSERT_EQ(other.Get_Movie_Times(start, play, end), 0);
    ASSERT_NEAR(play, 3, 1e-6);
    ASSERT_EQ(Do_Intercut(&timeline), 0);
    WINDOW_LIST_PRV__Remove_Window(other.window_ref());
    WINDOW_LIST_PRV__Remove_Window(otherMovieWindow);

    const std::vector<WindowRef> windows = movieWindows();
    ASSERT_EQ(windows.size(), 1u);
    const Movie_Display_Class__* display = Movie_Display_Object(windows[0]);
    // In window-list order, the newer timeline first: its pieces come before the front timeline's.
    const std::vector<double> pieces{0.3, 1.3, 2.3, 2.5, 2.5, 3.5};
    EXPECT_NEAR(seconds(display->q_Movie_MD), 3.5, 0.02);
    const std::vector<double>& markers = display->markerProportions();
    ASSERT_EQ(markers.size(), pieces.size() + 1);
    for (std::size_t k = 0; k < pieces.size(); ++k)
        EXPECT_NEAR(markers[k + 1], pieces[k] / 3.5, 0.01) << k;
    EXPECT_FALSE(fs::exists(cardPath()));
}

TEST_F(IntercutMovieTest, RefusalsAreToldAndMakeNothing)
{
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    instance(1, 1, 2, 0, false);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Time_Line__* timeline;
        std::string message;
    };
    Time_Line__ oneRow;
    oneRow.Add_Row();
    const std::vector<Case> cases{
        {"no timeline", [] {}, nullptr, "Could not find a Timeline window."},
        {"one row", [] {}, &oneRow, "This procedure needs at least two rows."},
        {"no event row selected", [&] { timeline.Set_Row_Selection_State(2, 0); }, &timeline,
         "Please select a row (other than the first row) by clicking in the row name."},
        {"selected row without instances", [&] { timeline.Set_Row_Selection_State(2, 1); }, &timeline,
         "Please deselect row 2 because it does not contain any instances."},
    };
    for (const Case& c : cases) {
        c.arrange();
        prompts.reset();
        EXPECT_EQ(Do_Intercut(c.timeline), -1) << c.name;
        ASSERT_EQ(prompts.shown().size(), 1u) << c.name;
        EXPECT_EQ(prompts.shown()[0].alert.messageText, c.message) << c.name;
    }
    EXPECT_TRUE(movieWindows().empty());
}

struct EmptyTextMovieFolder : MakingTest {
    EmptyTextMovieFolder()
    {
        fs::create_directories(folder());
        fs::copy_file(path("small.mov"), folder() / "clip.mov", fs::copy_options::overwrite_existing);
    }
    ~EmptyTextMovieFolder() override
    {
        fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder());
    }
    static fs::path folder() { return folder_ / "texts"; }
    static FSSpec clip() { return EmptyTextMovie_FSSpec_of((folder() / "clip.mov").string()); }
};

TEST_F(EmptyTextMovieFolder, TakesTheFirstFreeNameBesideTheSource)
{
    std::ofstream(folder() / "TL static TEXT ") << "x";
    std::ofstream(folder() / "TL static TEXT 2") << "x";
    FSSpec file = clip();
    Movie movie = nullptr;
    ASSERT_EQ(Create_Emtpy_Text_Movie_on_Disk(&file, &movie, 0, PSTR("TL static TEXT ")), 0);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(GetMovieTrackCount(movie), 0);
    const OwnedMovie source = open("small.mov");
    EXPECT_EQ(GetMovieTimeScale(movie), GetMovieTimeScale(source.get()));
    DisposeMovie(movie);
    EXPECT_EQ(EmptyTextMovie_Path_of(&file), (folder() / "TL static TEXT 3").string());
    EXPECT_TRUE(platform::media::IsReferenceMovieFile((folder() / "TL static TEXT 3").string()));
    std::ifstream kept(folder() / "TL static TEXT 2");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "x");
}

TEST_F(EmptyTextMovieFolder, AReadOnlyFolderSendsItToTheDataFolderAndAMissingSourceIsTold)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    FSSpec file = clip();
    fs::permissions(folder(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    Movie movie = nullptr;
    ASSERT_EQ(Create_Emtpy_Text_Movie_on_Disk(&file, &movie, 0, PSTR("TL static TEXT ")), 0);
    DisposeMovie(movie);
    const std::string made = EmptyTextMovie_Path_of(&file);
    EXPECT_EQ(fs::path(made).filename().string(), "clip.mov 1");
    EXPECT_EQ(fs::path(made).parent_path().string(), QUILLMATCH__User_Data_Folder_Path());
    fs::remove(made);

    FSSpec gone = file;
    Movie none = nullptr;
    testsupport::scriptedPrompts().reset();
    EXPECT_EQ(Create_Emtpy_Text_Movie_on_Disk(&gone, &none, 0, PSTR("x")), -1);
    EXPECT_EQ(none, nullptr);
}

TEST(EmptyTextMovieNames, NumberedNamesCutTheTitleAndStopAtTheLast)
{
    std::string pattern = (fs::temp_directory_path() / "quillmatch-names-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string title = "A very long source movie title.mov";
    EXPECT_EQ(fs::path(EmptyTextMovie_Free_Numbered_Path(pattern, title)).filename().string(),
              "A very long source movie  1");
    for (int n = 1; n <= 5000; ++n)
        std::ofstream(fs::path(pattern) / ("A very long source movie  " + std::to_string(n)));
    EXPECT_EQ(EmptyTextMovie_Free_Numbered_Path(pattern, title), "");
    fs::remove_all(pattern);
}

}  // namespace
