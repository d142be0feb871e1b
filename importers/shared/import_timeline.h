// The new timeline window that a file or pasteboard import fills: made hidden, filled through the
// timeline model, then tidied, fitted and shown, or thrown away when the import fails. The window
// is held by identity (its reference, checked against the window registry on every call), never by
// its place in the window list. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/window_ref.h"

class Time_Line__;

class ImportTimeline {
public:
    // A new, empty, hidden timeline window; null when none can be made.
    static ImportTimeline* make();
    ImportTimeline(const ImportTimeline&) = delete;
    ImportTimeline& operator=(const ImportTimeline&) = delete;
    // Releasing the object leaves the window as it is (open after a successful import).
    ~ImportTimeline() = default;

    // The model while its window lives, else null.
    Time_Line__* timeline() const;
    WindowRef window() const { return window_; }

    // The number (from 1) of the first row of that name, appended when there is none and create
    // is set; 0 when there is none or the window is gone.
    SInt32 rowNamed(CFStringRef name, bool create);
    // Adds an instance to the row plainly (undoable, not limited to the movie, no room made): its
    // number, or 0 when the model refused it.
    SInt32 addInstance(SInt32 row, double start, double end);
    // Adds an instance to the row from coding's road: room is made among the row's instances. Its
    // number, or 0.
    SInt32 addInstanceMakingRoom(SInt32 row, double start, double end);
    // Adds the label of that name and group (none when null), as the label values carry them: its
    // number, or 0.
    SInt32 addLabel(SInt32 row, SInt32 instance, CFStringRef name, CFStringRef group);

    // Components from 0 to 1.
    void setRowColour(SInt32 row, double red, double green, double blue);
    // Moves row from to position to (both from 1), the rows between shifting by one.
    void moveRow(SInt32 from, SInt32 to);
    SInt32 rowCount() const;
    // The instances of every row; 0 once the window is gone.
    long instanceCount() const;

    void setTitle(CFStringRef title);
    // Sits the window on the bottom edge of the main screen's visible area, across its width, 23
    // points high per row plus 160, and no higher than the visible area less 90 points.
    void fitToScreen();
    // Makes the window visible and brings it to the front.
    void show();
    // Closes the window without a save question.
    void destroy();

private:
    explicit ImportTimeline(WindowRef window) : window_(window) {}
    WindowRef window_;
};

// The number (from 1) of the first row of the timeline with that name, appended when there is
// none; 0 when none could be added.
SInt32 rowNamedOrAdded(Time_Line__& timeline, CFStringRef name);

