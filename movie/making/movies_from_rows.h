// Instance-movie windows: keeping their number to a limit, closing them all, and presenting the
// front movie full screen. Main thread only.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

// The resident memory of this process in megabytes; 0 when it cannot be read.
double KQResidentMemoryMegabytes();

// While this process holds more than 2500 MB of resident memory and more than 4 movie display
// windows are open, closes the backmost one; then closes the backmost ones while more than the
// limit (at least 1) are open. 0 at or under the limit; 1 when it stopped for another reason (200
// windows closed, or one that would not close).
SInt32 Dispose_last_Movie_Display_window_if_there_are_more_than(SInt32 limit);
// Closes every movie display window and instance edit movie window, front first.
void Close_all_instance_Movies();
// Presents the front movie full screen (nothing while one is presented). 0; -1 without a front movie.
SInt32 Present_Front_Movie(SInt32 unused, SInt32 option);

class Time_Line__;

// Build modes of MAKE_MOVIE_from_TL_instance_or_row_STAGE_3.
enum : SInt32 {
    kRowMovieOneRow = 0,            // one instance of the row, or all its visible ones
    kRowMovieSelected = 2,          // a row holding the selected instances
    kRowMovieForExport = 3,         // as 2, titled for export
    kRowMovieSequentialRows = 5,    // the selected instances of every row, row by row
    kRowMovieSelectionOrder = 7,    // the selected instances in the order they were selected
};

// Entry from other windows: instance 0 makes the movie by the timeline's create option (1 or 2),
// else that instance of the row. The new movie (owned by its window), or null.
Movie MAKE_MOVIE_from_TL_row_Instances_STAGE_1(Time_Line__& timeline, SInt32 instance, SInt32 row, SInt32 noAutoPlay);
// Makes the movie of the create option (1, 2 or 4; forExport 1 titles option 1 for export) through a
// temporary row that is removed again; the timeline's modified flags are left as they were. Stage
// 3's result; 1 when nothing is selected (options 1 and 2); 0 for another option.
SInt32 MAKE_MOVIE_from_rows_OPTIONS_STAGE_2(Time_Line__& timeline, SInt32 option, SInt32 forExport, WindowRef& window,
                                            Movie& movie);
// Appends the instance's segment (instance 0: every visible instance of the row) of the source
// movie to a new movie in a new instance-movie window with a marker at the end of each instance.
// 0 made (outputs set); 1 nothing to make or no window; -1 without a source movie.
SInt32 MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(Time_Line__& timeline, SInt32 instance, SInt32 row, SInt32 mode,
                                                  SInt32 textOption, WindowRef& window, Movie& movie);
