// Playing the front movie: rate ladders of the menu commands, volume, active segments, play hints,
// looping, the close-to-end test and the movie board.
#include "model/capture/legacy_capture_state.h"
#include "core/window_types.h"
#include "movie/front_movie_start.h"
#include "movie/playing.h"
#include "movie/movie_board.h"
#include "movie/movie_controller_additions.h"
#include "moviewindow/source/source_movie_window.h"
#include "movie_windows_fixture.h"
#include "ui/select_all.h"
#include "ui/windows/window_registry.h"

namespace {

using Playing = MovieWindowsTest;

TEST_F(Playing, RateOnePlaysItselfOtherRatesGoToTheBoard)
{
    auto movie = openMovie();
    auto board = CFRef<KQMovieBoard*>::adopt(new KQMovieBoard(movie.get()));
    SetMoviePreferredRate(movie->quickTimeMovie(), X2Fix(1));
    QTMovie_play::kqSetRateOrPlay(movie.get(), 1);
    EXPECT_EQ(movie->rate(), 1.0f);
    EXPECT_EQ(GetMoviePreferredRate(movie->quickTimeMovie()), X2Fix(1));   // play leaves it
    QTMovie_play::kqSetRateOrPlay(movie.get(), 2);
    EXPECT_EQ(movie->rate(), 2.0f);
    EXPECT_EQ(GetMoviePreferredRate(movie->quickTimeMovie()), X2Fix(2));   // the board stored it
    QTMovie_play::kqSetRateOrPlay(movie.get(), 0);
    EXPECT_EQ(movie->rate(), 0.0f);
}

TEST_F(Playing, PlayMovieClimbsToFourAndRestartsNearTheStart)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    setSeconds(movie.get(), 0.05);
    Movie_Play_Forwards();
    EXPECT_EQ(movie->rate(), 1.0f);
    clock_.advance(0.2);
    const float ladder[] = {2, 3, 4, 4};
    for (float expected : ladder) {
        Movie_Play_Forwards();
        EXPECT_EQ(movie->rate(), expected);
    }
    setSeconds(movie.get(), 0.05);
    Movie_Play_Forwards();
    EXPECT_EQ(movie->rate(), 1.0f);   // stopped near the start, then started at the preferred rate
}

TEST_F(Playing, PlayMovieAtTheEndStartsFromTheBeginning)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    movie->gotoEnd();
    Movie_Play_Forwards();
    EXPECT_EQ(movie->rate(), 1.0f);
    EXPECT_LT(seconds(movie.get()), 0.1);
}

TEST_F(Playing, PlayBackwardsJumpsToTheEndThenStepsDownToMinusFour)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    setSeconds(movie.get(), 0.05);
    Movie_Play_Backwards();
    EXPECT_EQ(movie->rate(), -1.0f);
    EXPECT_NEAR(seconds(movie.get()), 4.0, 0.01);

    setSeconds(movie.get(), 2);
    movie->setRate(1);
    const float ladder[] = {0, -1, -2, -3, -4, -4};
    for (float expected : ladder) {
        Movie_Play_Backwards();
        EXPECT_EQ(movie->rate(), expected);
    }
}

TEST_F(Playing, StopMovieStopsEveryMovieWindow)
{
    auto first = openMovie();
    auto second = openMovie();
    showInDisplayWindow(first.get());
    showInDisplayWindow(second.get());
    first->play();
    second->setRate(-2);
    Movie_Stop();
    EXPECT_EQ(first->rate(), 0.0f);
    EXPECT_EQ(second->rate(), 0.0f);
}

TEST_F(Playing, SuspendedStopsAreSwallowedOneByOne)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    WindowRef window = windows_.back()->windowRef_();
    movie->play();
    g_suspend_Stop_Movie = 10;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(MOVIE__Stop(window, 3), 0);
    EXPECT_EQ(movie->rate(), 1.0f);
    EXPECT_EQ(g_suspend_Stop_Movie, 0);
    EXPECT_EQ(MOVIE__Stop(window, 3), 1);
    EXPECT_EQ(movie->rate(), 0.0f);
}

