#include "ui/controls/old_style_buttons.h"

#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/drawing_host.h"
#include "core/resource_pictures.h"
#include "platform/appkit/event_pump.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows/window_updates.h"
#include "ui/controls/drawn_button_pictures.h"
#include "ui/port_accessors.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/window_drawing.h"

#include <algorithm>
#include <string>

namespace {

constexpr double kReleasePause = 3 / 60.0;   // 3 ticks
constexpr SInt16 kHiddenRightEdge = -5000;

SInt16 buttonCoord(SInt32 value)
{
    return static_cast<SInt16>(std::clamp<SInt32>(value, -32768, 32767));
}

SInt32 clampState(SInt32 state)
{
    return std::clamp<SInt32>(state, 0, 7);
}

void shiftSideways(Rect& r, SInt32 by)
{
    r.left = buttonCoord(r.left + by);
    r.right = buttonCoord(r.right + by);
}

bool buttonHolds(const Rect& r, Point p)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

Point mouseInWindow(WindowRef window)
{
    Point where{};
    GetGlobalMouse(&where);
    GlobalToLocal_64_32(where, NSWindow::fromWindowRef(window));
    return where;
}

// The drawn picture's bounds, else the resource picture's; empty when there is neither.
Rect buttonPictureBounds(SInt32 picture)
{
    const Rect drawn = Drawn_Button_Picture_Rect(picture);
    if (drawn.right > drawn.left)
        return drawn;
    return picture > 0 && picture <= 32767 ? Get_Picture_Rect(static_cast<SInt16>(picture)) : Rect{0, 0, 0, 0};
}

// A picture as it is, its top-left corner at (x, y) of the window.
void drawButtonPicture(WindowRef window, SInt32 picture, SInt32 x, SInt32 y)
{
    if (Draw_Drawn_Button_Picture(window, picture, x, y, 1) || picture <= 0 || picture > 32767)
        return;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPortWindowPort(window);
    Rect box{};
    Draw_Picture_OffScreen(buttonCoord(x), buttonCoord(y), static_cast<SInt16>(picture), box);
    SetPort(saved);
}

}  // namespace

Old_Style_Button* Old_Style_Buttons::slot(SInt32 index, const char* caller) const
{
    if (index < 0 || index >= kOld_Style_Button_Slots) {
        Show_cStr((std::string(caller) + ": button index out of range " + std::to_string(index)).c_str(), 1);
        return nullptr;
    }
    return c_buttons_x[static_cast<std::size_t>(index)].get();
}

void Old_Style_Buttons::Clear_Buttons_X()
{
    for (auto& button : c_buttons_x)
        button.reset();
}

void Old_Style_Buttons::Define_Button_X(SInt32 index, SInt32 kind, SInt32 picture, SInt32 alternatePicture,
                                        SInt32 value, SInt32 h, SInt32 v, ConstStr255Param text)
{
    if (index < 0 || index >= kOld_Style_Button_Slots) {
        slot(index, "Define_Button_X");
        return;
    }
    auto button = std::make_unique<Old_Style_Button>();
    button->kind = kind;
    button->picture = picture;
    button->alternate_picture = alternatePicture;
    button->value = value;
    const Rect bounds = buttonPictureBounds(picture);
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) {
        Show_cStr(("Define_Button_X: no picture " + std::to_string(picture)).c_str(), 1);
    } else {
        const SInt16 grow = kind == kButton_X_Picture || kind == kButton_X_Picture_2 ? 0 : 1;
        const SInt16 width = buttonCoord(bounds.right - bounds.left + 2 * grow);
        const SInt16 height = buttonCoord(bounds.bottom - bounds.top + 2 * grow);
        button->rect = {buttonCoord(v), buttonCoord(h), buttonCoord(v + height), buttonCoord(h + width)};
        if (text)
            Copy_(button->text, text);
    }
    c_buttons_x[static_cast<std::size_t>(index)] = std::move(button);
}

const Old_Style_Button* Old_Style_Buttons::Button_X(SInt32 index) const
{
    return index >= 0 && index < kOld_Style_Button_Slots ? c_buttons_x[static_cast<std::size_t>(index)].get() : nullptr;
}

