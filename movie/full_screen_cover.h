// The black cover of a full-screen presentation: black over the whole presentation window at
// first, fading to show the movie. Main thread.
#pragma once

class NSWindow;

// Puts the cover over the window's content; every 0.01 s its opacity drops by 0.15 (0.85, 0.70,
// 0.55, 0.40, 0.25) and once it is 0.3 or below the cover goes. It takes no clicks.
void KQFadeInFullScreenPresentation(NSWindow* window);
