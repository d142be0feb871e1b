// The Cocoa progress window of long operations (flattening a movie, combining timelines,
// exporting): a bar, a message line and a Cancel button whose click is remembered for the
// operation to poll. The window appears only once the operation has run for a second. Main thread
// only.
#pragma once

#include "ui/dialogs/progress_window_controller.h"

// The window's controller: the progress window's layout under the name "progress_window_YL"; a
// click on Cancel sets progress_cancelled. The window stays with its owner when it closes.
class Controller__NS_Progress_Window__ : public ProgressWindowController_XB {
public:
    CFStringRef windowNibName() const override { return CFSTR("progress_window_YL"); }
    bool releasesSelfWhenWindowCloses() const override { return false; }
    // Answers "cancel:" and "action_Cancel_button:" by setting progress_cancelled.
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void action_Cancel_button(NSObject* sender);
    bool has_cancel_button_been_clicked() const { return progress_cancelled != 0; }

    SInt32 progress_cancelled = 0;
};

class NS_Progress_Window__ {
public:
    // Loads the window at opacity 0 with the bar at 0, orders it in as key window and out again,
    // and makes it opaque a second later when it still exists.
    NS_Progress_Window__();
    // Closes the window and releases the controller.
    ~NS_Progress_Window__();
    NS_Progress_Window__(const NS_Progress_Window__&) = delete;
    NS_Progress_Window__& operator=(const NS_Progress_Window__&) = delete;

    void Set_Progress_Indicator_value(double value);
    Controller__NS_Progress_Window__* controller() const { return controller_; }
    // Null when the window could not be made.
    NSWindow* window() const;

private:
    Controller__NS_Progress_Window__* controller_ = nullptr;
};