void Old_Style_Buttons::Draw_a_button_X(SInt32 index)
{
    const Old_Style_Button* button = slot(index, "Draw_a_button_X");
    const WindowRef window = Button_X_Window();
    if (!button || !IsValidWindowPtr(window))
        return;
    GrafPtr remembered = nullptr;
    GetPort(&remembered);
    SetPortWindowPort(window);
    SInt32 look = button->state <= 2 ? button->state : button->state - 2;
    if (button->dimmed)
        look = 3;
    if (button->kind == kButton_X_Picture || button->kind == kButton_X_Picture_2)
        drawButtonPicture(window, look > 1 ? button->alternate_picture : button->picture, button->rect.left, button->rect.top);
    else
        G_Draw_Button_Graphic_X(button->state > 2 ? button->alternate_picture : button->picture, button->rect.left - 1,
                                button->rect.top - 1, look);
    ClipRect_portRect(window);
    SetPort(remembered);
}

void Old_Style_Buttons::Draw_buttons()
{
    for (SInt32 index = 0; index < kOld_Style_Button_Slots; ++index)
        if (c_buttons_x[static_cast<std::size_t>(index)])
            Draw_a_button_X(index);
}

void Old_Style_Buttons::Get_Button_Rect(SInt32 index, Rect& r, Rect& r2) const
{
    const Old_Style_Button* button = slot(index, "Get_Button_Rect");
    r = button ? button->rect : Rect{0, 0, 0, 0};
    r2 = r;
}

SInt32 Old_Style_Buttons::Get_Button_Point_is_in(Point where, SInt32& kind) const
{
    for (SInt32 index = 0; index < kOld_Style_Button_Slots; ++index) {
        const Old_Style_Button* button = c_buttons_x[static_cast<std::size_t>(index)].get();
        if (button && buttonHolds(button->rect, where)) {
            kind = button->kind;
            return index;
        }
    }
    return -1;
}

SInt32 Old_Style_Buttons::indexUnderMouse() const
{
    SInt32 kind = 0;
    return Get_Button_Point_is_in(mouseInWindow(Button_X_Window()), kind);
}

void Old_Style_Buttons::trackPress(SInt32 index, SInt32 on, SInt32 off)
{
    const WindowRef window = Button_X_Window();
    const Old_Style_Button* button = Button_X(index);
    Point last = mouseInWindow(window);
    while (Button_OSX() && IsValidWindowPtr(window)) {
        const Point now = mouseInWindow(window);
        if (now.h == last.h && now.v == last.v)
            continue;
        last = now;
        Set_Button_State_v2(index, buttonHolds(button->rect, now) ? on : off, 1, 1);
    }
}

SInt32 Old_Style_Buttons::Get_Button_RELEASED_in(Point where)
{
    SInt32 kind = 0;
    const SInt32 index = Get_Button_Point_is_in(where, kind);
    if (index < 0)
        return -1;
    const WindowRef window = Button_X_Window();
    const SInt32 before = clampState(Button_X(index)->state);
    const SInt32 pressed = clampState(before + 1);
    Set_Button_State_v2(index, pressed, 1, 1);
    trackPress(index, pressed, before);
    if (!IsValidWindowPtr(window))
        return -1;   // none, or closed meanwhile and its object with it
    platform::eventPump().sleep(kReleasePause);
    Set_Button_State_v2(index, before, 1, 1);
    return indexUnderMouse();
}

SInt32 Old_Style_Buttons::Handle_Action_Down_while_in_Button_v2(Point where)
{
    SInt32 kind = 0;
    const SInt32 index = Get_Button_Point_is_in(where, kind);
    if (index < 0)
        return -1;
    const WindowRef window = Button_X_Window();
    Set_Button_State_v2(index, 2, 1, 1);
    trackPress(index, 2, 1);
    if (!IsValidWindowPtr(window))
        return -1;
    platform::eventPump().sleep(kReleasePause);
    Set_Button_State_v2(index, 1, 1, 1);
    return indexUnderMouse();
}

SInt32 Old_Style_Buttons::Handle_Click_in_Button_X(Point where)
{
    SInt32 kind = 0;
    const SInt32 index = Get_Button_Point_is_in(where, kind);
    if (index < 0 || Is_Button_X_dimmed(index))
        return -1;
    const WindowRef window = Button_X_Window();
    const auto holdUntilRelease = [&](SInt32 during, SInt32 after) {
        Set_Button_State_v2(index, during, 1, 1);
        while (Button_OSX() && IsValidWindowPtr(window)) {
        }
        if (IsValidWindowPtr(window))
            Set_Button_State_v2(index, after, 1, 1);
    };
    switch (kind) {
    case kButton_X_Push:
        Get_Button_RELEASED_in(where);
        break;
    case kButton_X_Hold:
        Handle_Action_Down_while_in_Button_v2(where);
        break;
    case kButton_X_Momentary:
        holdUntilRelease(2, 1);
        break;
    case kButton_X_Toggle: {
        const SInt32 before = Button_X(index)->state;
        if (Get_Button_RELEASED_in(where) == index)
            Set_Button_State_v2(index, before <= 1 ? before + 2 : 1, 1, 1);
        break;
    }
    case kButton_X_Held_Flag:
        holdUntilRelease(1, 0);
        break;
    default:
        break;
    }
    return index;
}

