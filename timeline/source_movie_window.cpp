// The source movie window: its creation, registration, attached movie and link to a timeline.
#include "timeline/source_movie_window.h"

#include "core/window_types.h"
#include "timeline/time_line.h"
#include "ui/window_registry.h"

bool TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening = false;

namespace {

constexpr double kDefaultWidth = 320;
constexpr double kDefaultHeight = 240;

Source_Movie_Class__* sourceMovie(WindowRef window)
{
    Source_Movie_Class__* source = nullptr;
    return window && Get_Window_Object_Ptr(window, &source) ? source : nullptr;
}

double durationSeconds(const QTMovie* movie)
{
    double seconds = 0;
    return movie && QTGetTimeInterval(movie->duration(), &seconds) ? seconds : 0;
}

}  // namespace

SInt32 Source_Movie_Class__::QTMOVIE__Attach_Movie_to_Window(QTMovie* qtMovie, CFStringRef title, Rect rect)
{
    if (!qtMovie)
        return -1;
    qt_movie = CFRef<QTMovie*>::retain(qtMovie);
    SetWindowTitleWithCFString(window_ref, title ? title : CFSTR(""));
    if (rect.right > rect.left && rect.bottom > rect.top)
        SizeWindow(window_ref, static_cast<SInt16>(rect.right - rect.left), static_cast<SInt16>(rect.bottom - rect.top),
                   false);
    return 0;
}

void Source_Movie_Class__::windowWillClose(NSWindow*)
{
    delete this;
}

SInt32 Create_new_Source_Movie_Class_Window(WindowRef& window, NSWindow*& nsWindow)
{
    window = nullptr;
    nsWindow = new NSWindow(kDefaultWidth, kDefaultHeight);
    auto* source = new Source_Movie_Class__;
    source->ns_window = nsWindow;
    source->window_ref = nsWindow->windowRef_();
    nsWindow->setDelegate(source);
    if (WINDOW_LIST_PRV__Add_Window(nsWindow, SOURCE_MOVIE_WINDOW, source, SOURCE_MOVIE_WINDOW) != 1) {
        nsWindow->close();
        nsWindow = nullptr;
        return -1;
    }
    window = nsWindow->windowRef_();
    return 0;
}

SInt32 Link_Timeline_and_Source_Movie_Windows(WindowRef timelineWindow, WindowRef movieWindow, SInt32)
{
    Time_Line__* timeline = timelineWindow ? Class_TiLi(timelineWindow) : nullptr;
    Source_Movie_Class__* source = sourceMovie(movieWindow);
    if (!timeline || !source)
        return -1;
    if (timeline->source_movie_window != movieWindow) {
        if (Source_Movie_Class__* previous = sourceMovie(timeline->source_movie_window))
            previous->ns_window->close();
    }
    timeline->source_movie_window = movieWindow;
    source->timeline_window = timelineWindow;
    timeline->movie_duration = durationSeconds(source->qt_movie.get());
    return 0;
}
