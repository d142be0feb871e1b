// How floating windows and controls fade, in seconds: the mouse's rest before they fade out, the
// fade in and the fade out. Shared by the movie player's floating controls and the drawing tool
// palette.
#pragma once

inline constexpr double ZBMovieViewFloatingControlsAutoHideTimerInterval = 1.5;
inline constexpr double ZBFloatingControlViewLightUpDuration = 0.1;
inline constexpr double ZBFloatingControlViewFadeDownDuration = 0.5;
