// The mouse cursor of the application: hidden and shown again in nested pairs (each hide needs its
// own unhide). Without an application nothing happens. Main thread only.
#pragma once

class NSCursor {
public:
    static void hide();
    // Undoes one hide; nothing when the cursor is not hidden.
    static void unhide();
};
