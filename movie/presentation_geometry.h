// Where a presented movie goes: the rectangle of each presentation option (the Movies preference
// "present_movie_proportions"), and the small rectangle helpers that scale a movie box. Rectangles
// are integer, top-left origin, y growing downwards.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"

constexpr SInt32 MOVIE_PRESENTATION_PROPORTION_option____MOVIE_PROPORTIONS = 1;
constexpr SInt32 MOVIE_PRESENTATION_PROPORTION_option____FULL_SCREEN = 2;
constexpr SInt32 MOVIE_PRESENTATION_PROPORTION_option____NATURAL_SIZE = 3;
constexpr SInt32 MOVIE_PRESENTATION_PROPORTION_option____4_x_3__SIZE = 4;
constexpr SInt32 MOVIE_PRESENTATION_PROPORTION_option____16_x_9__SIZE = 5;
constexpr SInt32 MOVIE_PRESENTATION_PROPORTION_option____16_x_9__SIZE__clip_vertical = 6;

// The presentation rectangle for the option on a screen; `rect` comes in as the movie's natural
// bounds and goes out as the result. Unknown options keep the natural bounds. Returns 0.
SInt32 Get_Movie_Presentation_Dimensions(Rect screen, double movieRatio, Rect& rect, SInt32 option);
// The option's rectangle for a movie of the given natural bounds, centred within the port.
Rect Presentation_Rect_within(const Rect& port, const Rect& naturalBounds, SInt32 option);
// The rectangle of the preference's option for the movie's natural bounds, centred within the
// port; `rect` is left alone without a movie or when the movie shows no picture. Returns 0.
SInt32 FULL_SCREEN__Get_Presentation_Rect_using_Movie_Presentation_Options__1012(const Rect& port, Movie movie,
                                                                                 Rect& rect);

// Width and height scaled by the factor (truncated); the top-left corner stays.
Rect& Stretch_Rect(Rect& rect, double factor);
// The largest factor at which the inner rectangle fits the outer one.
void Get_Full_Stretch_Factor(const Rect& outer, const Rect& inner, double& factor);
