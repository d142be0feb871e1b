// The colour-box chooser: a small window with a grid of colour boxes that
// follows the mouse while the caller tracks it. A preselected box (the one
// nearest to a given colour) counts as chosen while the mouse is outside the
// grid. Main thread only.
#pragma once

#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

// The box of the previous chooser, program-wide (0 when none).
extern SInt32 g_last_X_Colour_Picker_box_used_previous_time;
extern SInt32 g_last_Y_Colour_Picker_box_used_previous_time;

class New_Drawing_Pen_class {
public:
    // A grid of columns × rows boxes of box_size points whose window's top-left
    // corner is at the global point, moved onto the screen when needed; the box
    // nearest to preselected is preselected.
    New_Drawing_Pen_class(SInt32 columns, SInt32 rows, SInt32 box_size, const RGBColor& preselected, Point top_left);
    ~New_Drawing_Pen_class();
    New_Drawing_Pen_class(const New_Drawing_Pen_class&) = delete;
    New_Drawing_Pen_class& operator=(const New_Drawing_Pen_class&) = delete;

    // The colour of box (column, row), from (1, 1): greys along the first row,
    // then hues across the columns, lighter rows above darker ones.
    RGBColor Colour_of_Box(SInt32 column, SInt32 row) const;
    // The box nearest to the colour (least sum of the red, green and blue
    // differences; the first row by row on a tie).
    void Nearest_Box(const RGBColor& colour, SInt32& column, SInt32& row) const;
    // No preselected box: the mouse outside the grid then chooses nothing.
    void Clear_Preselection() { c_Preselected_Column = c_Preselected_Row = 0; }

    void Draw_Colours_and_Boxes();
    // Reads the mouse: over the grid its box is chosen, outside it the
    // preselected one (the window fades to 90 %). 1 when the chosen box changed
    // since the last call (its colour is then in c_Chosen_Colour and the box
    // remembered for the next chooser), else 0.
    SInt32 Handle_Mouse_Over_Choose_Color_Box();

    SInt32 c_Columns;
    SInt32 c_Rows;
    SInt32 c_Box_Size;
    SInt32 c_Preselected_Column = 0;
    SInt32 c_Preselected_Row = 0;
    SInt32 c_Chosen_Column = -1;   // -1 until the first look at the mouse
    SInt32 c_Chosen_Row = -1;
    RGBColor c_Chosen_Colour{0, 0, 0};
    SInt32 c_Outside = 1;   // the mouse was outside the grid at the last look
    SInt32 c_Previous_Column;   // the previous chooser's box when this one was made
    SInt32 c_Previous_Row;
    WindowRef c_Window = nullptr;
};
