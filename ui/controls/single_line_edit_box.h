// single_Line_Text_Edit_CLASS: a self-drawn one-line text field of the older windows. Its text is
// bytes in the interface language's encoding; it draws its box, text, selection and cursor with
// QuickDraw into its window, takes typing, arrow keys, backspace and mouse placement of the cursor,
// and cuts, copies and pastes through the clipboard's text. The owner gives it a window and a box
// rectangle, forwards keys, clicks and activation, blinks the cursor (cursor time and shown phase)
// and chooses the keys it takes by overriding Valid_or_Modified_Key. Positions are byte indexes
// from 0 to the text's length. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <string>

class single_Line_Text_Edit_CLASS {
public:
    explicit single_Line_Text_Edit_CLASS(const Rect& box);
    virtual ~single_Line_Text_Edit_CLASS() = default;

    // Whether the key is taken (and it may change it): all but Enter, Tab, Return and 16.
    virtual bool Valid_or_Modified_Key(SInt32& key);

    SInt32 Set_edit_String(ConstStr255Param text);
    SInt32 Get_Max_Letters() const { return static_cast<SInt32>(text.size()); }
    const std::string& Text() const { return text; }
    void Activate();
    void Deactivate();

    SInt32 Do_Key_Down(SInt32 key);
    SInt32 Move_Cursor_To_Mouse_Click(Point where);
    SInt32 Do_Cut();
    SInt32 Do_Copy();
    // -1 when the clipboard's text cannot be read.
    SInt32 Do_Paste();
    SInt32 Delete_selected_characters();

    // Draws the box; with cursorOnly, nothing when the cursor has not moved and lies outside the box.
    void Draw_Single_Line_Edit_Box_and_String(bool cursorOnly);
    void Draw_Cursor();
    void Draw_Selection_area();

    SInt32 Distance_between_left_of_edit_box_and_first_letter();
    SInt32 Cursor_x_offset();
    SInt32 Cursor_x_offset(SInt32 position);
    SInt32 Get_Absolute_Cursor_position_in_Pixels();
    SInt32 Get_Absolute_position_in_Pixels(SInt32 position);
    bool Cursor_showing() const { return selection_start == selection_end; }
    void Increment_Cursor_position();
    void Decrement_cursor_position();
    void Move_position_in_view_if_necessary(SInt32 x, bool step);

    SInt32 active = 0;
    SInt32 selection_start = 0;
    SInt32 selection_end = 0;
    std::string text;
    SInt32 cursor_shown = 1;
    UInt32 cursor_time = 0;
    SInt32 scroll = 0;   // never above 0
    WindowRef window = nullptr;
    SInt32 last_cursor_x = 0;
    Rect box;
    RGBColor text_colour{0, 0, 0};
    RGBColor frame_colour{0, 0, 0};
    RGBColor background_colour{65535, 65535, 65535};
    SInt16 font;
    SInt16 size = 12;

private:
    // Measuring and drawing happen in the box's window with its font; without a window, widths
    // are measured in the current port.
    class PortScope;
    SInt32 widthOf(SInt32 count);   // of the first count bytes
    SInt32 xOf(SInt32 position);    // the absolute x of a position
    SInt32 dotWidth();
    bool addsNoWidth(SInt32 position);   // the byte at position adds no width
    void stretchSelection();
    void collapseAt(SInt32 position);
    void resetCursor();
    void keepCursorVisible();
    void insertBytes(const std::string& bytes);
};
