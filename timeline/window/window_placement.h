// Where a timeline window and its source movie window go when the program arranges them: the best
// ("zoomed") rectangle of each on its screen, both moved there, and the arrangement that puts the
// timeline below its movie with the movie scaled to fit half the screen. Rectangles are global,
// top-left based, y growing downwards; the screen of a window is its best screen's usable area
// (without menu bar and dock). Every arrangement takes the movie window out of the pair's window
// group, moves the windows and groups them again. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class Time_Line__;

inline constexpr SInt32 kZoomedTimelineWidth = 1600;

// The best rectangle of the timeline window (content). With a source movie window: below the movie
// window (22 pixels under its frame, the timeline's own menu bar and toolbar clear of it), as wide
// as the wider of the two, tall enough for 10 rows or the rows there are (at most the screen), its
// bottom at least 10 pixels above the screen's; with Control and Shift held (without Command,
// Option or the "8" key), or with c_place_beside_movie (without the "8" key), at the right of the
// movie instead (from the screen's left edge while an HD capture hides the movie). Without one the
// window keeps its top and bottom, held on the screen. fraction > 0 sets the width to that part of
// the screen's width; the width is then at least 1600 and at most the narrowest screen's width -
// 10. With c_place_at_screen_bottom the rectangle then moves down to the screen's usable bottom. 0.
SInt32 Get_Zoom_Rect_for_Time_Line_Window(const Time_Line__& timeline, Rect& r, double fraction);
// The best rectangle (content) of the source movie window: the top left of its screen, 2 pixels in
// and below the title bar; with c_place_at_screen_bottom moved down to the screen's usable bottom.
// 0 without a movie window, else 1.
SInt32 Get_Zoom_Rect_For_Attached_Movie_Window(const Time_Line__& timeline, Rect& r);
// Moves the rectangle down, keeping its height, so that its bottom is the usable bottom of the
// screen that holds most of it. 0; -1 (unchanged) when it lies on no screen.
SInt32 ZOOM__Move_Rect_to_the_BOTTOM_of_the_best_available_screen(Rect& r);
// Moves the source movie window to its best place (clear of the code buttons while a code window
// is shown); with c_place_beside_movie a movie wider than half its screen is first made one size
// step smaller.
void Zoom_Attached_Movie_Window(Time_Line__& timeline);
// Moves the movie window and the timeline window to their best places and groups them. 0.
SInt32 Zoom_Window_out(Time_Line__& timeline);
// While a code window is shown, the pair leaves its buttons uncovered: the movie window (movieToo)
// moves to the nearest place clear of them, then the timeline window (timelineToo), where it covers
// them or its movie window, to the nearest place clear of both. The arrangements above do so for
// the places they give; where no place is free, or no code window is shown, the windows stay.
void Place_Timeline_and_Movie_Clear_Of_Code_Buttons(Time_Line__& timeline, bool movieToo, bool timelineToo);
// The user's zoom of the timeline window (its zoom button): both windows to their best places, the
// rows scrolled to close a gap below the last one. The frame is not used. 0.
SInt32 Zoom_Window_NS(Time_Line__& timeline, NSRect frame);
// Zoom_Window_out, then the play-head line fitted to the new size. 0.
SInt32 Force_Zoom_TiLi_and_Attached_Movie_Window(Time_Line__& timeline);
// How many times a movie box of the height is doubled (positive) or halved (negative) to become the
// largest power-of-two scaling of it whose height is at most half; 0 for an empty box.
SInt32 Half_Screen_Movie_Scale_Steps(SInt32 height, SInt32 half);
// The movie scaled to fit half its screen's height, moved to its best place, the timeline below it
// at three quarters of the screen's width. 0; -1 without a timeline or source movie, or for an
// empty movie box.
SInt32 REPOSITION__Timeline_below_movie_and_RESCALE_Timeline_Source_movie_to_HALF_Size(WindowRef timelineWindow);

// One size step of the front source movie window's movie (1 doubles, -1 halves); its timeline
// window is separated from it, grouped with it again and redrawn. 0; -1 without a source movie
// window.
SInt32 Reduce_Increase_Front_source_Movie_Size(SInt32 step);
// Developer rows: turn the front timeline's c_place_beside_movie or c_place_at_screen_bottom over
// and arrange its windows again (Zoom_Window_out).
void DoMenu_Place_Timeline_beside_Movie();
void DoMenu_Place_Timeline_at_Screen_Bottom();
