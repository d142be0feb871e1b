#pragma once

// Fills MovieWindowServices (moviewindow/services.h) from the timeline windows and documents and
// the document router.
void registerMovieWindowServices();
