#include "codewindow/legacy/code_input_messages.h"

#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_editing.h"
#include "codewindow/legacy/code_input_keys.h"
#include "core/xml_elements.h"
#include "platform/appkit/views/window.h"
#include "remote/outbound_connections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

SInt32 g_CODE_INPUT__remote_TAB_in_progress = 0;
SInt32 g_CODE_WINDOW_buttons_need_redrawing__from_script = 0;

namespace {

constexpr UInt16 kHighestColourComponent = 65000;

bool sameText(CFStringRef a, CFStringRef b)
{
    return a && b && CFStringCompare(a, b, 0) == kCFCompareEqualTo;
}

bool hasName(const Click_Object_class__& button, CFStringRef name)
{
    return sameText(button.primaryName(), name);
}

bool isEmpty(CFStringRef text)
{
    return !text || CFStringGetLength(text) == 0;
}

CFRef<CFStringRef> titleOf(const Code_Input_class__& window)
{
    NSWindow* host = NSWindow::fromWindowRef(window.c_window);
    return host && host->title() ? CFRef<CFStringRef>::retain(host->title()) : CFRef<CFStringRef>{};
}

// The legacy windows a message with that title addresses: those with the title, or all.
std::vector<Code_Input_class__*> addressedWindows(CFStringRef title)
{
    std::vector<Code_Input_class__*> windows = CODE_INPUT__All_Windows();
    if (!isEmpty(title))
        std::erase_if(windows, [title](const Code_Input_class__* w) { return !sameText(titleOf(*w).get(), title); });
    return windows;
}

void requestRedraw(Code_Input_class__& window)
{
    ++window.c_pending_redraws;
    g_CODE_WINDOW_buttons_need_redrawing__from_script = 1;
}

// The button's display output becomes a copy of the text, or is cleared for none; with redraw,
// the change is to be drawn.
void setDisplayOutput(Code_Input_class__& window, Click_Object_class__& button, CFStringRef text, bool redraw)
{
    button.c_display_output_cfMut = {};
    if (!isEmpty(text))
        button.c_display_output_cfMut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
    if (redraw)
        requestRedraw(window);
}

}  // namespace

// ---- Message texts ----

CFStringRef CODE_INPUT__Create_Code_Message(CFStringRef name, bool down, const Rect& r)
{
    if (isEmpty(name))
        return nullptr;
    const CFRef<CFStringRef> escaped = CFRef<CFStringRef>::adopt(STR__encodeAsHTML(name));
    return CFStringCreateWithFormat(
        nullptr, nullptr,
        CFSTR("<CD_MSG><CD_Name>%@</CD_Name><CD_state>%d</CD_state><CD_top>%d</CD_top><CD_left>%d</CD_left>"
              "<CD_bot>%d</CD_bot><CD_right>%d</CD_right></CD_MSG>"),
        escaped.get(), down ? 1 : 0, r.top, r.left, r.bottom, r.right);
}

CFStringRef CODE_INPUT__Create_Code_Button_Message(const Code_Input_class__& window, SInt32 number)
{
    const Click_Object_class__* button = window.button(number);
    return button ? CODE_INPUT__Create_Code_Message(button->primaryName(), button->c_selection_State != 0, button->c_rect) : nullptr;
}

CFStringRef CODE_INPUT__Create_TAB_Message()
{
    return CFStringCreateWithUTF8("<CD_MSG><CD_TAB>1</CD_TAB></CD_MSG>");
}

// ---- Sending ----

void COMM__send_Code_message(CFStringRef name, bool down, const Rect& rect)
{
    if (!g_COMM_communication_is_ON)
        return;
    const CFRef<CFStringRef> message = CFRef<CFStringRef>::adopt(CODE_INPUT__Create_Code_Message(name, down, rect));
    if (message)
        COMM__client_connections().send_Packet_Code(CFStringToUTF8(message.get()));
}

SInt32 COMM__send_Code_Button_message(const Code_Input_class__& window, SInt32 number)
{
    if (const Click_Object_class__* button = window.button(number))
        COMM__send_Code_message(button->primaryName(), button->c_selection_State != 0, button->c_rect);
    return 0;
}

SInt32 COMM__send_TAB_to_Code_Input_Windows()
{
    if (g_CODE_INPUT__remote_TAB_in_progress || !g_COMM_communication_is_ON)
        return 0;
    const CFRef<CFStringRef> message = CFRef<CFStringRef>::adopt(CODE_INPUT__Create_TAB_Message());
    COMM__client_connections().send_Packet_Code(CFStringToUTF8(message.get()));
    return 0;
}

// ---- Receiving ----

void CODE_INPUT__Respond_to_Remote_Button(Code_Input_class__& window, CFStringRef name, SInt32 state, const Rect& rect)
{
    if (window.c_coding_mode == kCodingModeEdit)
        return;
    const SInt32 number = Get_Closest_Button_with_Name(window, name, rect);
    if (number && window.button(number)->c_selection_State != state)
        Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(window, number, 1, 1);
}

void CODE_INPUT__Respond_to_Remote_TAB(Code_Input_class__& window)
{
    const SInt32 before = g_CODE_INPUT__remote_TAB_in_progress;
    g_CODE_INPUT__remote_TAB_in_progress = 1;
    Do_TAB_All_Objects_Up_Single(window);
    g_CODE_INPUT__remote_TAB_in_progress = before;
}

