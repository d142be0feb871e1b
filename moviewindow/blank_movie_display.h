// Movie display windows made empty, for movies that are built into them clip by clip: the movie in
// memory, or a reference movie inside a movie package; and the tidying of such a window's tracks
// and size once its movie is complete. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

// The window made had no display object.
constexpr SInt32 kBlankMovieDisplayWithoutObject = -23452345;

// A new, empty reference movie in the package's sub-folder name (under the first free indexed
// file name, which *file receives), inactive, with the settings (box, rate, volume, hints) of
// settingsSource when given, shown in a new movie display window of the variation with the
// overlay flag and text; the window has no marker strip and shows an ordinary movie. 0; -1 when
// the reference movie or the window cannot be made (a window creation error is passed on);
// kBlankMovieDisplayWithoutObject. *window and *windowRef are null unless a window was made.
SInt32 MOVIE_DISPLAY___Create_MOVIE_DISPLAY_CLASS_with_Blank_Movie_ON_DISK__M_1105(
    Movie settingsSource, NSWindow** window, WindowRef* windowRef, FSRef* file, const FSRef* package, CFStringRef name,
    long variation, signed char flag, CFStringRef overlayText);
// The same with a new empty movie in memory and variation 0, handed out through *movie (owned by
// the window). Without a settings source nothing is made and the answer is 0.
SInt32 MOVIE_DISPLAY___Create_Blank_Movie_Window(Movie settingsSource, WindowRef* windowRef, Movie* movie);
// Once the window's movie is complete: its empty tracks removed, its video tracks untranslated,
// small wide ones doubled in height and all at their largest natural size; the movie takes the box
// of boxSource and the window is sized to it; the movie is made active with the preferred play
// hints and the toolbar's speed, looping when the toolbar's loop option is on. 0 (also for a window without display object).
SInt32 MOVIE_DISPLAY___Resize_CleanUp_Tracks_Activate_Set_hints(Movie boxSource, WindowRef window);
