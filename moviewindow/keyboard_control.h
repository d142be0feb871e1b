// Keyboard movie control: whether a key is a movie key in the situation of the window it was
// addressed to, and carrying it out on the movie chosen for keyboard control. Keys are character
// codes: Home 1, End 4, Tab 9, Escape 27, left 28, right 29, up 30, down 31, space 32. The space
// bar plays and stops, up plays (a second press within 0.4 s restarts), down stops, left and right
// step for as long as they are held, Home and End go to the movie's ends. The key handler and the
// right-arrow loop refuse calls made while they run. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/events.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"


// 1 when the key controls the movie in the situation of the window (the window the key is
// addressed to), else 0.
SInt32 Is_CharKEY_for_MOVIE_CONTROL_in_this_window_situation(SInt8 key, WindowRef window);
// Carries out a movie key on the movie for keyboard control; 1 when the key was consumed. The key
// code and modifiers are not read. Tab (without Control) tabs a movie display window to its next
// marker, unless a timeline takes the Tab (movieWindowServices().tabTimeline).
SInt32 KEYDOWN__Handle_Movie_control_from_keyboard(SInt8 key, SInt16 keyCode, UInt32 modifiers);
// 1 when the movie was started, 0 when the press was ignored (a single press on a playing movie).
SInt32 ARROW_KEYS__Do_Up_Arrow_for_front_Movie();
// Stops every movie (the capture way while capturing). 0.
SInt32 ARROW_KEYS__Do_DOWN_Arrow_for_front_Movie();
// Step the front movie while the arrow is held: 0 when the key was released, 1 when the window
// went away (or, for the left arrow, another movie window came to the front).
SInt32 KQHandleLeftArrowKeyDownForMovieControlFromKeyBoard();
SInt32 KQHandleRightArrowKeyDownForMovieControlFromKeyBoard(UInt8 keepGoing);
// The pause between repeated steps by the modifier keys held now: none 0.1 s forwards and 0
// backwards; Command or Shift alone 0.04 s; Option or Control alone 0.02 s; two or more 0.
double Get_PAUSE_given_Keyboard_combination(SInt32 forward);
// 1 when the pending key event is a movie key (Home only without Control).
SInt32 MOVIE__has_movie_control_key_been_pressed(EventRef event);
// 1 when the key window takes typing: a code window whose first responder is a text view, the
// inspector or the live transcription window.
SInt32 KQBlockMovieKeyStrokeControl();
// A movie playing backwards turns forwards at the same speed; a negative preferred rate becomes
// positive.
void KQSetMoviePlayingDirectionToForwardIfNecessary(QTMovie* qtMovie, Movie movie);
// Moves the front movie window's movie (or the movie and window given) forwards (direction above
// 0) or backwards by seconds, or by a frame for 0, clamped to the movie. 0, or -1 when there is no
// movie.
SInt32 MOVIE__Move_Front_Movie_Foward_Backward(SInt32 direction, QTMovie* qtMovie, WindowRef window, double seconds);
// Redraws a movie display window's controller; other windows nothing.
void KQRedrawMovieControllerAndMovieTime(NSWindow* window);
