// The overlay text of movie display windows: the chapter under the play-head of a movie made from
// instances drawn by the movie view over its picture, as blocks of row name, labels and notes,
// redrawn when the chapter changes. Driven by the movies' idle timer; main thread.
#pragma once

#include "platform/cf/types.h"

class Movie_Display_Class__;

// Reads the overlay track into the display once (overlay_Draw_State 1, or -1 without one). 0.
SInt32 OVERLAY_TEXT_and_DRAWING__Draw_on_Movie__INITIALISE_if_necessary_701(Movie_Display_Class__& display);
// Draws the chapter's text over the display's movie; nothing while the display's overlay drawing
// is suspended or switched off, for a chapter outside the overlay, or from within itself. 0.
SInt32 OVERLAY_TEXT__Draw_TEXT_Item_on_Movie(Movie_Display_Class__& display, long chapter);
// The next pass of the display (or of every movie display window) redraws its chapter.
void OVERLAY_TEXT__Clear_all_checks_so_overlay_will_redraw(Movie_Display_Class__& display);
void OVERLAY_TEXT__Clear_all_checks_so_overlay_will_redraw();
// The overlay text pass: reads the overlay once, then draws the chapter at the movie's time when it
// differs from the one shown. 0.
SInt32 OVERLAY_TEXT__Draw_on_Movie(Movie_Display_Class__& display);
// The pass of every movie display window with a movie, unless g_OVERLAY_TEXT_block_access. 0.
SInt32 OVERLAY_TEXT__Draw_on_ALL_Movies();
// Movie display views draw the chapter shown over their picture.
void registerOverlayText();
