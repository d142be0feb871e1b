// The developer check of frame pictures ("Test GetMoviePict_"): the front movie's frame at its
// current time kept whole, as its lower field and as its upper field, then as the movie draws it,
// side by side 3 points apart on a plain window over the main screen, the last captioned with the
// seconds it took. A click closes the window. Nothing without a front movie.
#pragma once

class NSWindow;

// The window shown (closed and released by a click), or null without a front movie.
NSWindow* Test_GetMoviePict_();
