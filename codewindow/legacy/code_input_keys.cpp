#include "codewindow/legacy/code_input_keys.h"

#include "model/capture/legacy_capture_state.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_editing.h"
#include "codewindow/legacy/code_input_modes.h"
#include "codewindow/legacy/code_input_printing.h"
#include "codewindow/legacy/services.h"
#include "core/input_state.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/windows/forwarding_window_kind.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

namespace {

constexpr UInt8 kEnter = 3;
constexpr UInt8 kBackspace = 8;
constexpr UInt8 kReturn = 13;
constexpr UInt8 kLeftArrow = 28;
constexpr UInt8 kRightArrow = 29;
constexpr UInt8 kUpArrow = 30;
constexpr UInt8 kDownArrow = 31;
constexpr std::size_t kLeadBoxLength = 4;   // more than this many characters take no more keys

struct KeyModifiers {
    bool command, shift, option, control;
};

KeyModifiers modifiersOf(UInt32 modifiers)
{
    return {(modifiers & cmdKey) != 0, (modifiers & shiftKey) != 0, (modifiers & optionKey) != 0,
            (modifiers & controlKey) != 0};
}

bool codes(SInt32 mode)
{
    return mode == kCodingModeCode || mode == kCodingModeLabel || mode == kCodingModeCapture;
}

// Control with the arrows changes the layer of the selected buttons: left to the back, right to
// the front, up one step forward, down one step back.
bool layerKey(Code_Input_class__& window, UInt8 character)
{
    switch (character) {
    case kLeftArrow: Move_Selected_Objects_LAYER(window, kLayerToBack); return true;
    case kRightArrow: Move_Selected_Objects_LAYER(window, kLayerToFront); return true;
    case kUpArrow: Move_Selected_Objects_LAYER(window, kLayerForward); return true;
    case kDownArrow: Move_Selected_Objects_LAYER(window, kLayerBackward); return true;
    default: return false;
    }
}

bool editKey(Code_Input_class__& window, UInt8 character, UInt32 modifiers)
{
    if (character == kBackspace) {
        window.Delete_Hidden_Objects();
        Do_Key_Down_DELETE(window);
        return true;
    }
    if (modifiers & controlKey)
        return layerKey(window, character);
    const SInt32 step = (modifiers & optionKey) ? 5 : 1;
    switch (character) {
    case kLeftArrow: Move_Selected_Objects_POSITION(window, -step, 0); return true;
    case kRightArrow: Move_Selected_Objects_POSITION(window, step, 0); return true;
    case kUpArrow: Move_Selected_Objects_POSITION(window, 0, -step); return true;
    case kDownArrow: Move_Selected_Objects_POSITION(window, 0, step); return true;
    default: return false;
    }
}

class CodeInputWindowKind : public ForwardingWindowKind<Code_Input_class__, Code_Input_Object> {
public:
    // A capture under way may keep the window open; else it closes as a plain window.
    SInt32 close(WindowRef window) override { return codeWindowServices().keptOpenByCapture(window) ? 0 : -1; }
    bool printsPages() override { return true; }
    void printPage(WindowRef window, UInt32, CGContext* context, const PMRect& printRect, const PMRect& paper) override
    {
        CODE_INPUT__Print_Page(window, context, printRect, paper);
    }
    // The window's view draws its buttons again.
    void updateWindow(WindowRef windowRef) override
    {
        if (Code_Input_class__* window = object(windowRef))
            NSNotificationCenter::defaultCenter()->postNotificationName(kCodeInputChangedNotification, window);
    }
    void selectAll(WindowRef windowRef) override
    {
        if (Code_Input_class__* window = object(windowRef))
            Select_All(*window);
    }
};

}  // namespace

SInt32 Code_Input_class__::Assign_Key_Strokes_to_Click_Object(SInt32 number, bool command, bool shift, bool option,
                                                              bool control, SInt32 character, SInt32 keyCode)
{
    Click_Object_class__* b = button(number);
    if (!b)
        return -1;
    b->c_key_command = command;
    b->c_key_shift = shift;
    b->c_key_option = option;
    b->c_key_control = control;
    b->c_key_char = character;
    b->c_key_code = keyCode;
    return 0;
}

SInt32 Code_Input_class__::Clear_Key_Strokes_for_Click_Object(SInt32 number)
{
    return Assign_Key_Strokes_to_Click_Object(number, false, false, false, false, 0, -1);
}

SInt32 Code_Input_class__::Get_Key_Strokes_for_Click_Object(SInt32 number, UInt8& command, UInt8& shift, UInt8& option,
                                                            UInt8& control, SInt32& character, SInt32& keyCode) const
{
    const Click_Object_class__* b = button(number);
    if (!b)
        return -1;
    command = b->c_key_command;
    shift = b->c_key_shift;
    option = b->c_key_option;
    control = b->c_key_control;
    character = b->c_key_char;
    keyCode = b->c_key_code;
    return 0;
}

