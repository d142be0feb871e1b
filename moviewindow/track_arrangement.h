// The track arrangement menu of a multi-angle movie: Control-click or Command-right-click on the
// picture of a movie display window or a timeline's source movie window offers the grid shapes possible for its number of angles
// ("1 x 4", "2 x 2", "4 x 1" ...); a choice stores the grid and lays the movie out again. Main thread.
#pragma once

#include "platform/appkit/event.h"
#include "platform/appkit/views/view.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/windows/window.h"

#include <string>
#include <vector>

// The items for n angles ("across x down"): none below 2, one "menu choices not defined" above 12.
std::vector<std::string> TRACK_ARRANGEMENT__Menu_Items_for_Number_of_SPLICED_Tracks(SInt32 n);
// Applies an item: zooming off, the grid "SP_H" x "SP_V" stored on the movie and its video tracks,
// the movie laid out again (in a full-screen presentation its tracks only), a source movie window's
// movie stored. A title that is no "A x B" with B above 0 changes nothing. 0.
SInt32 TRACK_ARRANGEMENT__Process_menu_response_for_track_Arrangement(const std::string& title, QTMovie* qtMovie,
                                                                      bool fullScreen, WindowRef window);
// Shows the menu for the event's window at the mouse and applies the choice; every movie stops.
// 0 handled; -1 no movie display or source movie window with a movie; -2 no movie.
SInt32 NSMenu__Handle_right_command_Click_in_QTMovieView(NSView* view, const NSEvent* event);
// Routes the movie view's arrangement clicks here.
void registerTrackArrangementMenu();
