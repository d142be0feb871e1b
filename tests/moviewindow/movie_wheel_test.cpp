// The wheel over a movie window: playing and stopping, rate steps with Command, the speed box.
#include "moviewindow/movie_cascade.h"
#include "moviewindow/movie_wheel.h"
#include "tests/movie/movie_windows_fixture.h"
#include "platform/toolbox/events.h"

#include <gtest/gtest.h>

namespace {

TEST(MovieWheel, RateAfterAWheelDelta)
{
    const struct {
        double rate, delta;
        UInt32 modifiers;
        double after;
    } cases[] = {
        {0, 1, 0, 1},           {1, -1, 0, 0},                  // plain notches play and stop
        {2.5, 3, 0, 1},                                         // only play and stop, whatever the rate
        {1, 1, cmdKey, 1.1},    {0.9, 1, cmdKey | optionKey, 0.91},
        {0.985, 1, cmdKey | optionKey, 1},                      // 0.995 snaps to 1
        {0.105, -1, cmdKey, 0}, {0.005, 0.4, cmdKey | optionKey, 0},   // near 0 snaps to 0
        {3.95, 1, cmdKey, 4},   {-3.95, -1, cmdKey, -4},        // never past 4 either way
    };
    for (const auto& c : cases)
        EXPECT_NEAR(MOVIE_WHEEL__Rate_after_Scroll(c.rate, c.delta, c.modifiers), c.after, 1e-9)
            << c.rate << " by " << c.delta << " modifiers " << c.modifiers;
}

TEST(MovieWheel, SidewaysSwipesPlayFastOrBackwardsAndStepFinely)
{
    const struct {
        double rate, delta;
        UInt32 modifiers;
        double after;
    } cases[] = {
        {0, 1, 0, 2},  {1, -1, 0, -1}, {1, 0, 0, -1},   // without Command: 2.0 forwards, -1.0 otherwise
        {1, 5, cmdKey, 1.05},                           // with Command a hundredth per line
    };
    for (const auto& c : cases)
        EXPECT_NEAR(MOVIE_WHEEL__Rate_after_Scroll(c.rate, c.delta, c.modifiers, true), c.after, 1e-9)
            << c.rate << " by " << c.delta << " modifiers " << c.modifiers;
}

TEST(MovieWheel, SpeedBoxTextAndFading)
{
    EXPECT_EQ(MOVIE_WHEEL__Speed_Text(1.5), "movie speed 150%");
    EXPECT_EQ(MOVIE_WHEEL__Speed_Text(-0.25), "movie speed -25%");
    const struct {
        double seconds, alpha;
    } fading[] = {{0, 0.7}, {0.45, 0.7}, {0.75, 0.5}, {1.5, 0}, {3, 0}};
    for (const auto& f : fading)
        EXPECT_NEAR(MOVIE_WHEEL__Speed_Box_Alpha(f.seconds), f.alpha, 1e-9) << f.seconds;
}

class MovieWheelWindow : public MovieWindowsTest {
protected:
    // The Command key goes down (or up).
    static void holdCommand(bool down)
    {
        OpaqueEventRef key;
        key.eventClass = kEventClassKeyboard;
        key.eventKind = down ? kEventRawKeyDown : kEventRawKeyUp;
        key.keyCode = 0x37;
        key.carbonModifiers = down ? cmdKey : 0;
        platform::recordInputEvent(key);
    }
    ~MovieWheelWindow() override { holdCommand(false); }
};

TEST_F(MovieWheelWindow, WheelPlaysStopsAndStepsTheRate)
{
    const auto movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    const WindowRef window = display->window_Ref_MD;
    EXPECT_EQ(Handle_Mouse_Wheel_Scroll__in_MOVIE(window, 1), 0);
    EXPECT_EQ(movie.get()->rate(), 1.0f);
    EXPECT_FALSE(MOVIE_WHEEL__Has_Speed_Box(window));
    EXPECT_EQ(Handle_Mouse_Wheel_Scroll__in_MOVIE(window, -1), 0);
    EXPECT_EQ(movie.get()->rate(), 0.0f);

    // With Command the rate steps and the speed box shows until 1.5 s after the last notch.
    holdCommand(true);
    EXPECT_EQ(Handle_Mouse_Wheel_Scroll__in_MOVIE(window, 5), 0);
    EXPECT_NEAR(movie.get()->rate(), 0.5, 1e-6);
    EXPECT_TRUE(MOVIE_WHEEL__Has_Speed_Box(window));
    EXPECT_TRUE(testsupport::runUntil([&] {
        clock_.advance(0.1);
        return !MOVIE_WHEEL__Has_Speed_Box(window);
    }, 5.0));

    EXPECT_EQ(Handle_Mouse_Wheel_Scroll__in_MOVIE(nullptr, 1), -1);
}

TEST(MovieCascade, DropIsSeventyAWindowWithinTheRoomBelow)
{
    const Rect available{22, 0, 1000, 1400};
    EXPECT_EQ(MOVIE_CASCADE__Drop(3, 400, available, 60), 210);
    EXPECT_EQ(MOVIE_CASCADE__Drop(3, 800, available, 60), 1000 - 800 - 22 - 60 - 40);
}

TEST_F(MovieWheelWindow, NumberedWindowsCascadeDownTheScreen)
{
    const auto movie = openMovie();
    std::vector<Movie_Display_Class__*> displays;
    std::vector<Rect> before;
    for (SInt32 order = 1; order <= 3; ++order) {
        Movie_Display_Class__* display = showInDisplayWindow(movie.get());
        display->arrange_Order = order;
        Rect r{};
        EXPECT_EQ(GetWindowBounds(display->window_Ref_MD, kWindowContentRgn, &r), noErr);
        displays.push_back(display);
        before.push_back(r);
    }
    EXPECT_EQ(Arrange_all_temp_FLAGged_Movie_Display_Windows_Down_RHS_of_screen(), 0);
    const SInt32 drop = 210;   // the test screens leave room for all of it
    for (size_t i = 0; i < displays.size(); ++i) {
        Rect after{};
        EXPECT_EQ(GetWindowBounds(displays[i]->window_Ref_MD, kWindowContentRgn, &after), noErr);
        EXPECT_EQ(after.top - before[i].top, static_cast<SInt32>(i) * drop / 2) << "window " << i + 1;
        EXPECT_EQ(after.left, before[i].left);
    }

    // A single numbered window stays where it is.
    displays[1]->arrange_Order = 0;
    displays[2]->arrange_Order = 0;
    Rect first{};
    EXPECT_EQ(GetWindowBounds(displays[0]->window_Ref_MD, kWindowContentRgn, &first), noErr);
    Arrange_all_temp_FLAGged_Movie_Display_Windows_Down_RHS_of_screen();
    Rect again{};
    EXPECT_EQ(GetWindowBounds(displays[0]->window_Ref_MD, kWindowContentRgn, &again), noErr);
    EXPECT_EQ(again.top, first.top);
}

}  // namespace
