// The start window: it greets the analyst when no document window is open, opening by itself
// after start-up and on the first click or key while it is allowed to ("KQIntroWindowShowsAutomatically",
// absent meaning yes and then written yes). Only one exists at a time. Main thread only.
#pragma once

class NSWindow;

class KQIntroWindow {
public:
    // Opens the start window by itself when allowed and none is open.
    static void showAutomaticallyIfNecessary();
    // Opens it (fromMenu: an explicit request).
    static void show_intro_window(bool fromMenu);
    // Whether it may open by itself; the user default is not written.
    static void setShowsAutomatically(bool shows);
    // The open start window, or null.
    static NSWindow* window();
};
