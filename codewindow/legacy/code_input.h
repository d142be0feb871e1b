// The legacy code window: a free arrangement of buttons (Click_Object_class__) in one window
// object (Code_Input_class__, full window type 119 on base type 102).
//
// - Buttons are numbered from 1 in list order; links, stored labels and the press history refer
//   to them by number, and a number outside 1 to Nu_Objects() is ignored quietly (accessors
//   answer 0, -1 or null and change nothing).
// - While the window closes (c_closing), Nu_Objects() is 0, so nothing is pressed or coded.
// - A button is down (coding) or selected (editing) when c_selection_State is 1.
// - Settings that the undo of coding restores keep a memorised copy (c_memo_…).
// - The model holds its window only as a reference; a change that should show is announced by
//   kCodeInputChangedNotification with the window object as its object; a change of some buttons'
//   states alone, by kCodeInputButtonsFlaggedNotification for the buttons flagged c_needs_drawing.
// Main thread only.
#pragma once

#include "codewindow/legacy/front_coding_mode.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"
#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

enum : SInt32 {
    kCodeButtonType = 10,
    kLabelButtonType = 14,
    kInactiveButtonType = 18,
    kGroupLabelButtonType = 20,
};

// Coding modes of the legacy window (capture coding, 4, is kCodingModeCapture).
enum : SInt32 {
    kCodingModeCode = 1,
    kCodingModeLabel = 2,
    kCodingModeEdit = 3,
};

// The links that a held link picture of the button editor shows.
enum : SInt32 {
    kLinkPictureActivation = 1,
    kLinkPictureExclusive = 2,
};

inline constexpr SInt32 kAlternateNamesCount = 21;
inline constexpr SInt32 kPressHistoryLength = 30;
inline constexpr SInt16 kCodeInputRibbonHeight = 106;
// Labels pressed less than this apart count as pressed together.
inline constexpr double MIN_TIME_DIFFERENCE_TO_LINK_LABELS = 1e-8;

// Posted (object: the Code_Input_class__) after a change that the window should show.
extern const CFStringRef kCodeInputChangedNotification;
// Posted (object: the Code_Input_class__) when only the buttons flagged c_needs_drawing changed;
// the flags are cleared once it has been heard.
extern const CFStringRef kCodeInputButtonsFlaggedNotification;

// One name of a button: the short 8-bit name (at most 255 bytes, Mac Roman) and its wide form,
// which is authoritative.
struct Alternate_Object_name_class {
    std::string name;
    CFRef<CFMutableStringRef> c_BuGr_Name_cf;

    // The short name from the wide one: 0, or -1 (nothing changed) when there is none.
    SInt32 Copy_CF_to_pStr_BuGr_Name();
    // The wide name from the short one. 0.
    SInt32 Copy_pStr_to_CF_BuGr_Name();
    void setName(CFStringRef text);
    // Takes the wide name as it is (no copy), and the short name from it.
    void takeName(CFRef<CFMutableStringRef> text);
};

// One label stored on a down code button until its code becomes an instance.
struct Object_Label_Group_class_CIW {
    std::string label;
    CFRef<CFMutableStringRef> c_label_cf;
    double c_label_time = 0;
    SInt32 c_label_type = 0;
    SInt32 c_linked_to_next = 0;
    WindowRef c_label_window = nullptr;
    SInt32 c_label_button = 0;
};

// One link entry: the number of the linked button.
struct CONNECTED_button_class {
    SInt32 c_button_number = 0;
};
using Connected_Button_List = std::vector<CONNECTED_button_class>;

struct Code_Input_Button_History_class {
    SInt32 c_button = 0;
    SInt32 c_state_before = 0;
};

class Click_Object_class__ {
public:
    Click_Object_class__();

