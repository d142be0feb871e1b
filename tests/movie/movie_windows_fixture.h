// Movies shown in movie display windows, under a fake clock, for the tests of playing and
// keyboard control: a 4 s test pattern (10 frames a second, time scale 600 after opening) and
// windows made and closed per test.
#pragma once

#include "core/flags.h"
#include "movie/movie_control.h"
#include "moviewindow/fullscreen/full_screen_sync.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/media/qtmovie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/environment.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class MovieWindowsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmatch-play-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = std::filesystem::canonical(pattern);
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("clip.mov"), {32, 32, 10, 40}));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    void TearDown() override
    {
        for (NSWindow* window : windows_) {
            if (NSWindow::isLive(window))
                window->close();
        }
        g_PREFERENCE_option_LOOP_ON = 0;
        g_KEYBOARD_CONTROL_preferred_movie_windowPtr = nullptr;
        g_KEYBOARD_CONTROL_preferred_movie = nullptr;
    }

    static std::string path(const char* name) { return (folder_ / name).string(); }

    // A new QTMovie of a pattern file of the folder (written on first use for other sizes).
    static CFRef<QTMovie*> openMovie(const char* name = "clip.mov")
    {
        Movie movie = nullptr;
        EXPECT_EQ(NewMovieFromPath(path(name), &movie), noErr);
        return CFRef<QTMovie*>::adopt(new QTMovie(movie, path(name)));
    }

    // A visible movie display window showing the movie, in front of the others.
    Movie_Display_Class__* showInDisplayWindow(QTMovie* movie)
    {
        NSWindow* window = nullptr;
        WindowRef ref = nullptr;
        EXPECT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0), 0);
        windows_.push_back(window);
        Movie_Display_Class__* display = Movie_Display_Object(ref);
        display->QTMOVIE__Attach_Movie_to_Window(movie, movie->quickTimeMovie(), 1);
        window->makeKeyAndOrderFront();
        return display;
    }

    // A hidden source movie window showing the movie under the title.
    NSWindow* showInSourceMovieWindow(QTMovie* movie, CFStringRef title)
    {
        WindowRef ref = nullptr;
        NSWindow* window = nullptr;
        EXPECT_EQ(Create_new_Source_Movie_Class_Window(ref, window), 0);
        windows_.push_back(window);
        static_cast<Source_Movie_Class__*>(Object_Ptr(ref, SOURCE_MOVIE_WINDOW))
            ->QTMOVIE__Attach_Movie_to_Window(movie, title, {0, 0, 120, 160});
        return window;
    }

    static double seconds(QTMovie* movie)
    {
        const QTTime time = movie->currentTime();
        return static_cast<double>(time.timeValue) / time.timeScale;
    }

    static void setSeconds(QTMovie* movie, double seconds)
    {
        const TimeScale scale = GetMovieTimeScale(movie->quickTimeMovie());
        SetMovieTimeValue(movie->quickTimeMovie(), static_cast<TimeValue>(seconds * scale + 0.5));
    }

    // Closes every full-screen presentation and lets its followers hear of it.
    static void closePresentations()
    {
        for (NSWindow* window : NSWindow::windows())
            if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()); display && display->full_Screen)
                window->close();
        FULL_SCREEN__Do_Presentation_Null_Events();
    }

    testsupport::ScopedFakeClock clock_;
    std::vector<NSWindow*> windows_;
    static inline std::filesystem::path folder_;
};
