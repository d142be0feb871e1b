// The speed windows of movie windows fade out after the last scroll and then go.
#include "tests/movie/movie_windows_fixture.h"

#include "core/time.h"
#include "moviewindow/fading_windows.h"

namespace {

class FadingWindows : public MovieWindowsTest {
protected:
    static WindowRef speedWindow()
    {
        const Rect bounds{100, 100, 130, 250};
        WindowRef window = nullptr;
        EXPECT_EQ(CreateNewWindow(kOverlayWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
        return window;
    }

    static float alpha(WindowRef window)
    {
        float value = -1;
        std::ignore = GetWindowAlpha(window, &value);
        return value;
    }
};

TEST_F(FadingWindows, SpeedWindowsFadeFromTheirLastScrollAndThenGo)
{
    clock_.advancePastEarlierClocks();
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    auto* source = static_cast<Source_Movie_Class__*>(
        Object_Ptr(showInSourceMovieWindow(movie.get(), CFSTR("match")), SOURCE_MOVIE_WINDOW));
    ASSERT_TRUE(display && source);
    display->speed_Window_Ref = speedWindow();
    display->last_Scroll_Time = Secs() - 0.3;
    source->speed_Window_Ref = speedWindow();
    source->last_Scroll_Time = Secs() - 0.9;
    WindowRef sourceSpeed = source->speed_Window_Ref;

    g_PROCESS_a_FADING_window = 0;
    Process_FADING_Windows();
    EXPECT_FLOAT_EQ(alpha(display->speed_Window_Ref), 1) << "nothing fades without the flag";

    g_PROCESS_a_FADING_window = 1;
    Process_FADING_Windows();
    EXPECT_FLOAT_EQ(alpha(display->speed_Window_Ref), 0.7F) << "capped";
    EXPECT_NEAR(alpha(sourceSpeed), 0.4F, 1e-6);

    clock_.advance(0.6);   // the source's fade is over
    Process_FADING_Windows();
    EXPECT_EQ(source->speed_Window_Ref, nullptr);
    EXPECT_FALSE(IsValidWindowPtr(sourceSpeed));
    EXPECT_NEAR(alpha(display->speed_Window_Ref), 0.4F, 1e-6);

    clock_.advance(0.01);   // within the pass interval
    display->last_Scroll_Time = Secs();
    Process_FADING_Windows();
    EXPECT_NEAR(alpha(display->speed_Window_Ref), 0.4F, 1e-6);

    clock_.advance(1.5);
    Process_FADING_Windows();
    EXPECT_EQ(display->speed_Window_Ref, nullptr);
    EXPECT_EQ(g_PROCESS_a_FADING_window, 0) << "with no fade left the passes stop";
}

TEST_F(FadingWindows, ASpeedWindowGoesWithItsMovieWindow)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    NSWindow* sourceWindow = showInSourceMovieWindow(movie.get(), CFSTR("match"));
    auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(sourceWindow, SOURCE_MOVIE_WINDOW));
    ASSERT_TRUE(display && source);
    WindowRef displaySpeed = display->speed_Window_Ref = speedWindow();
    WindowRef sourceSpeed = source->speed_Window_Ref = speedWindow();
    display->c_ns_Window_MD->close();
    sourceWindow->close();
    EXPECT_FALSE(IsValidWindowPtr(displaySpeed));
    EXPECT_FALSE(IsValidWindowPtr(sourceSpeed));
}

}  // namespace