    WindowRef c_code_window = nullptr;
    std::array<Alternate_Object_name_class, kAlternateNamesCount> c_alternate_names;
    CFRef<CFMutableStringRef> c_display_output_cfMut;
    CFRef<CFStringRef> c_intance_free_text_cfStr;
    std::string c_unique_ID;
    SInt32 c_last_number = 0;
    SInt32 c_object_flag = 0;
    SInt32 c_visible = 1;
    SInt32 c_name_X_offset = 0, c_name_Y_offset = 0;
    double c_real_secondsN_FIRST_DOWN = 0, c_memo_real_secondsN_FIRST_DOWN = 0;
    double c_real_secondsN_LAG_RESTART = 0, c_memo_real_secondsN_LAG_RESTART = 0;
    double c_real_secondsN_UP = 0, c_memo_real_secondsN_UP = 0;
    double c_last_instance_start = 0, c_last_instance_end = 0, c_memo_last_instance_end = 0;
    double c_last_press_secs = 0;
    Rect c_rect{}, c_memo_rect{};
    std::string c_pic_H;   // the picture's bytes as stored in the file
    mutable CFRef<CGImageRef> c_pic_CGImage;   // the picture drawn, its white clear; made on first drawing, emptied with c_pic_H
    SInt32 c_focus_hilite = 0;
    SInt32 c_lag_extended = 0, c_memo_lag_extended = 0;
    SInt32 c_releasing_all = 0;
    SInt32 c_after_the_fact = 0, c_memo_after_the_fact = 0;
    SInt32 c_movie_parts_at_DOWN = 0, c_movie_parts_at_UP = 0;
    SInt32 c_FIRE_ORDER_Flag__f = 0;
    SInt32 c_object_type = kCodeButtonType;
    SInt32 c_old_button_flags = 0;
    SInt32 c_nu_names_in_use = 1;
    std::vector<Object_Label_Group_class_CIW> c_labels_index, c_labels_memo_index;
    Connected_Button_List c_EXCLUSIVE_LINK__Buttons_List, c_memo_EXCLUSIVE_LINK__Buttons_List;
    Connected_Button_List c_ACTIVATE__Buttons_List, c_memo_ACTIVATE__Buttons_List;
    SInt32 c_own_lead_time_ON = 0;
    SInt32 c_auto_populate_ON = 0;
    SInt32 c_live_transcription_ON = 0;
    SInt32 c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON = 0;
    SInt32 c_BLOCK_ALL_LABELS_ON = 0;
    SInt32 c_lag_time_ON = 0;
    SInt32 c_reactive_lag_time_flag = 1;
    SInt32 c_reactivating = 0;
    SInt32 c_lag_released_by_timer = 0;
    double c_lag_remaining_fraction = 0;
    double c_lead_time_secs = 2.0;
    double c_lag_time_secs = 0;
    SInt32 c_selection_State = 0, c_memo_selection_State = 0;
    UInt8 c_key_command = 0, c_key_shift = 0, c_key_option = 0, c_key_control = 0;
    SInt32 c_key_char = 0;
    SInt32 c_key_code = -1;
    RGBColor c_overlay_colour{10000, 60000, 40000};
    RGBColor c_name_colour{0, 0, 100};
    RGBColor c_keys_colour{40000, 0, 0};
    SInt32 c_font_size = 10;
    SInt32 c_display_output_font_size = 10;
    SInt32 c_framed = 0;
    SInt32 c_locked = 0;
    SInt32 c_name_visible = 1;
    SInt32 c_show_keys = 1;
    SInt32 c_show_type_identifier = 1;
    SInt32 c_display_output_ON = 0;
    SInt32 c_wrap_text = 0;
    SInt32 c_last_lag_draw_tick = 0;
    SInt32 c_needs_drawing = 0;
    SInt32 c_quiet_release = 0;
    SInt32 c_show_lock_pict = 0;    // a refused move or delete of a locked button shows the lock
    SInt32 c_temp_hilite = 0;       // 2 tinted, 1 faded while a new button is dragged from the ribbon
    SInt32 c_show_key_state = 0;    // while the keys ribbon button is held: faded without a hotkey
    SInt32 c_duplicate = 0;         // earlier visible buttons of its type with the same name 1
    SInt32 c_layer_move_flag = 0;
    SInt32 c_surround_margin = 5;   // reach of the outlines outside the button: what is erased with it

    // The clipboard's picture ('PICT') becomes the button's picture; a console line when it has one
    // already. 0 (nothing changes when the picture flavour is empty), or the clipboard's error.
    [[nodiscard]] OSStatus Copy_PICT_in_ClipBoard_to_Pic_Handle();

    bool isCode() const { return c_object_type == kCodeButtonType; }
    bool isLabel() const { return c_object_type == kLabelButtonType || c_object_type == kGroupLabelButtonType; }
    bool isLagCode() const { return isCode() && c_lag_time_ON; }
    // Name 1's wide form (null when it has none).
    CFStringRef primaryName() const { return c_alternate_names[0].c_BuGr_Name_cf.get(); }
    void setPrimaryName(CFStringRef name) { c_alternate_names[0].setName(name); }

