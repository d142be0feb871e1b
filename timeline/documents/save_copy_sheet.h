// The save-copy sheet: shown on a timeline that was made by copying a timeline inside a movie
// package when it is saved or closed. It says where the copy came from and offers to save it
// inside that package under a name of the user's choice ("Save in package"), to save it elsewhere
// ("Save As..."), to discard it or to cancel. While it is open a quit does not continue: it sees
// quitting off and the save cancelled until Save As or Discard puts the flags back as they were.
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/types.h"

class Time_Line__;

class saveTimelineCopyWindowController : public NSWindowController {
public:
    NSWindow* nsWindow = nullptr;
    NSTextField* savePathTextField = nullptr;   // the name for saving in the package
    NSTextField* messageTextField = nullptr;
    NSWindow* timelineWindow = nullptr;         // not owned
    UInt8 done_So_Quit = 0;                     // the application's flags when the sheet opened
    SInt32 cancel_Button_clicked = 0;
    SInt32 closeTimeline = 0;                   // Discard closes the timeline window

    // Opens the sheet on the window (null: the front timeline window). 1 when it opened; 0 when
    // there is no timeline window, or its timeline lacks the source timeline's or the package's
    // name (the save then counts as cancelled).
    static SInt32 Create_saveTimelineCopyWindowController_close(NSWindow* window, SInt32 close);

    // The sheet open on a timeline window, or null.
    static saveTimelineCopyWindowController* of(NSWindow* timelineWindow);

    saveTimelineCopyWindowController();
    ~saveTimelineCopyWindowController() override;
    void loadWindow() override;
    NSWindow* get_window() const { return nsWindow; }
    void setup(SInt32 close) { closeTimeline = close; }
    void setTimelineWindow(NSWindow* window) { timelineWindow = window; }

    // Stores both application flags, then sets quitting off and the save cancelled.
    void remember_quit_state();
    void restore_quit_state();
    void set_message();
    // The name field takes the timeline window's title; the sheet is titled "Save...".
    void set_Title();
    // The timeline's file name becomes the window's title.
    void set_file_reference_HFSUni_to_Window_title_name();
    void end_sheet();
    // Ends the sheet and releases the controller.
    void finishUp();

    void buttonSaveInPackage(NSObject* sender);
    void buttonSaveAs(NSObject* sender);
    void buttonActionDiscard(NSObject* sender);
    void buttonSaveCancel(NSObject* sender);

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

private:
    Time_Line__* timeline() const;
};

// When the timeline of the window (a source movie window stands for its timeline's) was made by
// copying, opens the save-copy sheet and returns its result; 0 for any other timeline, for which
// the caller goes on with its ordinary save or close. A sheet already open on the window is brought
// to the front instead (1).
SInt32 KQHandleCreatedByCopyingTimelineSave(NSWindow* window, SInt32 close);
