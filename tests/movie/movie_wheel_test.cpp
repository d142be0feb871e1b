// The wheel over a movie window: playing and stopping, rate steps with Command, the speed box.
#include "moviewindow/movie_wheel.h"
#include "movie_windows_fixture.h"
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

}  // namespace
