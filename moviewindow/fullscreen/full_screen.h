// Full-screen presentation of a movie: a movie display window over the whole of the screen chosen
// for full-screen output (q_full_screen), above the other windows, playing the movie from where it
// stands (from its beginning when it stands at its end), placed by the Movies preference
// "present_movie_proportions" above the display's controller bar.
// Escape, Command-W, Command-Q (which then quits) or Option-space (FULL_SCREEN__Handle_Key) or
// closing the window ends it. While one is shown,
// g_FULL_SCREEN__MOVIES_ON is 1 and no second one starts. When one ends, a window takes the keys
// and, 10 ms later, spreadsheets and movie organisers come back below the toolbar and onto their
// best screens. Main thread only.
#pragma once

#include "movie/movie_display_state.h"
#include "platform/media/movie.h"
#include "platform/toolbox/windows/window.h"

// Set by the remote controls to end the presentation at its next null event; cleared when a
// presentation starts and when it ends.
extern SInt32 g_PALISADE__EXIT_FULL_SCREEN;

// The presentation behind FULL_SCREEN__Present_Movie (movie/movie_display_state.h); null, with
// nothing changed, while a presentation runs and for a movie without a duration.
WindowRef presentMovieFullScreen(QTMovie* qtMovie, Movie movie, SInt32 option);
// Places the movie of a full-screen movie display window by the Movies preference
// "present_movie_proportions", centred in the window above its controller bar; *rect (when given)
// receives the movie's rectangle in the window (top-left origin). Nothing for a missing window or
// movie, or for another kind of window (a diagnostic line). 0.
SInt32 FULL_SCREEN__Position_Movie_in_centre_of_Window_using_Movie_Presentation_Options(WindowRef window, Movie movie,
                                                                                        Rect* rect);
// Control-I marks the front instance edit movie's start, Control-O its end, with Shift extending
// them (the mark commands): true when the key was one of them.
bool KQFullScreenProcessCustomEditInstanceEvents(UInt16 keyCode, UInt32 modifiers);
// Pairs the sound tracks of the two movies by index: each pair whose destination track lasts and
// whose source track has a duration takes the source's enabled state and volume. Nothing without
// both movies.
void KQMovieCopyAudioMutingSettings(QTMovie* source, QTMovie* destination);
// When both movies last equally long (in seconds) and their active segments differ, the
// destination's becomes the source's.
void KQFullScreenSetSameActiveMovieSegments(QTMovie* source, QTMovie* destination);
// Moves every window that was open when the presentation began, and still is, back to where it
// stood then (floating line windows excepted), and forgets the places. 0.
SInt32 Restore_All_window_positions();
// What follows the end of a presentation: the windows go back to their places.
void KQFullScreenMovieFinished();
// When no window is key, the front visible window that is not floating takes the keys.
void KQSetAKeyWindowIfRequired();
// Every spreadsheet and movie organiser window moves below the toolbar and onto its best screen.
void KQCheckAllSreadSheetsAndMOsAreBelowMenuBarAndOnBestScreen40917();
// Escape (without Control), Command-W, Command-Q or space with Option in a full-screen
// presentation window ends it, Command-Q then quits: true when the key was taken. Modifiers are the
// event's carbon modifiers.
bool FULL_SCREEN__Handle_Key(WindowRef window, UInt16 keyCode, UInt32 modifiers = 0);
