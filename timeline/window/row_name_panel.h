// The row name and colour panel: a small floating panel (window type 169) beside a row's name that
// renames the row live as the user types, recolours it when a colour is picked, and moves to the
// next row on Return (the previous one with Shift). At most one panel exists; opening another
// closes it. Its source is a timeline window (type 6) or a movie organiser (type 112); it does not
// own that window and does nothing once the window is gone. Loading a timeline row remembers the
// row for undo, so the edits made in the panel undo as one step. Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "ui/controls/colour_picker.h"

class NSPanel__Edit_Row_Name_Y;

// The name field: every keystroke renames the row.
class NSTextField_Edit_Row_Name_Y : public NSTextField {
public:
    using NSTextField::NSTextField;

    NSPanel__Edit_Row_Name_Y* cl_edit_row_name_controller = nullptr;   // not owned

    void textDidChange() override;
    // Escape closes the panel.
    bool textView_doCommandBySelector(CFStringRef selector) override;
};

class NSPanel__Edit_Row_Name_Y : public NSWindowController, public NSWindowDelegate, public NSKeyValueCoding {
public:
    // No source window, row 0, no colour; loads the panel.
    NSPanel__Edit_Row_Name_Y();

    NSWindow* nsWindow_nib = nullptr;
    NSTextField_Edit_Row_Name_Y* nstextField_input = nullptr;
    NSTextField* nstextField_display_instance_and_labels_count = nullptr;
    ColourPicker_XB* colour_picker_XB = nullptr;   // its value is bound to picker_NSColor
    UInt8 is_awake = 0;
    WindowRef c_linked_Wptr___ = nullptr;
    NSWindow* c_linked_nsWind___ = nullptr;
    SInt32 c_linked_row = 0;

    // The colour shown in the well (a copy; null when none). Setting it recolours the linked row.
    NSColor* picker_NSColor() const { return picker_NSColor_.get(); }
    void setPicker_NSColor(NSColor* color);

    void loadWindow() override;
    void awakeFromNib();
    bool windowShouldClose(NSWindow*) override { return true; }
    void windowWillClose(NSWindow* window) override;

    // Loads the linked row's name, colour and counts into the panel: -1 when the source window is
    // gone, else 0.
    SInt32 insert_row_name_and_set_colour();
    // Renames the linked row from the name field.
    void Update_source_text();
    // "instances: n      labels: m" for the linked row, a new string; null when the source
    // window is gone or no row is linked.
    CFStringRef nsString_of_instances_and_labels() const;
    // Scrolls the row into view and puts the panel's top left beside its name.
    void position_edit_window_near_row();
    // Selects the linked row alone (in a timeline, with all its instances) and redraws.
    void redraw_selected_row_in_source_Window();
    // Return in the name field: the next row (Shift: the previous one), kept within the rows.
    void text_Field_nib(NSObject* sender);

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    const NSKeyValueKeys& keyValueKeys() const override;

private:
    // The source window's type when it is still open (6 or 112 as registered), else 0.
    SInt32 linkedWindowType() const;

    CFRef<NSColor*> picker_NSColor_;
};

// Opens the panel for a row of the window (the Cocoa window is found from the reference when
// null): 0, or -1 when the panel cannot be made.
SInt32 Floating_Dialog__Create_Window_to_Edit_Row__v2_1011(NSWindow* window, WindowRef windowRef, SInt32 row);
// The open panel's controller, or null.
NSPanel__Edit_Row_Name_Y* Edit_Row_Name_Panel_Open();
// Gives the colour to the row and to every selected row of the window's timeline, redraws them and
// marks the timeline changed.
void KQSetAllSelectedTimelineRowsToColor(NSWindow* window, NSColor* color, SInt32 row);
// Selects the row of a timeline window alone, with all its visible instances, and redraws; other
// windows are left alone.
void KQSelectRow(NSWindow* window, SInt32 row);
// Opens the panel for a row of the front timeline window; nothing without one.
void Do_Change_Category_Name_Dialog_TimeLine(SInt32 row);
// Moves an open panel to a row of a window (selecting the row): 0 when no panel is open (a click
// on a row does not open one), else what opening answered.
SInt32 Floating_Dialog_Class___Edit_Row_Name__Switch_Contents_to_new_linked_Window_and_ROW(NSWindow* window,
                                                                                        WindowRef windowRef, SInt32 row);
