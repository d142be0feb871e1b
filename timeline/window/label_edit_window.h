// The label edit window (window type 110): the labels of one timeline instance, one per row, with
// a ribbon of four buttons (add an untitled label, hide the selected labels, undo, sort) above an
// information strip. A click selects a row (Shift adds), a drag reorders, a double click renames
// (the edit label dialog), Backspace hides the selected labels. The window is linked to a
// timeline window, row and instance, or unlinked; every command but the undo needs a link. The
// front label edit window follows the selected instance. Several may be open (Option held at
// opening). The window owns its object: closing the window deletes it.
//
// Rows are counted by visible rank (from 1) among the instance's visible labels; the label
// operations (timeline/time_line.h) take absolute positions. Failures are results with a
// developer log line; nothing throws. Main thread only.
#pragma once

#include "core/index_list.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "core/window_object_type.h"

class Time_Line__;

class XLabels_Edit_List_DClass__ : public NSWindowDelegate {
public:
    // A new label edit window, hidden, with its content at the global rectangle, registered as
    // base type 102 and type 110; its ribbon buttons defined.
    explicit XLabels_Edit_List_DClass__(const Rect& bounds);
    ~XLabels_Edit_List_DClass__() override;
    XLabels_Edit_List_DClass__(const XLabels_Edit_List_DClass__&) = delete;
    XLabels_Edit_List_DClass__& operator=(const XLabels_Edit_List_DClass__&) = delete;

    void windowWillClose(NSWindow* window) override;

    WindowRef window_ref = nullptr;
    NSWindow* linked_window = nullptr;   // the timeline window
    SInt32 linked_row = 0;
    SInt32 linked_instance = 0;
    SInt16 drag_offset = 0;              // where the dragged row is drawn during a drag
    SInt32 ribbon_height = 81;
    SInt32 vert_scroll_offset = 0;       // 0 or negative
    RGBColor ribbon_colour{46000, 48000, 52000};
    SInt32 pressed_button = 0;
    INDEX_class buttons;                 // the ribbon buttons, owned

    // The linked timeline while its window is live and not closing; null otherwise.
    Time_Line__* linkedTimeline() const;
    bool isLinked() const;
    void Link(NSWindow* window, SInt32 row, SInt32 instance);

    // Geometry, in the window's local coordinates.
    Rect Get_Rect_Ribbon() const;
    Rect Get_Info_Rect() const;
    Rect Get_Content_Display_Rect() const;
    SInt32 Get_Row_Height() const;
    Rect Get_XLabels_Visible_Row_Rect(SInt32 rank) const;
    // The visible rank of the row at the vertical coordinate; 0 beyond the last row.
    SInt32 Get_Row_Point_Is_In(SInt32 v) const;
    // Visible labels of the linked instance passing the type filter; 0 without a link.
    SInt32 Get_Number_of_Visible_XLabels(SInt32 type) const;
    // The height of all rows plus one; the content does not scroll sideways.
    SInt32 Get_Overall_Height_of_Output_Display() const;

    // Drawing into the window's port.
    void Draw_Content_();
    void Draw_Ribbon();
    // Redraws ribbon and content (the timeline's redraws of its linked window come here).
    void Update_Content();
    // Scrolls the row of that rank into view: 0; -1 for a rank outside the rows.
    SInt32 Scroll_XLabels_Edit_Visible_Row_into_View_as_required(SInt32 rank);

    // Input: a press at a local point (modifiers: classic bits; clicks: the click count), a key.
    void Handle_Click_In_Content(Point where, UInt32 modifiers, UInt32 clicks);
    void Handle_Click_In_Ribbon(Point where);
    void Handle_Click_In_Display_Rect(Point where, UInt32 modifiers, UInt32 clicks);
    // 1 when the key was handled (a linked window takes every key).
    SInt32 Do_Key_Down(UInt8 character, UInt16 key_code, UInt32 modifiers);

    // Commands.
    SInt32 Add_New_Untitled_label();
    SInt32 Hide_Selected_Labels();
    SInt32 Sort_Labels();
    // The undo of an added untitled label (undo kind 19).
    SInt32 Handle_Undo();
    // Tracks the drag of row rank while the button is held; on release moves the label to the rank
    // under the dragged row. -1 for an instance without labels, else 0.
    SInt32 Drag_Display_Row(SInt32 rank, Point press);

private:
    void defineButtons();
    void redrawLinkedRow() const;
    void afterCommand() const;
    SInt32 buttonAt(Point where) const;
    // The drop rank of a row dragged from rank by dv pixels.
    SInt32 dropRank(SInt32 rank, SInt32 dv) const;
};

template <>
struct WindowObjectType<XLabels_Edit_List_DClass__> : FullWindowType<BW_XLABELS_EDIT_WINDOW> {};

// The menu command (and the instance's popup command): opens a label edit window on the first
// selected instance of the front timeline window, or brings the one open to the front unless
// Option is held. 0; -1 ("Please open a Timeline window first.") without a timeline window.
SInt32 DoMenu_Handle_Edit_XLabels_Instance_Window();

// Links the front label edit window to the instance and redraws it: 0; -1 without a label edit
// window or for a window that is no timeline window.
SInt32 XLABELS__Switch_Front_Edit_Window_To(NSWindow* window, SInt32 row, SInt32 instance);
SInt32 XLABELS__Draw_Front_Edit_Window(NSWindow* window, SInt32 row, SInt32 instance);
// Closes every label edit window linked to the window.
void Dispose_All_XLabels_edit_windows_linked_to_this_Window(NSWindow* window);
// Redraws every label edit window.
void Inval_ALL_XLabels_Display_Rect_Content_and_info_Rect();
// After instances changed: every label edit window whose instance is gone, deselected or deleted
// follows the timeline's first selected instance, or is unlinked; then all are redrawn.
void Redraw_XLABELS_and_FREE_TEXT_Instance_Windows_After_Instance_Change();
// For a label edit window: scrolls the row of the rank into view.
SInt32 Scroll_XLabels_Edit_Visible_Row_into_View_as_required(WindowRef window, SInt32 rank);
// For a linked label edit window: selects only the label at the absolute position and redraws.
SInt32 Set_XLabels_edit_window_row_label_selection(WindowRef window, SInt32 position);
// The first window of type 110, front to back, linked to this timeline window, row and instance;
// null when there is none.
WindowRef KQGetEditListWindowLinkedToThisInstanceInWindow(NSWindow* timeline_window, SInt32 row, SInt32 instance);
// Redraws that window while the timeline window is live and its timeline is not closing.
void KQUpdateContentForLabelsListWindowConnectedToThisInstance(NSWindow* timeline_window, SInt32 row,
                                                               SInt32 instance);

// Queues, at most once per application event, the redraw of the label edit window linked to
// the instance. 0.
SInt32 updateLinkedEditLabelsWindowsSparinglyOnNextEventCycle(Time_Line__& timeline, SInt32 row, SInt32 instance);
