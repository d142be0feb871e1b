// A timeline window with rows "Attack" and "Defence", linked to a source movie window playing
// small.mov, for the tests that make movies from timeline instances. Movie display windows made by
// a test, and the folder of made movies, go at its end.
#pragma once

#include "making_fixture.h"

#include "core/window_types.h"
#include "moviemaking/making/movie_from_list.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/window.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_registry.h"

class MakingTimelineFixture : public MakingTest {
protected:
    static CFRef<CFStringRef> cf(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }

    MakingTimelineFixture()
    {
        const Rect bounds{50, 50, 450, 850};
        WindowRef createdWindow = nullptr;
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &createdWindow), noErr);
        timeline.set_window_ref(createdWindow);
        WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        while (timeline.Number_Code_Rows() < 2)
            timeline.Add_Row();
        timeline.Set_Row_Name_cf(1, cf("Attack").get(), 1);
        timeline.Set_Row_Name_cf(2, cf("Defence").get(), 1);
        NSWindow* nsWindow = nullptr;
        EXPECT_EQ(Create_new_Source_Movie_Class_Window(movieWindow, nsWindow), 0);
        Source_Movie_Class__* movie = nullptr;
        Get_Window_Object_Ptr(movieWindow, &movie);
        Movie opened = nullptr;
        EXPECT_EQ(NewMovieFromPath(path("small.mov"), &opened), noErr);
        movie->qt_movie = CFRef<QTMovie*>::adopt(new QTMovie(opened, path("small.mov")));
        timeline.set_source_movie_window(movieWindow);
        timeline.set_linked_movie_path(cf("file://" + path("small.mov")));
    }
    ~MakingTimelineFixture() override
    {
        for (NSWindow* window : NSWindow::windows())
            if (windowType_F(window) == MOVIE_DISPLAY_WINDOW)
                window->close();
        WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
        WINDOW_LIST_PRV__Remove_Window(movieWindow);
        std::filesystem::remove_all(madeMovieFolder());
    }

    // The instance's number in its row.
    SInt32 instance(SInt32 row, double start, double end, SInt32 order, bool selected = true)
    {
        const SInt32 n = timeline.Add_Instance(row, start, end, 0, 0);
        instance_STRUCT& record = *timeline.Get_instance_struct_Handle(row, n);
        record.selected = selected;
        record.selection_order = order;
        return n;
    }

    Time_Line__ timeline;
    WindowRef movieWindow = nullptr;
};
