// Old-style buttons: up to 40 simple buttons of a window object, each in a slot 0 to 39, drawn
// from a picture (and an alternate picture in the higher states) in the window's local
// coordinates. A button's kind decides how a click behaves, its state 0 to 7 how it is drawn. A
// window class offers them by deriving from Old_Style_Buttons and naming its window. An index
// outside 0 to 39 is refused with a console line and changes nothing. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <array>
#include <memory>

inline constexpr SInt32 kOld_Style_Button_Slots = 40;

// Click behaviours.
enum : SInt32 {
    kButton_X_Push = 0,         // pressed while the mouse stays on it
    kButton_X_Hold = 1,         // state 2 while held on it, 1 off it
    kButton_X_Momentary = 2,    // state 2 until the mouse button is released anywhere
    kButton_X_Toggle = 4,       // push; released on it: 0 or 1 goes 2 higher, any other state to 1
    kButton_X_Held_Flag = 6,    // state 1 while the mouse button is held, then 0
    kButton_X_Picture = 7,      // 7 and 8: picture only, no frame
    kButton_X_Picture_2 = 8,
};

struct Old_Style_Button {
    SInt32 state = 1;
    SInt32 picture = 0;
    SInt32 alternate_picture = 0;
    SInt32 value = 0;   // kept for the window class
    Rect rect{0, 0, 0, 0};
    SInt32 kind = 0;
    UInt8 flag = 0;
    SInt32 dimmed = 0;
    Str255 text{};
    SInt32 focus = 0;   // kept for the window class
};

// A hidden button lies 10000 pixels to the left of its place.
inline constexpr SInt16 kButton_X_Hide_Shift = 10000;

class Old_Style_Buttons {
public:
    virtual ~Old_Style_Buttons() = default;

    // The window the buttons are drawn in and tracked over.
    virtual WindowRef Button_X_Window() const = 0;

    // Empties every slot.
    void Clear_Buttons_X();
    // A new button in the slot (replacing one there): state 1, not dimmed, its rectangle the
    // picture's bounds (grown by 1 on every side unless the kind is 7 or 8) with its top-left
    // corner at (h, v). Without the picture the button keeps an empty rectangle and text.
    void Define_Button_X(SInt32 index, SInt32 kind, SInt32 picture, SInt32 alternatePicture, SInt32 value, SInt32 h,
                         SInt32 v, ConstStr255Param text);
    // The button of the slot; null for an empty slot or a refused index.
    const Old_Style_Button* Button_X(SInt32 index) const;

    // Drawing: one slot (nothing for an empty one), or every slot in order.
    void Draw_a_button_X(SInt32 index);
    void Draw_buttons();

    // Both rectangles become the button's, or empty.
    void Get_Button_Rect(SInt32 index, Rect& r, Rect& r2) const;
    // The lowest index whose button holds the local point, with its kind; -1 when none.
    SInt32 Get_Button_Point_is_in(Point where, SInt32& kind) const;
    // Tracks a press while the mouse button is down, showing the button pressed while the mouse is
    // on it; its state is back afterwards. The index under the mouse at release, or -1.
    SInt32 Get_Button_RELEASED_in(Point where);
    // The same for a hold button: state 2 on it, 1 off it, and 1 after release.
    SInt32 Handle_Action_Down_while_in_Button_v2(Point where);
    // A click on the ribbon by the kind of the button under the point: the index of that button,
    // or -1 when there is none or it is dimmed.
    SInt32 Handle_Click_in_Button_X(Point where);

    // 1 with the state of a defined button, else 0.
    SInt32 Get_Button_State(SInt32 index, SInt32& state) const;
    // The state within 0 to 7; drawn with draw, else its rectangle invalidated. With onlyIfChanged
    // an unchanged state does nothing.
    void Set_Button_State_v2(SInt32 index, SInt32 state, SInt32 draw, SInt32 onlyIfChanged);
    // The state within 0 to 7, drawn when it changed.
    void Draw_Button_Down_Up_Down(SInt32 index, SInt32 state);
    // One state higher (at most 7), drawn when it changed.
    void Push_the_Button(SInt32 index);
    // Flat: 4 from a state above 3, else 0. Up: 5 from a state above 3, else 1.
    void Set_Button_Status_To_FLAT_v2(SInt32 index, SInt32 draw, SInt32 onlyIfChanged);
    void Set_Button_Status_To_UP_v2(SInt32 index, SInt32 draw, SInt32 onlyIfChanged);
    // Every defined button but the one at index made flat. 0.
    SInt32 Set_all_other_buttons_to_FLAT_v2(SInt32 index, SInt32 draw, SInt32 onlyIfChanged);
    // 1 for a defined dimmed button, else 0.
    SInt32 Is_Button_X_dimmed(SInt32 index) const;
    // Does nothing. 0.
    SInt32 Dim_Button_X(SInt32 index, SInt32, SInt32, SInt32) const;
    // Hiding moves the button 10000 pixels left (unless it is already), after invalidating its
    // place; showing moves a hidden button back and draws it.
    void Show_Button(SInt32 index);
    void Hide_Button(SInt32 index);
    // With clearOthers the focus of every button is cleared first.
    void Set_Button_Focus(SInt32 index, SInt32 value, SInt32 clearOthers);
    void Get_Button_Text(SInt32 index, Str255 text) const;
    void Set_Button_Text_To(SInt32 index, ConstStr255Param text);

private:
    Old_Style_Button* slot(SInt32 index, const char* caller) const;
    // The press tracking loop: state `on` while the mouse is on the button, `off` elsewhere.
    void trackPress(SInt32 index, SInt32 on, SInt32 off);
    SInt32 indexUnderMouse() const;

    std::array<std::unique_ptr<Old_Style_Button>, kOld_Style_Button_Slots> c_buttons_x;
};