double Rect_Get_distance_between_centres(const Rect& a, const Rect& b)
{
    const double dh = (a.left + a.right) / 2.0 - (b.left + b.right) / 2.0;
    const double dv = (a.top + a.bottom) / 2.0 - (b.top + b.bottom) / 2.0;
    return std::hypot(dh, dv);
}

SInt32 Get_Closest_Button_with_Name(const Code_Input_class__& window, CFStringRef name, const Rect& rect)
{
    SInt32 closest = 0;
    double closestDistance = std::numeric_limits<double>::infinity();
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        const Click_Object_class__& button = *window.button(i);
        if (!button.c_visible || !hasName(button, name))
            continue;
        if (const double distance = Rect_Get_distance_between_centres(button.c_rect, rect); distance <= closestDistance) {
            closest = i;
            closestDistance = distance;
        }
    }
    return closest;
}

// ---- Data messages ----

SInt32 Get_CIW_Button_with_Name_y704(const Code_Input_class__& window, CFStringRef name)
{
    for (SInt32 i = window.Nu_Objects(); i >= 1; --i)
        if (hasName(*window.button(i), name))
            return i;
    return 0;
}

Code_Input_class__* DATA_MESSAGE__Get_Suitable_WindowRef_with_Name(CFStringRef title)
{
    if (isEmpty(title))
        return nullptr;
    for (Code_Input_class__* window : CODE_INPUT__All_Windows())
        if (sameText(titleOf(*window).get(), title))
            return window;
    return nullptr;
}

void DATA_MESSAGE__Send_Message_to_Button(CFStringRef windowTitle, CFStringRef buttonName, CFStringRef text)
{
    if (isEmpty(windowTitle)) {
        for (Code_Input_class__* window : CODE_INPUT__All_Windows())
            DATA_MESSAGE__Send_Message_to_Button(*window, buttonName, text, true);
    } else if (Code_Input_class__* window = DATA_MESSAGE__Get_Suitable_WindowRef_with_Name(windowTitle)) {
        DATA_MESSAGE__Send_Message_to_Button(*window, buttonName, text, true);
    }
}

void DATA_MESSAGE__Send_Message_to_Button(CFStringRef windowTitle, CFStringRef buttonName, double number)
{
    const double magnitude = std::fabs(number);
    const int decimals = number == std::trunc(number) ? 0 : magnitude >= 10 ? 2 : magnitude >= 1 ? 3 : 4;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, number);
    const CFRef<CFStringRef> message = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    DATA_MESSAGE__Send_Message_to_Button(windowTitle, buttonName, message.get());
}

SInt32 DATA_MESSAGE__Send_Message_to_Button(Code_Input_class__& window, CFStringRef buttonName, CFStringRef text,
                                            bool redraw)
{
    const SInt32 number = Get_CIW_Button_with_Name_y704(window, buttonName);
    if (!number)
        return -1;
    setDisplayOutput(window, *window.button(number), text, redraw);
    return 0;
}

SInt32 DATA_MESSAGE__Send_Message_to_Button(Code_Input_class__& window, SInt32 number, CFStringRef text, bool redraw)
{
    Click_Object_class__* button = window.button(number);
    if (!button)
        return -1;
    setDisplayOutput(window, *button, text, redraw);
    return text ? 0 : -1;
}

void DATA_MESSAGE__Clear_All_messages(Code_Input_class__& window, bool redraw)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        window.button(i)->c_display_output_cfMut = {};
    if (redraw)
        window.announceChange();
}

void DATA_MESSAGE__Set_Code_Button_TEXT_Colour(CFStringRef windowTitle, CFStringRef buttonName, RGBColor colour)
{
    for (Code_Input_class__* window : addressedWindows(windowTitle))
        for (SInt32 i = 1; i <= window->Nu_Objects(); ++i)
            if (Click_Object_class__& button = *window->button(i); hasName(button, buttonName)) {
                button.c_name_colour = colour;
                requestRedraw(*window);
            }
}

void DATA_MESSAGE__Set_Code_Button_Colour(CFStringRef windowTitle, CFStringRef buttonName, RGBColor colour)
{
    for (Code_Input_class__* window : addressedWindows(windowTitle))
        for (SInt32 i = 1; i <= window->Nu_Objects(); ++i)
            if (const Click_Object_class__& button = *window->button(i); hasName(button, buttonName)) {
                Recreate_Object_Pict(*window, i, CODE_INPUT__Window_Rect(*window, button), colour);
                requestRedraw(*window);
            }
}

SInt32 Recreate_Object_Pict(Code_Input_class__& window, SInt32 number, const Rect& windowRect, RGBColor colour)
{
    colour.red = std::min(colour.red, kHighestColourComponent);
    colour.green = std::min(colour.green, kHighestColourComponent);
    colour.blue = std::min(colour.blue, kHighestColourComponent);
    Click_Object_class__* button = window.button(number);
    if (!button || !button->c_old_button_flags)
        return -1;
    // A plain button's picture is its colour: no stored artwork is kept for it.
    button->c_pic_H.clear();
    button->c_pic_CGImage = {};
    button->c_overlay_colour = colour;
    CODE_INPUT__Set_Window_Rect(window, number, windowRect);
    return 0;
}

// ---- The idle redraw ----

void CODE_WINDOW__Draw_Code_Windows_that_need_redrawing()
{
    g_CODE_WINDOW_buttons_need_redrawing__from_script = 0;
    for (Code_Input_class__* window : CODE_INPUT__All_Windows()) {
        if (window->c_pending_redraws)
            window->announceChange();
        window->c_pending_redraws = 0;
    }
}
