// The link timer of movie display windows: restarting a presentation that should still play, and
// the pointer hiding near the foot of a full-screen window.
#include "core/time.h"
#include "movie_windows_fixture.h"

namespace {

TEST(DisplayLinkTimer, PointerNearTheFootOfTheFrame)
{
    const Rect frame{100, 50, 500, 850};   // 400 high: a margin of 10
    const Rect tall{0, 0, 1000, 800};      // 1000 high: a margin of 20
    const struct {
        Rect frame;
        Point pointer;
        bool hides;
    } cases[] = {
        {frame, {495, 400}, true},  {frame, {485, 400}, false},   // 5 and 15 above the foot
        {frame, {600, 400}, true},                                // below the window
        {frame, {495, 50}, false},  {frame, {495, 850}, false},   // on a side edge
        {tall, {985, 400}, true},   {tall, {975, 400}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MOVIE_DISPLAY__Pointer_at_Bottom_of_Frame(c.frame, c.pointer), c.hides)
            << c.pointer.v << "," << c.pointer.h;
}

TEST_F(MovieWindowsTest, StoppedMoviesStartOnlyBeforeTheirEnd)
{
    const auto movie = openMovie();
    setSeconds(movie.get(), 2);
    EXPECT_EQ(KQStartMovieIfMovieDurationIsGreaterThanTheCurrentTime(movie.get()), 0);
    EXPECT_EQ(movie.get()->rate(), 1.0f);
    movie.get()->stop();
    setSeconds(movie.get(), 4);
    KQStartMovieIfMovieDurationIsGreaterThanTheCurrentTime(movie.get());
    EXPECT_EQ(movie.get()->rate(), 0.0f);
    EXPECT_EQ(KQStartMovieIfMovieDurationIsGreaterThanTheCurrentTime(nullptr), 0);
}

TEST_F(MovieWindowsTest, LinkTickRestartsAPresentationThatWasPlaying)
{
    const auto movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    display->full_Screen = true;
    display->was_Playing = true;
    setSeconds(movie.get(), 2);
    movie.get()->stop();

    // Within 0.2 s of the last check nothing runs.
    display->c_Cocoa_MD->lastTimeLinkToInstancesWasChecked = Secs();
    Movie_Display_Cocoa_Class::Timer___genericLinkToSourceInstancesAndCheckMovieSpeed(*display);
    EXPECT_EQ(movie.get()->rate(), 0.0f);

    clock_.advance(0.25);
    Movie_Display_Cocoa_Class::Timer___genericLinkToSourceInstancesAndCheckMovieSpeed(*display);
    EXPECT_EQ(movie.get()->rate(), 1.0f);

    // Synchronised with an instance edit movie window, it stays stopped.
    movie.get()->stop();
    NSWindow* editWindow = new NSWindow(NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskTitled);
    windows_.push_back(editWindow);
    ASSERT_EQ(WINDOW_LIST_PRV__Add_Window(editWindow, INSTANCE_EDIT_POPUP_MOVIE_WINDOW, nullptr, INSTANCE_EDIT_POPUP_MOVIE_WINDOW), 1);
    display->synchronized_Window = editWindow->windowRef_();
    clock_.advance(0.25);
    Movie_Display_Cocoa_Class::Timer___genericLinkToSourceInstancesAndCheckMovieSpeed(*display);
    EXPECT_EQ(movie.get()->rate(), 0.0f);
    display->synchronized_Window = nullptr;
    WINDOW_LIST_PRV__Remove_Window(editWindow);
}

}  // namespace
