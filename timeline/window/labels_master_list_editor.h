// The labels master list of a timeline as text: the timeline's menu list (the labels its instance
// menu offers, one per line) in an editable text window (base type 15, full type 18) under a
// 40-pixel ribbon with a sort button, an undo button and "Labels master list for: <timeline>".
// The text comes from the timeline as the window opens and goes back as it closes (and before a
// sort); a timeline has at most one such window, and closing the timeline window closes it. The
// window owns its object: closing the window deletes it.
//
// The timeline side works on the editor's text and selection in whole lines, counted from 1.
// Main thread only.
#pragma once

#include "core/undo_record.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/text_window_base.h"

class Time_Line__;

// The undo kind of a sort of the labels master list.
inline constexpr SInt32 kUndoLabelsMasterList = 15;

class Edit_Instance_Labels_List_for_TIMELINE : public BASE_TEXT_Class {
public:
    enum : SInt32 { kSortButton = 1, kUndoButton = 2 };

    // A hidden window at the global rectangle, linked to the timeline's window and showing its list.
    // Check window() for null: nothing is made without a timeline window.
    Edit_Instance_Labels_List_for_TIMELINE(Time_Line__& timeline, const Rect& bounds);
    ~Edit_Instance_Labels_List_for_TIMELINE() override;
    Edit_Instance_Labels_List_for_TIMELINE(const Edit_Instance_Labels_List_for_TIMELINE&) = delete;
    Edit_Instance_Labels_List_for_TIMELINE& operator=(const Edit_Instance_Labels_List_for_TIMELINE&) = delete;

    // The window object of a labels master list editor; null for any other window.
    static Edit_Instance_Labels_List_for_TIMELINE* of(WindowRef window);

    WindowRef c_linked_TIMELINE_Window = nullptr;
    // Set when the user changed the text since it was last taken from or given to the timeline.
    bool c_modified = false;

    // Replaces the text by the timeline's list: 0, or 1 with "A Timeline window is required for this
    // operation." when the timeline is gone.
    SInt32 Copy_Labels_Master_Menu_List_from_TIMELINE_to_Menu_List_Editor();
    // Button 1 sorts the selected lines (the text first goes to the timeline; without a selection
    // "Please select some text to sort."); button 2 undoes the last sort. Others do nothing.
    void Handle_Click_In_Ribbon(SInt32 button);
    // "Labels master list for: " and the timeline window's title; empty once the timeline is gone.
    CFStringRef ribbonTitle() const;

    void windowWillClose(NSWindow* window) override;

protected:
    // The linked timeline is marked changed and its labels master list undo prepared.
    void Will_Change_Text_From_Clipboard() override;

private:
    Time_Line__* timeline() const;
    void unlink();

    UInt64 c_closing_observer = 0;
};

// Opens the editor of the front timeline window, or brings its open one forward: 0; 1 with "A
// Timeline window is required for this operation." without a timeline window; nothing (0) while a
// capture records. Legacy code windows go into edit mode first.
SInt32 Create_new_Menu_List_TEXT_Class_Window_for_TIMELINE();

// The timeline's side. Each does nothing (answering as said) while the timeline has no editor.
// The editor's text goes into the timeline's menu list when the user changed it. 0; -1 without an
// editor.
SInt32 Copy_Text_From_Menu_List_Editing_Window_To_STORAGE_string_for_popup_menu(Time_Line__& timeline);
// Takes the list and the editor's selection for the undo of a sort (undo kind 15, the timeline window).
SInt32 Prepare_Undo_for_Edit_Labels_master_list(Time_Line__& timeline);
// Puts back the list and the selection taken for undo and marks the editor changed. 0.
SInt32 Undo_Edit_Labels_master_list__IS_THIS_USED_2011_08_29(Time_Line__& timeline);
// The first and last lines the editor's selection touches; both 0 without a selection.
void Get_Start_and_End_Selection_rows_in_Edit_Labels_master_list(Time_Line__& timeline, SInt32& first, SInt32& last);
// The number of lines of the timeline's list.
SInt32 Get_The_Total_Number_of_CR_separated_words_in_Edit_Labels_Master_List(const Time_Line__& timeline);
// Selects whole lines first to last (with the last line's end), the lines kept within the text: 0;
// -1 without an editor, for an empty text or first above last.
SInt32 Set_Edit_Labels_master_list_SELECTION_to_start_and_end_rows(Time_Line__& timeline, SInt32 first, SInt32 last);
// Sorts lines first to last of the list, ignoring case and diacritics (equal lines keep their
// order; 0 or less means the first or the last line), refreshes the editor and marks the timeline
// changed. 0.
SInt32 Sort_Timeline_Edit_Labels_Master_List_Alphabetically(Time_Line__& timeline, SInt32 first, SInt32 last);
// The editor shows the timeline's list again. 0; -1 without an editor.
SInt32 Update_Menu_list_handle_for_TextEdit_window_and_Invalidate(Time_Line__& timeline);

// Registers the editor windows' own undo (Edit > Undo while one is key). Once, at start-up.
void registerLabelsMasterListEditor();
// The undo of kind 15: the timeline's labels list as it was.
Undo_Kinds labelsMasterListUndoKinds();