TEST_F(Playing, StoppingAllWhileCapturingLeavesSourceMoviesPlaying)
{
    auto display = openMovie();
    auto source = openMovie();
    showInDisplayWindow(display.get());
    showInSourceMovieWindow(source.get(), CFSTR("Capture"));
    display->play();
    source->play();
    g_CAPTURING = 1;
    MOVIE__Stop_All_Movies();
    g_CAPTURING = 0;
    EXPECT_EQ(display->rate(), 0.0f);
    EXPECT_EQ(source->rate(), 1.0f);
    MOVIE__Stop_All_Movies();
    EXPECT_EQ(source->rate(), 0.0f);
}

TEST_F(Playing, FrontMovieVolumeStaysWithinZeroAndOne)
{
    struct Case {
        float start;
        double step;
        float expected;
    };
    const Case cases[] = {{0.95f, 0.1, 1.0f}, {0.05f, -0.1, 0.0f}, {0.5f, 0.1, 0.6f}};
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    for (const Case& c : cases) {
        movie->setVolume(c.start);
        QTMOVIE__Change_Front_Movie_Volume(c.step);
        EXPECT_NEAR(movie->volume(), c.expected, 0.01) << c.start << " + " << c.step;
    }
}

TEST_F(Playing, FrontMovieCommandsWithoutAMovieWindowDoNothing)
{
    EXPECT_EQ(Movie_Play_Forwards(), 0);
    EXPECT_EQ(Movie_Play_Backwards(), 0);
    EXPECT_EQ(QTMOVIE__Change_Front_Movie_Volume(0.1), 0);
    EXPECT_FALSE(MOVIE__Is_Front_Movie_Window_Playing());
}

TEST_F(Playing, ActiveSegmentWrappers)
{
    auto movie = openMovie();
    Movie m = movie->quickTimeMovie();
    const TimeValue total = GetMovieDuration(m);
    ASSERT_GT(total, 100);
    TimeValue start = -5;
    TimeValue duration = -5;
    EXPECT_EQ(GetMovieActiveSegment_(m, &start, &duration), 0);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(duration, total);

    struct Case {
        TimeValue start, duration;    // asked
        TimeValue setStart, setDuration;   // as the toolbox then holds it (-1: none)
    };
    const Case cases[] = {
        {total - 10, 30, total - 10, 10},   // cut at the end
        {0, total, -1, 0},                  // the whole movie clears it
        {100, 50, 100, 50},
        {total + 20, 10, 100, 50},          // past the end: left as it was
        {-1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetMovieActiveSegment_(m, c.start, c.duration), 0);
        GetMovieActiveSegment(m, &start, &duration);
        EXPECT_EQ(start, c.setStart) << c.start << ", " << c.duration;
        if (c.setStart >= 0) {
            EXPECT_EQ(duration, c.setDuration) << c.start << ", " << c.duration;
        }
    }
    EXPECT_EQ(SetMovieActiveSegment_(nullptr, 0, 0), -1);
    EXPECT_EQ(GetMovieActiveSegment_(nullptr, &start, &duration), -1);
}

TEST_F(Playing, SingleFieldHintNeedsMoreThan288Lines)
{
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("pal.mov"), {720, 576, 25, 1}));
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("half.mov"), {720, 288, 25, 1}));
    auto pal = openMovie("pal.mov");
    auto half = openMovie("half.mov");
    Track palTrack = GetMovieIndTrack(pal->quickTimeMovie(), 1);
    Track halfTrack = GetMovieIndTrack(half->quickTimeMovie(), 1);

    EXPECT_EQ(Set_Play_Hints_Single_Field(half->quickTimeMovie(), true), 0);
    EXPECT_EQ(GetTrackMediaPlayHints(halfTrack) & hintsSingleField, 0);
    EXPECT_EQ(Set_Play_Hints_Single_Field(pal->quickTimeMovie(), true), 0);
    EXPECT_NE(GetTrackMediaPlayHints(palTrack) & hintsSingleField, 0);
    EXPECT_EQ(Set_Play_Hints_Single_Field(pal->quickTimeMovie(), false), 0);
    EXPECT_EQ(GetTrackMediaPlayHints(palTrack) & hintsSingleField, 0);
    EXPECT_EQ(Set_Play_Hints_Single_Field(nullptr, true), -1);

    Set_Play_Hints_High_Quality(pal->quickTimeMovie(), true);
    EXPECT_EQ(MOVIE__Set_Play_Hints_for_Preferences(pal.get(), pal->quickTimeMovie()), 0);
    EXPECT_EQ(GetTrackMediaPlayHints(palTrack) & hintsHighQuality, 0);
    EXPECT_NE(GetTrackMediaPlayHints(palTrack) & hintsSingleField, 0);   // "use_single_field" is on by default
    EXPECT_EQ(GetTrackMediaPlayHints(palTrack) & hintsDeinterlaceFields, 0);
}

