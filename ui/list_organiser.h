// The row list of the list-organiser windows (the movie organiser, the instance sequencer): rows
// counted from 1, each with a height, a top, a visible flag and a selection. A hidden row counts as
// deleted until it is purged; undo shows it again. The list owns its rows. Drawing, scrolling and
// clicks belong to the window classes that derive from it, through the virtual operations below,
// which do nothing here. Main thread only.
#pragma once

#include "core/undo_record.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "core/window_object_type.h"

#include <memory>
#include <vector>

class ROW_Base_class {
public:
    SInt32 height = 20;
    SInt32 top = 0;        // from the top of the list, in pixels; kept by Recalculate_row___Tops_Numbers
    SInt32 visible = 1;    // 0: hidden, i.e. deleted but undoable
    SInt32 selected = 0;
    SInt32 marker = 0;
    SInt32 number = 0;              // shown number: 1 up over the visible rows, 0 while hidden
    SInt32 remembered_number = 0;   // the number before a reorder, to sort back to

    ROW_Base_class() = default;
    ROW_Base_class(const ROW_Base_class&) = delete;
    ROW_Base_class& operator=(const ROW_Base_class&) = delete;
    virtual ~ROW_Base_class() = default;
};

class PortDrawing;

// Undo kinds of the list organisers: rows hidden with Delete are shown again (13); a reorder is
// sorted back to the numbers the rows showed when it was recorded, hidden rows being deleted for
// good then (14).
inline constexpr SInt32 kUndoListRowsHidden = 13;
inline constexpr SInt32 kUndoListRowsReordered = 14;
// What the two kinds do with the list of the recorded window.
Undo_Kinds LIST_ORGANISER__Undo_Kinds();

class BASE_LIST_Organiser_Class__ {
public:
    BASE_LIST_Organiser_Class__();
    BASE_LIST_Organiser_Class__(const BASE_LIST_Organiser_Class__&) = delete;
    BASE_LIST_Organiser_Class__& operator=(const BASE_LIST_Organiser_Class__&) = delete;
    virtual ~BASE_LIST_Organiser_Class__();

    std::vector<std::unique_ptr<ROW_Base_class>> c_index_of_row_classes;   // row n is element n - 1
    SInt32 c_purge_suspended = 0;       // while set, Permanently_delete_Invisible_Rows does nothing
    SInt32 c_delete_in_progress = 0;    // likewise
    SInt32 c_vertical_scroll_offset = 0;
    // While the drag image is drawn: the window the rows are drawn into, and the top (from 0) at
    // which the next row is drawn; null and -1 otherwise.
    WindowRef c_drag_image_window = nullptr;
    SInt32 c_drag_image_top = -1;
    // Multiplies the vertical scroll step; 0.1 and more while a drag scrolls the list.
    double c_scroll_step_factor = 1.0;

    // The number of rows, hidden ones included.
    SInt32 Nu_Rows() const { return static_cast<SInt32>(c_index_of_row_classes.size()); }
    SInt32 Get_Number_of_rows() const { return Nu_Rows(); }
    // The row, or null for a bad number.
    ROW_Base_class* Get_Row_Base(SInt32 row) const;
    // Appends the row; returns its number.
    SInt32 Append_Row(std::unique_ptr<ROW_Base_class> row);
    // Moves row from to position to (both from 1); -1 for a bad number, else 0.
    SInt32 Move_Row_from_to(SInt32 from, SInt32 to);
    // The selected rows, in their order, directly after the anchor: the row given, or the nearest
    // row above it that is not selected (none: the rows go to the top), then the tops are
    // recalculated. 0.
    SInt32 Move_All_SELECTED_ROWs_after_Row(SInt32 row);

