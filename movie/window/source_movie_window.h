// The source movie window of a timeline, as far as attaching a movie needs it: a window of type 7
// registered with its object, which holds the source movie (movie/source_movie.h). The movie shows in a movie view that fills the window's
// content; the bottom ribbon is not built. The object lives as long as its window: closing the
// window deletes it. Main thread.
#pragma once

#include "movie/source_movie.h"
#include "platform/appkit/window.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/window.h"
#include "ui/window_object_type.h"

#include <memory>

// While true, timelines and source movie windows are opened without being shown or selected.
extern bool TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening;

class MovieViewWindowObject;
class QTMovieView__MD_AM_Y;

class Source_Movie_Class__ : public NSWindowDelegate, public Source_Movie {
public:
    Source_Movie_Class__();
    ~Source_Movie_Class__() override;

    QTMovieView__MD_AM_Y* movie_view = nullptr;   // the window's content view once a movie is attached

    // Removes the movie's text tracks and empty tracks (in memory; its file is never written) and
    // holds the movie (quickTimeMovie() of qtMovie), titles the window, gives its content the
    // rectangle's size and shows the movie in a new movie view. -1 without a movie, else 0.
    SInt32 QTMOVIE__Attach_Movie_to_Window(QTMovie* qtMovie, CFStringRef title, Rect rect);

    // A key in the window: Tab (character 9, key code 48) acts as Tab in the timeline. 0: no key
    // is consumed.
    SInt32 Do_Key_Down(UInt8 character, UInt16 key_code);

    void windowWillClose(NSWindow* window) override;
    // What the movie view of the window reads of it.
    MovieViewWindowObject* movieViewObject() const { return movieViewObject_.get(); }

private:
    std::unique_ptr<MovieViewWindowObject> movieViewObject_;
};

template <>
struct WindowObjectType<Source_Movie_Class__> : FullWindowType<SOURCE_MOVIE_WINDOW> {};

// A new hidden source movie window with its object, registered as type 7. 0, or -1 when the window
// cannot be made (both outputs null).
SInt32 Create_new_Source_Movie_Class_Window(WindowRef& window, NSWindow*& nsWindow);

// Makes the movie window the timeline's source movie window, closing the timeline's previous one,
// and gives the timeline the movie's duration in seconds. The option is not used. 0, or -1 when
// either window is not of its type.
SInt32 Link_Timeline_and_Source_Movie_Windows(WindowRef timelineWindow, WindowRef movieWindow, SInt32 option);