TEST_F(Playing, FullScreenMoviesLoopBackOnlyByTheirOwnLoopState)
{
    auto movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    EXPECT_TRUE(allowLoopingBackToTheStartOfTheMovie(movie.get()));
    display->full_Screen = true;
    EXPECT_FALSE(allowLoopingBackToTheStartOfTheMovie(movie.get()));
    KQSetMovieLoopingState(movie.get(), true);
    EXPECT_TRUE(KQGetMovieLoopingState(movie.get()));
    EXPECT_TRUE(allowLoopingBackToTheStartOfTheMovie(movie.get()));
    EXPECT_FALSE(allowLoopingBackToTheStartOfTheMovie(openMovie().get()));   // in no window
}

TEST_F(Playing, SetLoopStoresTheLoopOption)
{
    auto movie = openMovie();
    QTMovie_KQMovieControllerAdditions::setKq_movieLoop(movie.get(), true);
    EXPECT_TRUE(QTMovie_KQMovieControllerAdditions::kq_movieLoop(movie.get()));
    EXPECT_TRUE(allowLoopingBackToTheStartOfTheMovie());
    QTMovie_KQMovieControllerAdditions::setKq_movieLoop(movie.get(), false);
    EXPECT_FALSE(allowLoopingBackToTheStartOfTheMovie());
}

TEST_F(Playing, SecondSameTimeCheckWithStoppedMoviesAnswersTrue)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    setSeconds(movie.get(), 1);
    Is_There_an_Instance_Movie_with_same_time_as_last_time_checked_and_not_playing();
    EXPECT_TRUE(Is_There_an_Instance_Movie_with_same_time_as_last_time_checked_and_not_playing());
    movie->play();
    clock_.advance(0.5);
    EXPECT_FALSE(Is_There_an_Instance_Movie_with_same_time_as_last_time_checked_and_not_playing());
}

TEST_F(Playing, CloseToTheEndOfTheActiveSegmentOrTheMovie)
{
    auto movie = openMovie();
    Movie m = movie->quickTimeMovie();
    SetMovieActiveSegment(m, 0, 1200);   // the first 2 s
    struct Case {
        double time;
        long wholeMovieOnly;
        SInt32 close;
    };
    const Case cases[] = {{1.95, 0, 1}, {1.8, 0, 0}, {1.95, 1, 0}, {1.0, 0, 0}};
    for (const Case& c : cases) {
        SetMovieActiveSegment(m, -1, 0);
        setSeconds(movie.get(), c.time);
        SetMovieActiveSegment(m, 0, 1200);
        EXPECT_EQ(MOVIE__Is_Movie_Close_To_end(m, c.wholeMovieOnly), c.close) << c.time << " " << c.wholeMovieOnly;
    }
    SetMovieActiveSegment(m, -1, 0);
    setSeconds(movie.get(), 3.95);
    EXPECT_EQ(MOVIE__Is_Movie_Close_To_end(m, 0), 1);
    EXPECT_EQ(MOVIE__Is_Movie_Close_To_end(m, 1), 1);
    EXPECT_EQ(MOVIE__Is_Movie_Close_To_end(nullptr, 0), 0);
}