SInt32 Old_Style_Buttons::Get_Button_State(SInt32 index, SInt32& state) const
{
    const Old_Style_Button* button = slot(index, "Get_Button_State");
    if (!button)
        return 0;
    state = button->state;
    return 1;
}

void Old_Style_Buttons::Set_Button_State_v2(SInt32 index, SInt32 state, SInt32 draw, SInt32 onlyIfChanged)
{
    Old_Style_Button* button = slot(index, "Set_Button_State_v2");
    if (!button)
        return;
    state = clampState(state);
    if (onlyIfChanged && state == button->state)
        return;
    button->state = state;
    if (draw)
        Draw_a_button_X(index);
    else if (IsValidWindowPtr(Button_X_Window()))
        std::ignore = InvalWindowRect(Button_X_Window(), &button->rect);
}

void Old_Style_Buttons::Draw_Button_Down_Up_Down(SInt32 index, SInt32 state)
{
    Set_Button_State_v2(index, state, 1, 1);
}

void Old_Style_Buttons::Push_the_Button(SInt32 index)
{
    if (const Old_Style_Button* button = slot(index, "Push_the_Button"))
        Set_Button_State_v2(index, button->state + 1, 1, 1);
}

void Old_Style_Buttons::Set_Button_Status_To_FLAT_v2(SInt32 index, SInt32 draw, SInt32 onlyIfChanged)
{
    if (const Old_Style_Button* button = slot(index, "Set_Button_Status_To_FLAT_v2"))
        Set_Button_State_v2(index, button->state > 3 ? 4 : 0, draw, onlyIfChanged);
}

void Old_Style_Buttons::Set_Button_Status_To_UP_v2(SInt32 index, SInt32 draw, SInt32 onlyIfChanged)
{
    if (const Old_Style_Button* button = slot(index, "Set_Button_Status_To_UP_v2"))
        Set_Button_State_v2(index, button->state > 3 ? 5 : 1, draw, onlyIfChanged);
}

SInt32 Old_Style_Buttons::Set_all_other_buttons_to_FLAT_v2(SInt32 index, SInt32 draw, SInt32 onlyIfChanged)
{
    for (SInt32 other = 0; other < kOld_Style_Button_Slots; ++other)
        if (other != index && c_buttons_x[static_cast<std::size_t>(other)])
            Set_Button_Status_To_FLAT_v2(other, draw, onlyIfChanged);
    return 0;
}

SInt32 Old_Style_Buttons::Is_Button_X_dimmed(SInt32 index) const
{
    const Old_Style_Button* button = slot(index, "Is_Button_X_dimmed");
    return button && button->dimmed ? 1 : 0;
}

SInt32 Old_Style_Buttons::Dim_Button_X(SInt32, SInt32, SInt32, SInt32) const
{
    return 0;
}

void Old_Style_Buttons::Show_Button(SInt32 index)
{
    Old_Style_Button* button = slot(index, "Show_Button");
    if (!button || button->rect.right > kHiddenRightEdge)
        return;
    shiftSideways(button->rect, kButton_X_Hide_Shift);
    Draw_a_button_X(index);
}

void Old_Style_Buttons::Hide_Button(SInt32 index)
{
    Old_Style_Button* button = slot(index, "Hide_Button");
    if (!button || button->rect.right <= kHiddenRightEdge)
        return;
    if (IsValidWindowPtr(Button_X_Window()))
        std::ignore = InvalWindowRect(Button_X_Window(), &button->rect);
    shiftSideways(button->rect, -kButton_X_Hide_Shift);
}

void Old_Style_Buttons::Set_Button_Focus(SInt32 index, SInt32 value, SInt32 clearOthers)
{
    Old_Style_Button* button = slot(index, "Set_Button_Focus");
    if (!button)
        return;
    if (clearOthers)
        for (auto& each : c_buttons_x)
            if (each)
                each->focus = 0;
    button->focus = value;
}

void Old_Style_Buttons::Get_Button_Text(SInt32 index, Str255 text) const
{
    const Old_Style_Button* button = slot(index, "Get_Button_Text");
    if (button)
        Copy_(text, button->text);
    else
        text[0] = 0;
}

void Old_Style_Buttons::Set_Button_Text_To(SInt32 index, ConstStr255Param text)
{
    if (Old_Style_Button* button = slot(index, "Set_Button_Text_To"); button && text)
        Copy_(button->text, text);
}
