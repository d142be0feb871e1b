// Static text movies of an organiser: an empty text movie ("TL static TEXT " and the first free
// number) beside a source movie gets, for each row, the cascade of the row's stills with its name,
// then one frame per clip with its labels, all drawn from that source, and opens in a movie window.
// Main thread only.
#pragma once

#include "platform/cf/types.h"

class Movie_Organiser_Class__;

// One row, beside the movie most of the row's clips use (else the movie the row's clips came
// with). 0 with the movie shown; -1 with "Could not find the movie of this row." when neither a
// clip's movie nor the row's exists, or when the text movie cannot be made or opened. Cancelling
// the progress window ends the frames early; the movie made so far is shown.
SInt32 MOVIE_ORGANISER__Make_Static_Text_Movie_of_Row(Movie_Organiser_Class__& organiser, SInt32 row);
// Every row of clips, in order, beside the movie most clips of the organiser use. The same
// answers; "Could not find the movie of any clip." when no clip's movie exists.
SInt32 MOVIE_ORGANISER__Make_Static_Text_Movie_of_All_Rows(Movie_Organiser_Class__& organiser);
