// Ribbon buttons of the older windows: picture buttons along the top of a window, kept by number
// (from 1) in the ribbon button list of the window's object, which owns them. The list is found by
// the window's registered base type: 4 floating dialog, 10 search window, 12 output window. The
// button's rectangle is in window-local QuickDraw coordinates.
//
// A button is drawn from a PNG resource (CG__Get_CGImageRef_from_RESOURCE): over the ribbon colour,
// painted through its shape (the image's opaque pixels grown by one pixel, widened to the right by
// its shape scale), with an optional highlight, its name under it in a grey box when shown, an
// optional pulsing glow, then darkened through the image's alpha when pressed (state 2) or greyed
// when dimmed (state 3). Names are measured and drawn in the system font at the button's name size.
// Buttons defined from picture numbers have no picture here: they get no size and draw nothing. Failures write a line to the diagnostic console and give the
// failure value (null, 0 or -1); probing calls stay silent. Main thread only.
#pragma once

#include "core/index_list.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class BUTTONv4_Class {
public:
    BUTTONv4_Class() = default;
    ~BUTTONv4_Class();
    BUTTONv4_Class(const BUTTONv4_Class&) = delete;
    BUTTONv4_Class& operator=(const BUTTONv4_Class&) = delete;

    // State 1 up, 2 pressed, 3 dimmed; picture stage 1 to 4. Other values: -1 and no change.
    SInt32 Set_BUTTONv4_State(SInt32 newState, SInt32 newPicStage);
    // State 3 when dim is non-zero, else 1 (only while the picture stage is 1 to 4); draws when
    // redrawMode is 2, or 1 and the state changed.
    SInt32 Dim_Button(SInt32 dim, SInt32 redrawMode);
    SInt32 Set_BUTTONv4_Pic_Stage(SInt32 stage);
    SInt32 Set_BUTTONv4_Pic(SInt32 stage, SInt32 picture);
    Boolean Is_Dimmed() const { return state == 3; }
    // The button's rectangle united with its name's text rectangle when the name is shown: the
    // name centred on the button (shifted by name_offset_h), its baseline name_offset_v below the
    // button's centre.
    Rect Get_BUTTONv4_Surrounding_Rect() const;
    // Draws the button into its window now: 0, or -1 for a picture button without its picture.
    SInt32 Draw_BUTTONv4();
    // Draws the name centred on the point (context coordinates, y up) in a grey box whose bottom
    // lies 4 points and the font's descender below the point; nothing for a null name.
    void drawButtonName(CGContextRef context, CFStringRef name, CGPoint point) const;

    CFStringRef name_cf = nullptr;   // owned
    SInt32 show_name = 0;
    SInt32 name_offset_v = 0;
    SInt32 name_offset_h = 0;
    Str255 help_text{};
    UInt32 button_number = 0;
    Rect rect{0, 0, 0, 0};
    WindowRef window = nullptr;
    SInt32 pict_ids[5]{};
    CFStringRef png_name = nullptr;     // owned copy
    CFStringRef png_name_2 = nullptr;   // owned copy
    double shape_scale = 1.0;
    SInt32 pic_stage = 1;
    SInt32 state = 1;
    SInt32 kind = 1;
    RGBColor pressed_colour{5000, 5000, 5000};
    RGBColor highlight_colour{0, 0, 0};
    RGBColor pulse_colour{20000, 20000, 20000};
    SInt16 text_background_colour[3]{-3, -3, -3};
    SInt32 paint_ribbon_behind = 0;
    SInt32 pressed_passes = 3;
    SInt32 highlight_enabled = 0;
    UInt32 highlighted = 0;
    SInt32 pulsing = 0;
    double last_pulse_time = 0;
    double pulse_level = 0;
    double pulse_step = 0.05;
    SInt32 name_font_size = 11;
    SInt32 shown = 1;
};

// Definition: the new button, stored at its number in the host list (replacing and deleting a
// button already there), or null. The rectangle keeps its top-left corner and takes the picture's
// size (centred vertically on centreY when that is non-zero); it is updated in place.
BUTTONv4_Class* Define_BUTTONv4_MASTER(SInt32 number, ConstStr255Param name, WindowRef window, SInt32 kind,
                                       CFStringRef pngName, CFStringRef pngName2, SInt32 picture, SInt32 picture2,
                                       Rect& rect, SInt32 centreY, ConstStr255Param helpText);
BUTTONv4_Class* Define_BUTTONv4(SInt32 number, ConstStr255Param name, WindowRef window, SInt32 kind, SInt32 picture,
                                SInt32 picture2, Rect& rect, SInt32 centreY, ConstStr255Param helpText);
// A null or empty PNG name defines nothing.
BUTTONv4_Class* Define_BUTTONv4_PNG(SInt32 number, ConstStr255Param name, WindowRef window, SInt32 kind,
                                    CFStringRef pngName, Rect& rect, SInt32 centreY, ConstStr255Param helpText);
BUTTONv4_Class* Define_BUTTONv4_PNG(SInt32 number, ConstStr255Param name, WindowRef window, SInt32 kind,
                                    CFStringRef pngName, CFStringRef pngName2, Rect& rect, SInt32 centreY,
                                    ConstStr255Param helpText);
