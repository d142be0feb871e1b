// A timeline (plain window, see timeline_window_fixture.h) registered as a timeline window, with a
// source movie window holding a blank 700 s movie at 600 units a second, its view the whole movie.
#pragma once

#include "blank_movie.h"
#include "timeline/window/timeline_view.h"
#include "timeline_window_fixture.h"

#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "ui/windows/window_registry.h"

#include <unistd.h>

#include <filesystem>
#include <string>

class MovieTimelineTest : public TimelineWindowTest {
protected:
    explicit MovieTimelineTest(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / ("qm_" + name + "_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder_);
        movie_ = Make_Blank_Movie(folder_ / "movie.mov", 600 * 700);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline.set_source_movie_window(movieWindow);
        timeline.Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie_);
        WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        timeline.Get_Source_Movie_Class()->timeline_window = timeline.window_ref();
        Initialise_Code_Instance_Attached_Movie_Times(timeline);
    }
    ~MovieTimelineTest() override
    {
        StopMovie(movie_->quickTimeMovie());
        WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
        DisposeWindow(timeline.source_movie_window());
        CFRelease(movie_);
        std::filesystem::remove_all(folder_);
    }

    void view(double start, double play, double end) { timeline.Set_Movie_Times(start, play, end, 1); }
    double playHead()
    {
        double start = 0, play = 0, end = 0;
        timeline.Get_Movie_Times(start, play, end);
        return play;
    }

    std::filesystem::path folder_;
    QTMovie* movie_ = nullptr;
};
