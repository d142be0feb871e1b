// A scrolled list of files drawn in one user item of a dialog (dialog_items.h): rows numbered from
// 1, each naming a file, that can be added, removed, moved to the end, selected and sorted by
// name (ignoring case, digit runs compared as numbers). The list scrolls a row at a time; the
// scroll bar's minimum, maximum and value are kept here and drawn beside the rows, where a click
// in its upper or lower half scrolls up or down.
// Bad row numbers and missing rows give -1 (0 for queries) and change nothing. Rectangles are in
// the dialog's coordinates, y down from the top. Main thread only.
#pragma once

#include "platform/appkit/views/view.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "ui/dialogs/dialog_items.h"

#include <memory>
#include <vector>

class Dialog_List_ROW_Class {
public:
    FSSpec spec{};
    FSRef ref{};
    SInt32 selected = 0;
};

class Dialog_List_Class__ {
public:
    Dialog_List_Class__();
    ~Dialog_List_Class__();
    Dialog_List_Class__(const Dialog_List_Class__&) = delete;
    Dialog_List_Class__& operator=(const Dialog_List_Class__&) = delete;

    // Draws the list in the dialog's user item from now on; the row height follows the dialog's
    // font. -1 for a null dialog or item 0, else 0.
    SInt32 Link_Dialog_Item_To_list_class_and_INITIALISE(DialogRef dialog, SInt16 item);
    // An empty row at the end; the new count.
    SInt32 Add_Row_to_Dialog_List();
    SInt32 Set_Dialog_List_Row_FSSpec_and_FSRef(SInt32 row, const FSSpec& spec, const FSRef& ref);
    // The first row naming the file (name ignoring case and diacritics); 0 when none.
    SInt32 Does_Row_in_List_Contain(const FSSpec& spec) const;
    SInt32 Remove_Row_from_Dialog_List(SInt32 row);
    SInt32 Move_Row_to_end_of_List(SInt32 row);
    // States above 1 count as 1, below 0 as 0.
    SInt32 Set_Row_Selection(SInt32 row, SInt32 state);
    SInt32 Get_Row_Selection(SInt32 row) const;
    SInt32 Set_All_Rows_Selections(SInt32 state);
    // The first row under the point; 0 when none.
    SInt32 Get_Row_Clicked_In(Point point) const;
    // A click in the list: the row under the point becomes the only one selected, and the click is
    // the user item's hit. The row; 0 when none.
    SInt32 Select_Row_Clicked_In(Point point);
    // -1 when first is below 1 or not below last, else 0. Equal names keep their order.
    SInt32 Sort_Alphabetically_from_item_to_item(SInt32 first, SInt32 last);
    // Redraws the list (all of it, or one row: -1 for a bad row number).
    void Draw_Dialog_List();
    SInt32 Draw_Dialog_List_Row(SInt32 row);
    // One row up or down; at the ends nothing changes.
    void Scroll_UP_DOWN(bool down);
    SInt32 Scroll_Row_into_View_as_required(SInt32 row);
    void Update_Vertical_ScrollBar();
    Rect Get_Adjusted_User_Item_Rect() const;
    Rect Get_Rect_for_Dialog_List_Row(SInt32 row) const;
    void Get_Rect_Vertical_scroll_bar(Rect& out) const;

    // The name the row shows: its file's name, else the name in its FSSpec; empty when it
    // has neither.
    CFRef<CFStringRef> Row_Display_Name(SInt32 row) const;

    SInt32 count = 0;
    DialogRef dialog = nullptr;
    SInt16 user_item = 0;
    SInt32 scroll_offset = 0;   // 0 or negative
    SInt32 row_height = 2;
    SInt32 scroll_minimum = 1;
    SInt32 scroll_maximum = 1;
    SInt32 scroll_value = 1;

private:
    Dialog_List_ROW_Class* row(SInt32 number) const;
    bool validRow(SInt32 number) const { return number >= 1 && number <= count && row(number); }

    std::vector<std::unique_ptr<Dialog_List_ROW_Class>> rows_;   // index 0 unused
    NSView* view_ = nullptr;                                     // held by the dialog's content
};
