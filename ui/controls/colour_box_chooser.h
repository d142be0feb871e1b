// The colour-box chooser (pen chooser): a small borderless window with a grid of colour boxes at
// the click point and, below it, a label window with the position of the box under the pointer.
// While the mouse is held the caller asks which box the pointer is over and applies its colour;
// the box of the colour it was opened with counts while the pointer is outside the grid. Made at a
// point below −20,000 it opens no window and serves as a fixed colour grid. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The box last hovered in any chooser, program-wide (0 when none); marked with a cross in the
// choosers made after.
extern SInt32 g_last_X_Colour_Picker_box_used_previous_time;
extern SInt32 g_last_Y_Colour_Picker_box_used_previous_time;

class New_Drawing_Pen_class {
public:
    // A grid of columns × rows boxes of box_size pixels whose window (columns × box size + 3 wide,
    // rows × box size + 3 high) has its top-left corner at the global point, moved onto a screen
    // together with its label when it does not fit; the box nearest to the colour is the current
    // box.
    New_Drawing_Pen_class(SInt32 columns, SInt32 rows, SInt32 box_size, const RGBColor& colour, Point top_left);
    // Disposes of both windows.
    ~New_Drawing_Pen_class();
    New_Drawing_Pen_class(const New_Drawing_Pen_class&) = delete;
    New_Drawing_Pen_class& operator=(const New_Drawing_Pen_class&) = delete;

    // The colour of box (column, row), from (1, 1): column 1 greys from white down to black, the
    // others the colour ring, lightest in row 1; darkened when dim is set.
    RGBColor Colour_of_Box(SInt32 column, SInt32 row) const;
    // The box nearest to the colour (least sum of the component differences, the first on ties).
    void Nearest_Box(const RGBColor& colour, SInt32& column, SInt32& row) const;
    // The rectangle of box (column, row) in the grid window: the content rectangle (the window
    // inset by 1) divided evenly.
    Rect Get_Rect_for_colour_box(SInt32 column, SInt32 row) const;
    // No current box: the pointer outside the grid then chooses nothing.
    void Clear_Preselection() { c_Preselected_Column = c_Preselected_Row = 0; }

    // The box under the pointer, scanning columns, then rows within each; (0, 0) over none. 0.
    SInt32 Get_Colour_Box_Mouse_Is_Over(SInt32& column, SInt32& row) const;
    // Three nested frames around the box (black, white, black); nothing below (1, 1). 0.
    SInt32 Frame_Colour_Box(SInt32 column, SInt32 row);
    // Paints the boxes and grid lines, marks the current box, crosses the previous box, frames the
    // framed box and writes its position (column, rows − row + 1) into the label window.
    void Draw_Colours_and_Boxes();
    // 1 when the box under the pointer (outside the grid: the current box; the window fades to
    // 90 %) changed since the last call: it becomes the hovered and framed box and the box
    // remembered for the next chooser, the drawing is redone and c_Chosen_Colour is its colour.
    // Else 0.
    SInt32 Handle_Mouse_Over_Choose_Color_Box();

    SInt32 c_Columns;
    SInt32 c_Rows;
    SInt32 c_Preselected_Column = 0;   // the current box
    SInt32 c_Preselected_Row = 0;
    SInt32 c_Chosen_Column = -1;       // the hovered box; -1 until the first look at the pointer
    SInt32 c_Chosen_Row = -1;
    SInt32 c_Framed_Column = 0;
    SInt32 c_Framed_Row = 0;
    SInt32 c_Previous_Column;          // the previous chooser's box when this one was made
    SInt32 c_Previous_Row;
    RGBColor c_Chosen_Colour{0, 0, 0};
    SInt32 c_Outside = 1;              // the pointer was outside the grid at the last look
    SInt32 c_No_Label = 0;
    double c_Dim = 0;
    WindowRef c_Window = nullptr;        // the grid window
    WindowRef c_Label_Window = nullptr;
    Rect c_Content_Rect{0, 0, 0, 0};
};
