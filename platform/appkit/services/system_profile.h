// The platform release this layer stands for, kept in one place for every version test of the
// program: system 10.13.6, the movie toolbox 7.7.9, and the interface kit of that system.
// Version numbers are major x 10,000 + minor x 100 + update.
#pragma once

namespace platform::profile {

inline constexpr long kSystemVersion = 101306;
inline constexpr long kMovieToolboxVersion = 70709;

}  // namespace platform::profile

// The interface kit's release number, as the platform's start-up checks compare it.
inline constexpr double NSAppKitVersionNumber = 1561.0;
