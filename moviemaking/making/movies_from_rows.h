// Movies made straight from timeline rows and instances, and the instance-movie windows that show
// them: their placement, keeping their number to a limit, closing them all, and presenting the
// front movie full screen. Main thread only.
#pragma once

#include "platform/media/movie.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>

class NS_Progress_Window__;
class NSWindow;
class QTMovie;

// The resident memory of this process in megabytes; 0 when it cannot be read.
double KQResidentMemoryMegabytes();

// While this process holds more than 2500 MB of resident memory and more than 4 movie display
// windows are open, closes the backmost one; then closes the backmost ones while more than the
// limit (at least 1) are open. 0 at or under the limit; 1 when it stopped for another reason (200
// windows closed, or one that would not close).
SInt32 Dispose_last_Movie_Display_window_if_there_are_more_than(SInt32 limit);
// Before a new movie display window is made: closes the backmost ones while as many as the
// "Windows" preference "maximum_number_of_instance_movies" allows (at least 1) are open, so that
// the new one keeps the count within it. 0 when there is room; 1 when a window would not close.
SInt32 Make_room_for_another_Movie_Display_window();
// Closes every movie display window and instance edit movie window, front first.
void Close_all_instance_Movies();
// Presents the front movie full screen (nothing while one is presented). 0; -1 without a front movie.
SInt32 Present_Front_Movie(SInt32 unused, SInt32 option);
// Presents the movie of the window full screen, the presentation following that window: the
// presentation window, or null when none started.
WindowRef Present_Movie_of_Window(NSWindow* window, WindowRef ref, QTMovie* qtMovie, Movie movie, SInt32 option);

// The top-left of this rectangle is where the next instance-movie window goes (0: not yet known);
// dragging a movie display window sets it too.
extern Rect g_remember_last_DRAGGED_position_of_a_MOVIE_DISPLAY_WINDOW;
// The progress window of a movie with the instances' text, while it is made; null otherwise.
extern NS_Progress_Window__* g_progress_cl_create_text_movie;
// Set when the user cancels the making of a movie with the instances' text.
extern SInt32 g_make_text_movie_just_cancelled;

// Places a new instance-movie window: at the remembered position, 2 points left and down of it
// for every further window, else at the top right of the main screen below the menu bar and the
// toolbar (which is then remembered).
void Position_New_Movie_from_Instances(WindowRef window);
// Shows the window below the toolbar and just behind the front window, which stays selected.
void Set_Movie_Window_Layer_and_control_hilight(WindowRef window);

class Time_Line__;

// Build modes of MAKE_MOVIE_from_TL_instance_or_row_STAGE_3.
enum : SInt32 {
    kRowMovieOneRow = 0,            // one instance of the row, or all its visible ones
    kRowMovieSelected = 2,          // a row holding the selected instances
    kRowMovieForExport = 3,         // as 2, titled for export
    kRowMovieSequentialRows = 5,    // the selected instances of every row, row by row
    kRowMovieWithText = 6,          // as 2, shown by the caller once the instances' text is in
    kRowMovieSelectionOrder = 7,    // the selected instances in the order they were selected
};

// Entry from other windows: instance 0 makes the movie by the timeline's create option (1 to 3),
// else that instance of the row. The new movie (owned by its window), or null; null also when the
// user cancelled the text of option 3 (the window is then closed).
Movie MAKE_MOVIE_from_TL_row_Instances_STAGE_1(Time_Line__& timeline, SInt32 instance, SInt32 row, SInt32 noAutoPlay);
// Makes the movie of the create option (1 to 4; forExport 1 titles option 1 for export), options 1
// and 3 through a temporary row that is removed again; option 3 puts a still with each instance's
// text before its clip. The timeline's modified flags are left as they were. Stage 3's result; 1
// when nothing is selected (options 1 and 2), -1 for option 3; 0 for another option.
SInt32 MAKE_MOVIE_from_rows_OPTIONS_STAGE_2(Time_Line__& timeline, SInt32 option, SInt32 forExport, WindowRef& window,
                                            Movie& movie);
// Appends the instance's segment (instance 0: every visible instance of the row) of the source
// movie to a new movie in a new instance-movie window with a marker at the end of each instance.
// 0 made (outputs set); 1 nothing to make or no window; -1 without a source movie.
SInt32 MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(Time_Line__& timeline, SInt32 instance, SInt32 row, SInt32 mode,
                                                  SInt32 textOption, WindowRef& window, Movie& movie);

// Copies the instance's and the timeline's unique ids into the movie display window. 0.
SInt32 Copy_UNIQUE_ID_from_instance_and_TL_WPtr_to_Movie(Time_Line__& timeline, SInt32 instance, SInt32 row,
                                                         WindowRef window);
// The POSIX path of the timeline's source movie file: the file its window opened, else the one the
// timeline names; empty when there is none.
std::string Timeline_Source_Movie_Path(const Time_Line__& timeline);
// The instance time of the first n visible instances of the row (all when n exceeds them; 0 for n
// of 0 or less).
double Get_Total_instance_time_to_end_of_instance(const Time_Line__& timeline, SInt32 row, SInt32 n);
// Writes the movie as a reference movie "Instance part n" (the first free n) into the folder
// "Instance F" beside the source movie and replaces it by the movie read back from there; path is
// that file. 0; -1 without a source movie; 1 when it could not be written or read (movie unchanged).
SInt32 Exchange_Movie_from_memory_onto_disk_as_references_into_Timeline_source_Folder(Time_Line__& timeline,
                                                                                       Movie& movie, std::string& path);
// Puts a still with each visible instance's labels before its clip in the window's movie made
// from the row, and sets the window's instance markers for the longer movie. 0; -1 without
// instances, source movie or video; the codec's error. A cancel sets g_make_text_movie_just_cancelled.
[[nodiscard]] OSErr Make_Text_Movie_From_Instances(Time_Line__& timeline, Movie made, WindowRef window, SInt32 row);