    SInt32 Is_Row_Visible(SInt32 row) const;   // 0 also for a bad row
    void Set_Row_Visiblility(SInt32 row, SInt32 visible);
    SInt32 Get_Row_Selection(SInt32 row) const;
    // Sets the row's selection; -1 for a bad row.
    virtual SInt32 Set_Row_Selection(SInt32 row, SInt32 on);
    // A plain click selects the row alone, Shift extends the selection to it, Command toggles it,
    // Control adds it (classic modifier bits). 0.
    SInt32 Select_ROWS_given_Modifiers(SInt32 row, UInt32 modifiers);
    void Deselect_All_Rows();
    SInt32 Count_Visible_Selected_Rows() const;
    // The first and last selected visible rows; 0, 0 when none.
    void Get_top_and_bottom_SELECTED_ROWS(SInt32* top, SInt32* bottom) const;
    SInt32 Get_Row_Height(SInt32 row) const;   // 0 for a bad row
    void Set_Row_Height(SInt32 row, SInt32 height);
    // The index of the first or last visible row, and the number that row shows; 0 when none.
    SInt32 Get_first_visible_row_absolute() const;
    SInt32 Get_last_visible_row_absolute() const;
    SInt32 Get_first_visible_row_number() const;
    SInt32 Get_last_visible_row_number() const;

    // The tops of the visible rows, one under the other from 0, and their numbers from 1; hidden
    // rows keep the top of the next visible row and number 0.
    void Recalculate_row___Tops_Numbers();
    // Every row remembers the number it shows, so that a reorder can be sorted back.
    void Set_Remembered_Row_Numbers_To_visible_Row_Numbers();
    // The rows in ascending order of their remembered numbers (equal ones keep their order). 0.
    SInt32 Sort_Rows_Ascending_By_Remembered_Row_Number();
    // Draws every visible row that reaches below the ribbon and starts above the port's bottom.
    void Draw_All__Rows_In_View(const PortDrawing& drawing);
    // Destroys and removes every hidden row, from the last up, unless a purge is suspended or a
    // delete is in progress.
    void Permanently_delete_Invisible_Rows();
    // Removes one row for good; -1 for a bad number, else 0.
    SInt32 Permanently_delete_row(SInt32 row);
    // Hides every selected visible row (deselecting it), so that undo can show it again.
    void Hide_Selected_Rows_and_mark_as_deleted_but_undoable();
    // Shows every hidden row and recomputes the tops.
    virtual void Make_Invisible_Rows_Visible();

    // Lets the user drag the selected rows from row r, pressed at the local point p: once the mouse
    // has moved 6 pixels vertically, an image of the selected rows follows it (kept between the
    // ribbon and 15 pixels above the bottom), the list scrolls while the mouse is beyond those
    // limits, faster the further it is, and on release the image fades out and the rows move after
    // the row under the image's top (above every row: to the top; below: to the end). 0; -1 when
    // the image window cannot be made.
    SInt32 Drag_Selected_Rows_v2(SInt32 row, Point where);

    // Screen work of the window class.
    virtual WindowRef List_Window() const { return nullptr; }
    virtual SInt32 List_Ribbon_Height() const { return 0; }
    // Row geometry in the window's local coordinates; while the drag image is drawn, a row starts
    // at the drag image top.
    virtual Rect Get_Row_Rect(SInt32 /*row*/) const { return {}; }
    virtual SInt32 Get_Row_Point_is_In(Point /*where*/) const { return 0; }
    virtual void Draw_Row_Into(const PortDrawing& /*drawing*/, SInt32 /*row*/) {}
    // One step of c_scroll_step_factor up or down, redrawn.
    virtual void Scroll_One_Step(bool /*down*/) {}
    virtual void Drag_Selected_Rows_Custom_End_Function(bool /*moved*/) {}
    virtual void Draw_Content_() {}
    virtual void Update_Content_and_scrollbars_after_rows_modified() {}
    virtual void Scroll_Row_into_view_if_Necessary(SInt32 /*row*/, SInt32 /*noRedraw*/) {}
    virtual void Update_Vertical_ScrollBar() {}
};

// The live list organiser whose window it is (of any of the list window types); null when none.
BASE_LIST_Organiser_Class__* BASE_LIST_Organiser_of_Window(WindowRef window);
// Lists the rows of the front movie organiser on the diagnostic console: number, remembered number,
// and marks for selected and hidden rows.
void Print_front_list_organiser_info();

template <>
struct WindowObjectType<BASE_LIST_Organiser_Class__> : FullWindowType<LIST_ORGANISER_WINDOW> {};
