// The general preferences dialog: a floating dialog (window type 4, variation 11) for ten values
// of the preference store: auto save, window grouping, auto play, auto load, equalising captured
// tracks, full-screen fields, the duration of text movies, the most instance movies, and the group
// and everyone access permissions. One dialog at most. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/types.h"
#include "ui/dialogs/floating_dialog.h"

// Opens the dialog with its controls set from the store, or brings the open one to the front. 0.
SInt32 DoMenu_Preferences_v2();
SInt32 DoMenu_Preferences();

class Floating_Dialog_Class_PREFERENCES_v2 : public Floating_Dialog_Class,
                                             public NSWindowController,
                                             public NSWindowDelegate {
public:
    // The open dialog, or null.
    static Floating_Dialog_Class_PREFERENCES_v2* open();

    Floating_Dialog_Class_PREFERENCES_v2();

    NSButton* auto_save_checkbox = nullptr;
    NSButton* group_windows_checkbox = nullptr;
    NSButton* auto_play_checkbox = nullptr;
    NSButton* auto_load_checkbox = nullptr;
    NSButton* equalise_checkbox = nullptr;
    NSButton* single_field_radio = nullptr;
    NSButton* both_fields_radio = nullptr;
    NSTextField* duration_field = nullptr;
    NSTextField* maximum_field = nullptr;
    NSButton* group_read_radio = nullptr;
    NSButton* group_read_write_radio = nullptr;
    NSButton* everyone_read_radio = nullptr;
    NSButton* everyone_read_write_radio = nullptr;
    NSButton* recommended_button = nullptr;
    NSButton* cancel_button = nullptr;
    NSButton* save_button = nullptr;

    void loadWindow() override;
    void windowWillClose(NSWindow* window) override;
    // "save:", "cancel:", "recommended:"; the check boxes and radio pairs keep their own state.
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    void Set_Control_values_to_PREFERENCE_Variables();
    // Writes every control into the store (the two numbers limited to their ranges) and closes.
    void Set_PREFERENCE_Variables_to_Control_values();
    // Writes the recommended values into the store and shows them; the dialog stays open.
    void Set_PREFERENCE_Variables_to_RECOMMENDED_SETTINGS();
};