    // The coding state that the undo of coding restores.
    void Memorise_button_details__when_coding();
    void UNDO___ALL_button_details__when_coding();
    void Clear_Labels_stored_in_click_Object() { c_labels_index.clear(); }
    // Stored labels of the type first, then by time; equal entries keep their order. 0.
    SInt32 Bubble_Sort_Label_CIW_Type_to_top(SInt32 type);
    // c_linked_to_next: 1 when the next stored label's time is less than
    // MIN_TIME_DIFFERENCE_TO_LINK_LABELS away, else 0 (the last one 0). 0.
    SInt32 Set_flags___Link_with_next_label();
};

// A picture button of the ribbon (codewindow/legacy/code_input_ribbon.cpp).
struct CodeInputRibbonButton {
    SInt32 number = 0;
    CFStringRef title = nullptr;     // untranslated; null for the transparency buttons
    CFStringRef picture = nullptr;   // resource name
    SInt32 kind = 0;                 // 0 acts on release inside it, 4 opens a menu on mouse down
    bool highlights = false;         // shows the highlight colour while on
    RGBColor highlight{};
    Rect rect{};                     // window coordinates, y down
    bool dimmed = false;
    bool pressed = false;            // followed from mouse down to release
};

class Code_Input_class__ {
public:
    Code_Input_class__();
    ~Code_Input_class__();
    Code_Input_class__(const Code_Input_class__&) = delete;
    Code_Input_class__& operator=(const Code_Input_class__&) = delete;

    WindowRef c_window = nullptr;   // the registered window; null for a window object alone
    std::string c_file_path;        // the document's file; empty until opened or saved
    SInt32 c_closing = 0;
    SInt32 c_coding_mode = kCodingModeEdit;
    SInt32 dont_ask_to_convert_flag = 0;
    std::array<Code_Input_Button_History_class, kPressHistoryLength> c_history{};
    double c_last_capture_coding_time = 0;
    std::string c_default_lead_time_text = "0";   // the text of the "Default lead" box
    SInt32 c_all_up_in_progress = 0;
    SInt32 c_hide_links = 0;
    SInt32 c_bottom_bar_height = 20;
    SInt32 c_Menu_choice_for_MATRIX_popup_menu = 1;
    SInt32 c_window_modified = 0;
    SInt32 c_activation_counter = 0;
    SInt32 c_link_walk_depth = 0;
    SInt32 c_activation_in_progress = 0;
    SInt32 c_undo_button = 0;
    SInt16 c_vertical_offset = 0, c_horizontal_offset = 0;   // scroll offsets, 0 or negative
    SInt16 c_ribbon_height = kCodeInputRibbonHeight;
    SInt32 c_lead_box_focused = 0;   // typed keys go to the "Default lead" box
    Rect c_window_rect{};   // the content area in global coordinates, as stored in the file
    NSRect c_unzoomed_rect{};   // the frame before the last zoom; empty when none is remembered
    double c_alpha = 1.0;
    std::vector<CodeInputRibbonButton> c_ribbon_buttons;
    SInt32 c_ribbon_click_in_progress = 0;
    Rect c_drag_select_Rect{};       // the rubber band (window coordinates); empty when none
    SInt32 c_info_button = 0;        // the button the information strip describes, 0 none
    SInt32 c_link_display_ON = 0;    // the links ribbon button is held
    // While a link picture of the button editor is held: the button whose links of that kind show
    // alone over the faded content (0 none).
    SInt32 c_link_picture_button = 0;
    SInt32 c_link_picture_kind = 0;  // kLinkPictureActivation or kLinkPictureExclusive
    SInt32 c_popup_menu_choice = 0;  // the context menu item chosen last, from 1
    SInt32 c_popup_info_in_progress = 0;
    SInt32 c_pending_redraws = 0;

    // Buttons.
    SInt32 Nu_Objects() const;
    // The button of that number, or null.
    Click_Object_class__* button(SInt32 number) const;
    // Appends a button with the defaults, named "Button 001" (numbers from 100 on unpadded), and
    // marks the window modified. Its number.
    SInt32 Add_New_Code_Object();
    // Removes the buttons and the links that name them; the others are renumbered.
    void Delete_Hidden_Objects();
    void Remember_the_last_positions_of_all_Objects();
    // Puts the buttons in a new order, given as their present numbers (a permutation of 1 to
    // Nu_Objects(); anything else changes nothing); links follow their buttons.
    void Reorder_Objects(const std::vector<SInt32>& order);