TEST_F(Playing, StartWithRestartRewindsAMovieDisplayAtItsEnd)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    movie->gotoEnd();
    MOVIE__Start_Movie_with_restart(movie.get(), movie->quickTimeMovie());
    EXPECT_EQ(movie->rate(), 1.0f);
    EXPECT_LT(seconds(movie.get()), 0.1);

    movie->stop();
    movie->gotoEnd();
    EXPECT_EQ(Prepare_and_Start_Front_Movie(0), 0);
    EXPECT_EQ(movie->rate(), 1.0f);
}

TEST_F(Playing, AMovieAtItsEndThatMayNotLoopStaysStopped)
{
    auto movie = openMovie();
    movie->gotoEnd();
    MOVIE__Start_Movie_with_restart(movie.get(), movie->quickTimeMovie());   // shown in no window
    EXPECT_EQ(movie->rate(), 0.0f);
}

TEST_F(Playing, NextMovieWalksTheMovieWindows)
{
    auto first = openMovie();
    auto second = openMovie();
    showInDisplayWindow(first.get());
    showInDisplayWindow(second.get());
    WindowRef window = nullptr;
    EXPECT_EQ(Get_next_Movie(nullptr, window), second->quickTimeMovie());
    EXPECT_EQ(Get_next_Movie(second->quickTimeMovie(), window), first->quickTimeMovie());
    EXPECT_EQ(Get_next_Movie(first->quickTimeMovie(), window), nullptr);
    EXPECT_EQ(window, nullptr);
}

TEST_F(Playing, PreferredRateMakesTheMovieEditable)
{
    auto movie = openMovie();
    KQMovieSetPreferredRate(movie.get(), 0.5f);
    EXPECT_EQ(GetMoviePreferredRate(movie->quickTimeMovie()), X2Fix(0.5));
    KQMovieSetPreferredRateToDefault(movie.get());
    EXPECT_EQ(GetMoviePreferredRate(movie->quickTimeMovie()), X2Fix(1));
    EXPECT_EQ(KQMovieDoesItExist(nullptr, nullptr), 0);
    EXPECT_EQ(KQMovieDoesItExist(movie.get(), nullptr), 1);
}

TEST_F(Playing, SingleFrameWithoutAKeyHeldStopsSoon)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    setSeconds(movie.get(), 1);
    EXPECT_EQ(Play_Front_Movie_single_frame_forwards_or_backwards(1), 0);
    EXPECT_EQ(movie->rate(), 0.0f);
    EXPECT_GT(seconds(movie.get()), 1.0);
    EXPECT_LT(seconds(movie.get()), 1.5);
}

TEST_F(Playing, BoardSimulatesFastRatesWithoutPlaying)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    setSeconds(movie.get(), 1);
    KQMovieBoard* board = KQMovieBoard::nonCachedMovieBoardWithQTMovie(movie.get());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(KQMovieBoard::nonCachedMovieBoardWithQTMovie(movie.get()), board);
    EXPECT_EQ(board->noSoundRate(), 3.0f);   // enabled at 300 percent by default
    board->setRate(4);
    EXPECT_EQ(board->rate(), 4.0f);
    EXPECT_EQ(movie->rate(), 0.0f);
    EXPECT_GT(seconds(movie.get()), 1.0);   // the first step moved it by 4 / 60 s
    board->setRate(2);
    EXPECT_EQ(movie->rate(), 2.0f);
    EXPECT_EQ(board->rate(), 2.0f);
    EXPECT_FALSE(board->cancelStepMovie());
    Movie_Display_Class__* display = Movie_Display_Object(MOVIE__Movie_Display_Window_of_QTMovie(movie.get()));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->restarting_Flag);   // the simulated play ended while the movie played
    board->pause();
    EXPECT_EQ(movie->rate(), 0.0f);
    EXPECT_FALSE(display->restarting_Flag);
}