SInt32 Code_Input_class__::Get_Object_with_key_Assignment(bool command, bool shift, bool option, bool control,
                                                          SInt32 keyCode) const
{
    if (keyCode < 0)
        return 0;
    for (SInt32 i = 1; i <= Nu_Objects(); ++i) {
        const Click_Object_class__& b = *button(i);
        if (b.c_visible && b.c_key_code == keyCode && bool(b.c_key_command) == command && bool(b.c_key_shift) == shift &&
            bool(b.c_key_option) == option && bool(b.c_key_control) == control)
            return i;
    }
    return 0;
}

void Code_Input_class__::Do_Key_Down(UInt8 character, UInt16, UInt32 modifiers)
{
    if (c_lead_box_focused) {
        if (CODE_INPUT__Type_in_Default_Lead(*this, character, modifiers))
            announceChange();
        return;
    }
    if (c_coding_mode != kCodingModeEdit || !editKey(*this, character, modifiers))
        return;
    Move_Objects_POSITION_back_from_origin(*this, false);
    c_window_modified = 1;
    announceChange();
}

UInt32 CODE_INPUT__Classic_Modifiers(NSUInteger flags)
{
    return ((flags & NSEventModifierFlagCommand) ? cmdKey : 0u) | ((flags & NSEventModifierFlagShift) ? shiftKey : 0u) |
           ((flags & NSEventModifierFlagOption) ? optionKey : 0u) | ((flags & NSEventModifierFlagControl) ? controlKey : 0u);
}

SInt32 CODE_INPUT__Button_for_Key(const Code_Input_class__& window, UInt16 keyCode, UInt32 modifiers)
{
    const KeyModifiers held = modifiersOf(modifiers);
    return window.Get_Object_with_key_Assignment(held.command, held.shift, held.option, held.control, keyCode);
}

SInt32 CODE_INPUT__Handle_Hotkey(Code_Input_class__& window, UInt16 keyCode, UInt32 modifiers)
{
    const SInt32 number = CODE_INPUT__Button_for_Key(window, keyCode, modifiers);
    if (!number)
        return 0;
    if (!g_CAPTURING && !codes(window.c_coding_mode)) {
        Click_Object_class__& button = *window.button(number);
        button.c_selection_State = button.c_selection_State ? 0 : 1;
        window.Draw_SINGLE_Code_Object_(number);
    } else {
        Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(window, number, 0, 0);
    }
    return number;
}

SInt32 TAB__in_front_Timeline__to_next_instance_in_selected_row_and_start_Attached_Movie(UInt32 modifiers, bool force)
{
    if (!force && !TAB_Key())
        return 0;
    Time_Line__* timeline = Front_Timeline();
    const bool backward = (modifiers & shiftKey) && !(modifiers & optionKey);
    return timeline ? timeline->labelModeTabToNextInstanceInSelectedRows(
                          backward, [](double start) { return KQSetFullScreenMovieTimeIfUsingLabelMode(start) != 0; })
                    : 0;
}

void CODE_INPUT__Do_TAB_All_Objects_Up(UInt32 modifiers)
{
    const auto windows = CODE_INPUT__All_Windows();
    if (!windows.empty() && windows.front()->c_coding_mode == kCodingModeLabel) {
        TAB__in_front_Timeline__to_next_instance_in_selected_row_and_start_Attached_Movie(modifiers, true);
        return;
    }
    if (modifiers & controlKey)
        return;
    for (Code_Input_class__* window : windows)
        Do_TAB_All_Objects_Up_Single(*window);
}

void Do_TAB_All_Objects_Up_Single(Code_Input_class__& window)
{
    if (codes(window.c_coding_mode))
        Set_All_objects_to_UP_while_CODING_or_CAPTURING(window);
    else
        CLEAR_All_Objects__to_Up_with_ESC_KEY(window);
}

SInt32 CLEAR_All_Objects__to_Up_for_Front_CODE_INPUT_Window_with_ESC_KEY()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        WindowRef ref = window->windowRef_();
        if (windowType_BASE(ref) == FLOATING_DIALOG_WINDOW && window->isVisible())
            return 0;
        if (Code_Input_class__* legacy = Code_Input_Object(ref)) {
            CLEAR_All_Objects__to_Up_with_ESC_KEY(*legacy);
            return 1;
        }
    }
    return 1;
}

bool CODE_INPUT__Type_in_Default_Lead(Code_Input_class__& window, UInt8 character, UInt32 modifiers)
{
    std::string& text = window.c_default_lead_time_text;
    if (character == kReturn || character == kEnter)
        return false;
    // Command keys are the menus' (copy, paste, save, quit): they leave the text as it is.
    if (modifiers & cmdKey)
        return false;
    const bool digit = character >= '0' && character <= '9';
    const bool point = character == '.' && text.find('.') == std::string::npos;
    if (!digit && !point && character != kBackspace)
        return false;
    if (character == kBackspace) {
        if (text.empty())
            return false;
        text.pop_back();
    } else if (text.size() > kLeadBoxLength) {
        return false;
    } else {
        text.push_back(static_cast<char>(character));
    }
    window.c_window_modified = 1;
    const double lead = window.Get_Default_lead_Time();
    if (lead > kCodeInputMaximumLead || lead < 0)
        text = "300";
    return true;
}

void CODE_INPUT__Register_Window_Kind()
{
    WINDOW__Register_Kind(CODE_INPUT_WINDOW, std::make_unique<CodeInputWindowKind>());
}
