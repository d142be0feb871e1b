// The plain list organiser (full type 111): a window-class window whose display area shows the
// rows of a list, each a band with its number in a column at the left and its text after it. A
// click selects rows by the modifier keys and may drag them to a new place; Delete hides the
// selected rows. Main thread only.
#pragma once

#include "ui/list_organiser.h"
#include "ui/windows/window_class_base.h"

#include <string>

class ROW_Text_class : public ROW_Base_class {
public:
    std::string text;
};

class BASE_List_Organiser_Window final : public BASE_Class_, public BASE_LIST_Organiser_Class__ {
public:
    RGBColor c_list_background{48000, 48000, 48000};
    RGBColor c_row_colour{53000, 53000, 53000};
    SInt32 c_row_text_size = 10;
    SInt32 c_number_column_width = 0;

    // The fill of a selected row: the system's highlight colour darkened to 0.8.
    static RGBColor Selected_Row_Colour();
    // Deletes hidden rows for good, appends a row with the text, recalculates; the row count.
    SInt32 Add_Row_Item(const std::string& text);
    // The band, its white lines and the row number; nothing for a hidden row. 0; -1 for a bad row.
    SInt32 Draw_Common_Row_surrounds_and_content(const PortDrawing& drawing, SInt32 row);
    // Ten spaces and the row's text in black after the number column.
    void Draw_Custom_Row_Content(const PortDrawing& drawing, SInt32 row);
    // Width of "00" and of the count in the row text size.
    SInt32 Get_Width_of_Separator_for_line_number_given_last_visible_row(SInt32 count) const;

    // ---- The window ----
    void Initialise_Buttons() override;
    SInt32 Get_Overall_Height_of_Output_Display() const override;
    void Draw_Content_(long noClip) override;
    void Handle_Click_in_Display_Area(Point where) override;
    SInt32 Do_Key_Down(long character, long modifiers) override;
    void Update_Vertical_ScrollBar() override { BASE_Class_::Update_Vertical_ScrollBar(); }

    // ---- The list ----
    WindowRef List_Window() const override { return c_window; }
    SInt32 List_Ribbon_Height() const override { return c_ribbon_height; }
    Rect Get_Row_Rect(SInt32 row) const override;
    SInt32 Get_Row_Point_is_In(Point where) const override;
    void Draw_Row_Into(const PortDrawing& drawing, SInt32 row) override;
    void Draw_Content_() override { Draw_Content_(0); }
    void Scroll_One_Step(bool down) override { Scroll_UP_DOWN(down, 0); }
    void Make_Invisible_Rows_Visible() override;
    void Update_Content_and_scrollbars_after_rows_modified() override;

private:
    void rowsChanged();
};

// The command "BASE list organiser": a plain list organiser titled "BASE list organizer" made
// unique, with the 30 rows "Row string 1" to "Row string 30"; null when no window could be made.
WindowRef Do_new_BASE_List_Organiser();