TEST_F(Playing, SimulatedPlayEndsWhenTheMovieWindowCloses)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    auto board = CFRef<KQMovieBoard*>::adopt(new KQMovieBoard(movie.get()));
    setSeconds(movie.get(), 1);
    board->setRate(-5);
    EXPECT_EQ(board->rate(), -5.0f);
    EXPECT_LT(seconds(movie.get()), 1.0);
    windows_.back()->close();
    EXPECT_TRUE(testsupport::runUntil([&] { return board->rate() == 0; }, 2.0));
}

TEST_F(Playing, FullScreenMovieFollowsTheTimeOfAnInstanceMovie)
{
    auto fullScreen = openMovie();
    auto instance = openMovie();
    showInDisplayWindow(fullScreen.get())->full_Screen = true;
    NSWindow* fullScreenWindow = windows_.back();
    Movie_Display_Class__* display = showInDisplayWindow(instance.get());
    setSeconds(instance.get(), 2.5);
    KQSynchronizeFullScreenMovieWithInstanceMovieTime(windows_.back());
    EXPECT_NEAR(seconds(fullScreen.get()), 2.5, 0.01);
    EXPECT_FALSE(display->dont_Drag_Movie);
    setSeconds(fullScreen.get(), 1);
    KQSynchronizeFullScreenMovieWithInstanceMovieTime(fullScreenWindow);   // itself: nothing
    EXPECT_NEAR(seconds(fullScreen.get()), 1.0, 0.01);
    EXPECT_EQ(KQGetFrontFullScreenMovieWindow(), fullScreenWindow);
}

}  // namespace

namespace {

TEST_F(Playing, SelectAllSelectsTheWholeMovieOfTheKeyMovieWindow)
{
    auto shown = openMovie();
    showInDisplayWindow(shown.get());
    DoMenu_Select_All();
    EXPECT_EQ(shown->selection().time.timeValue, 0);
    EXPECT_EQ(shown->selection().duration.timeValue, shown->duration().timeValue);

    auto linked = openMovie();
    showInSourceMovieWindow(linked.get(), CFSTR("Match"))->makeKeyAndOrderFront();
    DoMenu_Select_All();
    EXPECT_EQ(linked->selection().duration.timeValue, linked->duration().timeValue);
}

}  // namespace

namespace {

TEST_F(Playing, MovieWindowsAndTheirMoviesFindEachOther)
{
    auto first = openMovie();
    auto second = openMovie();
    auto hidden = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(first.get());
    NSWindow* source = showInSourceMovieWindow(second.get(), CFSTR("Match"));
    source->orderFront();
    showInSourceMovieWindow(hidden.get(), CFSTR("Hidden"))->orderOut();

    EXPECT_EQ(QTMOVIE__Get_QTMovie_from_NSWindow(display->c_ns_Window_MD), first.get());
    EXPECT_EQ(QTMOVIE__Get_QTMovie_from_NSWindow(source), second.get());
    EXPECT_EQ(QTMOVIE__Get_QTMovie_from_NSWindow(nullptr), nullptr);
    EXPECT_EQ(QTMOVIE__Get_NSWindow_from_QTMovie(second.get()), source);
    EXPECT_EQ(QTMOVIE__Get_NSWindow_from_QTMovie_or_Movie(first.get(), nullptr), display->c_ns_Window_MD);
    EXPECT_EQ(QTMOVIE__Get_NSWindow_from_QTMovie(hidden.get()), nullptr) << "only shown windows are walked";
}

}  // namespace

namespace {

TEST_F(Playing, MovieDisplayWindowsAreCountedByTheirKind)
{
    auto first = openMovie();
    auto second = openMovie();
    showInDisplayWindow(first.get());
    showInDisplayWindow(second.get())->variation = MOVIE_DISPLAY_SPLICED;
    showInSourceMovieWindow(first.get(), CFSTR("Match"));
    EXPECT_EQ(Count_Number_of_Movie_window_variations_of_this_type(MOVIE_DISPLAY_FROM_FILE), 1);
    EXPECT_EQ(Count_Number_of_Movie_window_variations_of_this_type(MOVIE_DISPLAY_SPLICED), 1);
}

}  // namespace
