// The timeline settings sheet: the movie-making settings of one timeline (the order in which the
// instances of several rows go into a made movie; overlay text, appended slow motion, static text
// and instance notes; the number of instance-note lines), edited control by control with no cancel.
// The settings are the timeline's own and are saved with it; the number of lines is a user default
// shared by every timeline.
//
// To show it for a timeline window: make one, set c_timeline_ns_Window_copy, set_up_sheet_values,
// translate its window, begin it as a sheet of the timeline window and raise the sheet to the
// floating level (Open_on_Window does all of this). OK ends the sheet and releases the object.
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/types.h"

class Time_Line__;

class Timeline__Settings__ : public NSWindowController, public NSWindowDelegate {
public:
    // No timeline window; the sheet's window and controls are made (c_settings_nsWindow_nib is
    // null when they could not be).
    Timeline__Settings__();
    ~Timeline__Settings__() override;

    NSWindow* c_settings_nsWindow_nib = nullptr;
    NSWindow* c_timeline_ns_Window_copy = nullptr;   // not owned
    NSButton* c_button_outlet_OVERLAY_TEXT = nullptr;
    NSButton* c_button_outlet_APPEND_SLOW = nullptr;
    NSButton* c_button_outlet_STATIC_TEXT = nullptr;   // always hidden
    NSButton* c_button_outlet_INSTANCE_NOTES = nullptr;
    NSPopUpButton* c_popup_button_outlet_instance_NOTES_LINES = nullptr;
    NSTextField* c_button_outlet_NOTES_LINES_TITLE = nullptr;
    NSButton* c_button_outlet_MERGE_ROWS = nullptr;
    NSButton* c_button_outlet_SEQUENTIAL_ROWS = nullptr;
    NSButton* c_button_outlet_SELECTION_ORDER = nullptr;

    // Makes, fills and shows the sheet on a timeline window; null when the sheet cannot be made.
    static Timeline__Settings__* Open_on_Window(NSWindow* timelineWindow);

    void loadWindow() override;
    void awakeFromNib();

    // Fills the controls from the timeline and fades its play-head line; "Not a timeline!" for a
    // window that is no timeline window.
    void set_up_sheet_values();
    // Items "0" to "20"; the item at (number of lines - 1), the number taken within 1 to 21.
    void set_up_lines_popup_menu();
    void set_Merge_Sequential_or_Selection_order_button_states();

    void button_action_MERGE_ROWS(NSObject* sender);
    void button_action_SEQUENTIAL_ROWS(NSObject* sender);
    void button_action_SELECTION_ORDER(NSObject* sender);
    void button_action_OVERLAY_TEXT(NSObject* sender);
    void button_action_APPEND_SLOW(NSObject* sender);
    void button_action_STATIC_TEXT(NSObject* sender);
    void button_action_INSTANCE_NOTES(NSObject* sender);
    void popup_button_action_instance_NOTES_LINES(NSObject* sender);
    // Ends the sheet, restores the play-head line and releases the object.
    void button_OK(NSObject* sender);

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

private:
    // The timeline of c_timeline_ns_Window_copy when it is a timeline window, else null.
    Time_Line__* timeline() const;
    void setMovieOrder(SInt32 order);
    void fadePlayHeadLine(CGFloat alpha);
};
