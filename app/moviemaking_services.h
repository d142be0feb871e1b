#pragma once

// Fills MovieMakingServices (moviemaking/services.h) from the timeline documents' database export,
// the object wrappers' exports for the online service and the captures.
void registerMovieMakingServices();
