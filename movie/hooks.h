#pragma once

// Sets the ui hooks that the movie windows implement.
void registerMovieHooks();