// Deletes every button of a host list and empties it (for the hosts' destructors).
void Delete_All_BUTTONv4s(INDEX_class& buttons);

// Lookup and queries.
BUTTONv4_Class* Get_Buttonv4_Ptr(WindowRef window, SInt32 number);
Boolean Does_Button_Exist(WindowRef window, SInt32 number);
SInt32 Get_Number_of_Buttons_v4_in_Window(WindowRef window);
// The first number in (after, last] that holds a button; 0 when none.
SInt32 Get_Next_Valid_Button_Number(WindowRef window, SInt32 after, SInt32 last);
Rect Get_Button_Rect(WindowRef window, SInt32 number);
Rect Get_BUTTONv4_Surrounding_Rect(WindowRef window, SInt32 number);
Boolean Is_Button_V4_Dimmed(WindowRef window, SInt32 number);
SInt32 Get_Button_State(WindowRef window, SInt32 number);
SInt32 Get_BUTTONv4_Pic_Stage(WindowRef window, SInt32 number);
// The floating dialog's ribbon colour; grey 30000 (and a console line) for other windows.
RGBColor Get_Ribbon_Colour(WindowRef window);

// Layout: rectangles only, nothing is redrawn.
SInt32 Separate_BUTTONv4s(WindowRef window, SInt32 first, SInt32 second, SInt32 gap);
SInt32 Separate_CONSECUTIVE_BUTTONv4s_exactly(WindowRef window, SInt32 first, SInt32 last, SInt32 gap,
                                              Boolean onlyShown, Boolean keepStart);
// From button first, each next existing button up to last moves right where needed to begin at
// least gap pixels right of the one before; missing buttons are passed over quietly. 0.
SInt32 Separate_CONSECUTIVE_BUTTONv4s(WindowRef window, SInt32 first, SInt32 last, SInt32 gap);
void Move_BUTTONv4_inside_Ribbon(WindowRef window, SInt32 number, SInt32 minLeft);
void Centre_Button_Rect(WindowRef window, SInt32 number, SInt32 x, SInt32 y);
void Offset_Button_Rect(WindowRef window, SInt32 number, SInt32 dx);
// Hiding moves the rectangle 30,000 pixels up after painting its old place in the ribbon colour;
// showing moves it back and draws the button there.
void Hide_Button_V4(WindowRef window, SInt32 number);
void Show_Button_V4(WindowRef window, SInt32 number);

// State, pictures and names.
SInt32 Set_BUTTONv4_State(WindowRef window, SInt32 number, SInt32 state, SInt32 picStage, SInt32 redraw);
void Set_ALL_BUTTONv4_States(SInt32 windowType, SInt32 number, SInt32 state, SInt32 picStage, SInt32 redraw);
SInt32 Dim_ButtonV4(WindowRef window, SInt32 number, SInt32 dim, SInt32 redrawMode);
void Dim_ButtonV4_All(SInt32 windowType, SInt32 number, SInt32 dim, SInt32 redrawMode);
SInt32 Set_BUTTONv4_Pic_Stage(WindowRef window, SInt32 number, SInt32 stage);
SInt32 Set_BUTTONv4_Pic(WindowRef window, SInt32 number, SInt32 stage, SInt32 picture);
void Change_Button_v4_Name(WindowRef window, SInt32 number, ConstStr255Param name);
void Set_ALL_Button_Text_Background_colour(WindowRef window, const SInt16 (&colour)[3]);

// Drawing.
SInt32 Draw_Button_v4(WindowRef window, SInt32 number);
// One step of the glow, at most every 0.05 s.
void Pulse_Button_v4(WindowRef window, SInt32 number);
// Repaints the ribbon background behind the buttons of a search window; nothing for a floating
// dialog; a console line for other windows.
void BUTTONV4___Paint_Ribbon_Picture(WindowRef window);

// An old-style picture button of the window-class windows, into the current port: states 0 and 1
// plain, 2 pressed, 3 dimmed, higher as 1. Picture 0 draws nothing and gives 0; a picture drawn in
// code (ui/controls/drawn_button_pictures.h) is drawn, 0; any other picture gives a console line and -1.
SInt32 G_Draw_Button_Graphic_X(SInt32 picture, SInt32 x, SInt32 y, SInt32 state);

// Translucent fills (16-bit colours). The window and context forms give -1 without one; the
// current-port forms do nothing without a current window.
SInt32 CG_Draw_Blend_for_QD_Region(WindowRef window, RgnHandle region, const RGBColor& colour, CGFloat alpha);
SInt32 CG_Draw_Blend_for_QD_Region(RgnHandle region, const RGBColor& colour, CGFloat alpha);
SInt32 CG_Draw_Filled_Blended_QD_Rect_908(const Rect& r, const RGBColor& colour, CGFloat alpha, CGContextRef context,
                                          const Rect& portRect);
SInt32 CG_Draw_Filled_Blended_QD_Rect_y6(const Rect& r, const RGBColor& colour, CGFloat alpha);
// Adds an arrow head with its tip at (x, y), pointing along angle, to the current path.
SInt32 CG_Draw_Arrow_Head(CGContextRef context, double x, double y, double angle, double length, double width);