    SInt32 A_code_button_is_down() const;
    SInt32 Get_button_with_unique_ID(const std::string& identifier) const;
    SInt32 Get_unique_ID_for_button(SInt32 number, std::string& identifier) const;
    SInt32 Get_Button_number_from_Click_Object(const Click_Object_class__* button) const;
    // The button a new free-text entry window links to: of the visible code buttons with a name
    // that are down or after the fact, the one pressed last (later than 0), with that time; 0 and
    // time 0 when none (codewindow/legacy/free_text_entry_window.cpp).
    SInt32 Get_First_suitable_button_to_link_to_Free_Text_Entry_window(double& time) const;
    // A new copy of name 1 (the caller releases it); 0, or -1 for a bad number or no name.
    SInt32 Copy_Object_Name_cf(SInt32 number, CFStringRef& name) const;
    SInt32 Get_Object_Type(SInt32 number) const;
    void Toggle_Object(SInt32 number);
    SInt32 Get_Code_Object_Selection(SInt32 number) const;
    void Set_Object_Selection_for_ALL_Objects(SInt32 value);
    void Set_Object_Flag(SInt32 number, SInt32 value);
    SInt32 Get_Object_Flag(SInt32 number) const;
    SInt32 Get_Number_of_DOWN_LAG_buttons() const;
    SInt32 Get_First_Down_Button() const;
    SInt32 Get_Last_Down_Code_Button(double& time) const;
    // The "Default lead" text read as a decimal number; 0 when it is no number.
    double Get_Default_lead_Time() const;
    // The topmost visible button under a point of the window (window coordinates, y down), or 0.
    SInt32 Get_Code_Object_POINT_is_over(Point point) const;

    // Hotkeys (codewindow/legacy/code_input_keys.cpp); a bad number gives -1 and changes nothing.
    SInt32 Assign_Key_Strokes_to_Click_Object(SInt32 number, bool command, bool shift, bool option, bool control,
                                              SInt32 character, SInt32 keyCode);
    SInt32 Clear_Key_Strokes_for_Click_Object(SInt32 number);
    SInt32 Get_Key_Strokes_for_Click_Object(SInt32 number, UInt8& command, UInt8& shift, UInt8& option,
                                            UInt8& control, SInt32& character, SInt32& keyCode) const;
    // The first visible button with exactly that hotkey, or 0.
    SInt32 Get_Object_with_key_Assignment(bool command, bool shift, bool option, bool control, SInt32 keyCode) const;
    // The window's own keys: the "Default lead" box when it has the focus, else in edit mode
    // Backspace deletes the selected buttons and the arrows move them (Option: 5 pixels).
    void Do_Key_Down(UInt8 character, UInt16 keyCode, UInt32 modifiers);

    // The press history, newest first.
    void Update_Button_History_Data(SInt32 number);
    void Clear_Buton_Hostory();

    // The ribbon (codewindow/legacy/code_input_ribbon.cpp): defines and lays out its buttons; a
    // click released on a ribbon button acts by its number (classic modifiers of the click).
    void Initialise_Buttons();
    SInt32 Handle_Click_In_Ribbon(Point point, UInt32 modifiers);

    // Transient display flags of the buttons, set before a redraw; none redraws
    // (codewindow/legacy/code_input_button_drawing.cpp). c_temp_hilite of every button of the type.
    void Set_Temp_display_Hilight_state_012_for_object_type(SInt32 type, SInt32 state);
    void Set_Show_Key_State_for_All_Objects(SInt32 value);
    void Clear_all_FOCUS_hilight_flags_from_objects();
    void Clear_All_proportion_remaining_LAG_MARKERS();
    // 0, -1 for a number below 1, -2 above the count.
    SInt32 Set_Object_display_LOCK_pict(SInt32 number, SInt32 value);
    // The button and what it paints are drawn again: 0, -1 for a bad number; nothing while closing.
    SInt32 Draw_SINGLE_Code_Object_(SInt32 number);

    void announceChange() const;
    // Announces the buttons flagged c_needs_drawing (nothing while closing or when none is
    // flagged) and clears their flags.
    void Draw_All_Code_Objects_Flagged_for_Drawing();

private:
    std::vector<std::unique_ptr<Click_Object_class__>> c_OBJECT_index;
};

// The legacy window object of a window of type 119, or null.
Code_Input_class__* Code_Input_Object(WindowRef window);
// The button when the window is a legacy code window and the number is valid, else null.
Click_Object_class__* Get_Ptr_to_Code_Input_object(WindowRef window, SInt32 number);
// 1 when the window is a live legacy code window holding this very button.
SInt32 Valid_Object_Ptr(WindowRef window, const Click_Object_class__* button);
// The open legacy code windows, front to back.
std::vector<Code_Input_class__*> CODE_INPUT__All_Windows();
