// The cell script editor: one shared floating window that edits the script and the script title of
// one spreadsheet cell. The script is checked when typing pauses and every change goes straight
// into the cell, whose sheet then asks to be saved; its Execute button runs all scripts. A shown
// editor that would cover its cell moves beside it, so that the cell's result stays in sight.
// Main thread only.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class NSButton;
class NSTextField;
class NSTextView;
class NSTextView_script_WX;
class NSView;
class NSWindow;
class SPREADSHEET_CELL_class__;
class script_data_cell_WX;

class script_editor_WX {
public:
    // The one editor, made on first use; its window is made when first shown.
    static script_editor_WX& sharedManager();

    // Points the editor at the cell (which gets a script record when it has none).
    void update_to_CELL(SPREADSHEET_CELL_class__& cell, SInt32 column, SInt32 row, WindowRef spreadsheet);
    // Points the editor at the cell of the sheet; false (logged) for a row or column below 1 or no
    // window, false when the sheet or cell is missing.
    bool set_to_cell_with_column_row_spreadsheet_wPtr(SInt32 column, SInt32 row, WindowRef spreadsheet);
    // Detaches the editor from its record; the script text stops being editable.
    void scriptNotValid();
    // The record being edited, or null.
    script_data_cell_WX* script_data() const { return script_data_.get(); }

    // Shows the window in front, made when missing or closed by the user.
    void showWindow();
    NSWindow* window() const { return window_; }
    // The Execute button, or null before the window is made.
    NSButton* executeButton() const { return execute_button_; }
    // The row of the title's label and field, or null before the window is made.
    const NSView* titleView() const;
    // The script's text view, or null before the window is made.
    NSTextView_script_WX* scriptView() const { return script_view_; }

    // Told what the analyst typed into the script or the title.
    void scriptTextChanged(CFStringRef text);
    void titleChanged(CFStringRef title);

private:
    script_editor_WX() = default;
    void prv_makeWindow();
    void prv_showRecord();
    void prv_showErrors();
    // The cell that owns the record being edited, and its sheet and place; null when either is gone.
    SPREADSHEET_CELL_class__* prv_cell(class SPREAD_SHEET_class__** sheet, SInt32* column = nullptr,
                                       SInt32* row = nullptr) const;
    // Moves the shown window beside the cell when it covers the cell.
    void prv_keepBesideCell();

    CFRef<script_data_cell_WX*> script_data_;
    NSWindow* window_ = nullptr;   // retained
    NSTextField* title_field_ = nullptr;
    class ExpandWidthAndPlaceSubviewContinuous_WX* title_view_ = nullptr;
    NSTextView_script_WX* script_view_ = nullptr;
    NSTextField* error_field_ = nullptr;
    NSButton* execute_button_ = nullptr;
};

// Points the shared editor at the cell; 1, or 0 with nothing done for a column below 1.
SInt32 EDIT_SCRIPT___Switch_front_Edit_Script_Window_to(WindowRef spreadsheet, SInt32 column, SInt32 row);
// Detaches the shared editor when it edits the record of a cell being destroyed.
void EDIT_SCRIPT___Cell_Gone(const script_data_cell_WX* record);
