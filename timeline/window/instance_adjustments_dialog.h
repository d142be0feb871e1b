// The instance adjustments dialog (Edit > "Instance adjustments..."): a floating dialog (window
// type 4, variation 14) that moves the starts, the ends, or both, of the selected instances of the
// front timeline by seconds, and nudges them whole; instances that come to overlap are merged or
// separated as chosen. One dialog at most; it stays open until closed. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/types.h"
#include "ui/dialogs/floating_dialog.h"

// The values last used, kept by the standard preferences file (the merge choice for the session).
// Sign menu items: 1 add, 2 subtract.
extern double g_PREFERENCE_Adjust_Instances__MARK_IN_secs;
extern double g_PREFERENCE_Adjust_Instances__MARK_OUT_secs;
extern double g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_secs;
extern SInt32 g_PREFERENCE_Adjust_Instances__MARK_IN_menu_Item;
extern SInt32 g_PREFERENCE_Adjust_Instances__MARK_OUT_menu_Item;
extern SInt32 g_PREFERENCE_Adjust_Instances__MARK_IN_checkbox;
extern SInt32 g_PREFERENCE_Adjust_Instances__MARK_OUT_checkbox;
extern SInt32 g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_checkbox;
extern UInt8 gPreferenceAdjustInstancesMergeOverlappingInstances;

// Opens the dialog, or brings the open one to the front. 0.
SInt32 Create_Instance_adjustments_Dialog();

class Floating_Dialog_INSTANCE_ADJUSTMENTS__ : public Floating_Dialog_Class,
                                               public NSWindowController,
                                               public NSWindowDelegate {
public:
    // The open dialog, or null.
    static Floating_Dialog_INSTANCE_ADJUSTMENTS__* open();

    Floating_Dialog_INSTANCE_ADJUSTMENTS__();

    NSButton* adjust_button = nullptr;
    NSButton* close_button = nullptr;
    NSButton* start_checkbox = nullptr;
    NSButton* end_checkbox = nullptr;
    NSButton* nudge_checkbox = nullptr;
    NSButton* merge_checkbox = nullptr;
    NSTextField* start_field = nullptr;
    NSTextField* end_field = nullptr;
    NSTextField* nudge_field = nullptr;
    NSPopUpButton* start_sign_menu = nullptr;   // "add", "subtract"
    NSPopUpButton* end_sign_menu = nullptr;

    void loadWindow() override;
    void windowWillClose(NSWindow* window) override;
    // "adjust:", "close:" and "checkChanged:" from the check boxes.
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // The start, end and nudge controls are active only while their check boxes are on, Adjust
    // while any of the three is.
    void Activate_Deactivate_Controls_for_Context();
    // Reads the changes (remembering the seconds read), adjusts the selected instances of the
    // front timeline as one undo step and remembers the choices; a message without a timeline
    // window or without a selected instance.
    void Handle_button_click__ADJUST();
};
