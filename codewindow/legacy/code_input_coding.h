// Coding with a legacy code window: presses of its buttons while it codes (code, label or capture
// coding mode) and the instances that released code buttons make in the timeline being coded.
//
// - A press toggles a button by its process type, follows its activation and exclusive links,
//   stores the labels of down label buttons on the down code buttons, keeps lag buttons down for
//   their lag time and turns every code button that goes up into an instance on the row named
//   after it (made when missing, given the button's colour), with the stored labels.
// - Times are coding times in seconds (REAL_Time_for_CODING): the movie time of the front
//   timeline, the full-screen movie's time, or the capture time while the program captures.
// - Every press is one step of the timeline's undo, and one undo of the window (kind 18) that also
//   puts the buttons back as they were; a release of all buttons is a single step.
// Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"
#include "core/undo_record.h"
#include "platform/cf/array.h"

class KQTimelineWrapper;

// Process types of a press; 0 ignores it.
enum : SInt32 {
    PROCESS_TYPE___CODE_BUT_ALREADY_DOWN__ACTIVE_LAG_TIME____NOT_TAB_key = 30,
    PROCESS_TYPE___CODE_BUT_ALREADY_DOWN__NON_REACTIVATE_LAG_TIME____NOT_TAB_key = 140,
    PROCESS_TYPE___CODE_BUT___ACTIVE_LAG_TIME__GOING_DOWN = 40,
    PROCESS_TYPE___CODE_BUT___ACTIVE_LAG_TIME__GOING_UP = 50,
    PROCESS_TYPE___CODE_BUT___STANDARD__GOING_DOWN = 60,
    PROCESS_TYPE___CODE_BUT___STANDARD__GOING_UP = 70,
    PROCESS_TYPE___LINKED_LABEL_CLICKED__AND__LINKED_TO_DOWN_OR_RECENTLY_DOWN_CODE_BUTTON = 100,
    PROCESS_TYPE___LABEL___ACTIVEATELY_LINKED___to_CODE_button = 110,
    PROCESS_TYPE___UNLINKED_LABEL_CLICKED__A_CODE_DOWN_SOMEWHERE_OR_RECENTLY_DOWN = 90,
    PROCESS_TYPE___COMMAND_CLICK_CLEAR = 120,
};

inline constexpr SInt32 kUndoLegacyCodePress = 18;

// A lag scan of every legacy code window is requested.
extern SInt32 g_LOOK_for_LAG_buttons_to_set_to_UP;
// The coding time of the press that last prepared an undo of coding.
extern double g_REMEMBER_last_real_time_a_button_was_cliked_for_UNDO;

// The coding time now. Presses at one unchanged source time get times 1.1e-8 s apart.
double REAL_Time_for_CODING();
// Forgets the clock's last reading (tests and mode changes).
void REAL_Time_for_CODING__Reset();
// While one lives, presses are made as of an input event held while a question was up during a
// recording: the clock of a capture reads as it did at the event's time, and the held event, not
// the current one, tells a key from a click and a Command-click. Not nested.
class HeldCodingPress {
public:
    HeldCodingPress(double time, bool key, UInt32 modifiers);
    ~HeldCodingPress();
    HeldCodingPress(const HeldCodingPress&) = delete;
    HeldCodingPress& operator=(const HeldCodingPress&) = delete;
};

SInt32 Get_PROCESS_TYPE_for_button_during_capturing_or_coding(Code_Input_class__& window, SInt32 number);
// One press: (number, 0, 0) for clicks and hotkeys, (number, 1, 1) from another copy of the
// program, (number, 1, 0) from an activation link. 0.
SInt32 Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(Code_Input_class__& window, SInt32 number,
                                                                 SInt32 from_remote, SInt32 with_links);
// Presses the button under the point of the window (y down, window coordinates), if any.
SInt32 Handle_Click_in_Display_Area_While_CODING_or_CAPTURING(Code_Input_class__& window, Point point);

// Releases every down button: each goes up and is coded, as one undo step. 0; -1 without a
// timeline window.
SInt32 Set_All_objects_to_UP_while_CODING_or_CAPTURING(Code_Input_class__& window);
// Esc: every button up without coding, stored labels discarded (nothing in label mode).
void CLEAR_All_Objects__to_Up_with_ESC_KEY(Code_Input_class__& window);
// Every visible down label button goes up; whether any changed.
bool Set_All_Labels_To_Up(Code_Input_class__& window);
void Clear_all_AFTER_THE_FACT_on_Flags(Code_Input_class__& window);
SInt32 Get_Code_Object_flagged_as_AFTER_THE_FACT(const Code_Input_class__& window);
void Clear_DOWN_Times_for_all_UP_CODE_objects(Code_Input_class__& window);
void Clear_ALL_Labels(Code_Input_class__& window);

// Lag buttons.
SInt32 Trigger_LAG_button_ON(Code_Input_class__& window, SInt32 number, double time);
void Extend_Time_for_already_DOWN_LAG_button(Code_Input_class__& window, SInt32 number, double time);
void Scan_for_down_LAG_Code_Buttons_and_set_to_Up_if_after_Lag_Time(Code_Input_class__& window);
// When a lag scan is requested: clears the request and scans every legacy code window.
void Process_Any_LAG_Code_Input_Buttons();
// Simulation aid: only while "FLAGS/<SIMULATE_CODE_BUTTON_PRESSES>" is on the Desktop (looked for
// once per run) and the front legacy code window is in capture coding, each button draws a random
// number and those above 0.5 are pressed as clicks, at most 9 per call.
void CODE_INPUT__Randomly_Fire_buttons();
// Forgets whether the flag file was looked for (tests).
void CODE_INPUT__Randomly_Fire_buttons__Reset();

// Links at press time.
void Mark_ACTIVATE_LINKED_buttons(Code_Input_class__& window, SInt32 number, double time);
void Set_currently_UP_Code_Buttons_to_DOWN_that_were_MARKED_by_ACTIVATION(Code_Input_class__& window, SInt32 number,
                                                                        double time);
SInt32 Set_Valid_LABELS_to_DOWN_that_were_Activated(Code_Input_class__& window, SInt32 number, double time);
SInt32 if_CODE_Button_Clicked_DOWN____Process_Already_DOWN_EXCLUSIVE_LINKED_CODE_Buttons(Code_Input_class__& window,
                                                                                       SInt32 number, double time);

// Stored labels.
SInt32 Add_Down_ORDERED_LABELS_to_appropriate_CODES(Code_Input_class__& window, SInt32 number, double time);
SInt32 Add_this_Label_to_DOWN_CODE_buttons(Code_Input_class__& window, SInt32 label, double time);
SInt32 Add_this_Label_to_LINKED_DOWN_CODE_buttons(Code_Input_class__& window, SInt32 label, double time);
SInt32 Add_this_Label_to_AFTER_THE_FACT_code_button(Code_Input_class__& window, SInt32 label);
SInt32 Add_this_Label_to_LINKED_AFTER_THE_FACT_code_button(Code_Input_class__& window, SInt32 label);
// Appends to the button a stored label for the label button of that number, at the time.
void Store_Label_on_Button(Click_Object_class__& button, const Click_Object_class__& label, SInt32 labelNumber,
                           double time);
// The label path of a stored label: the names in use of its label button; null when that button
// is gone or has no name.
CFRef<CFMutableArrayRef> Stored_Label_Path(const Object_Label_Group_class_CIW& stored);
// The button's stored labels onto an instance of the timeline window, in their order, each as one
// label of its label button's names. With Shift and Option held (and none of the Left, Up and
// Right arrows) or Esc held, each instead hides the first visible label of the instance that
// matches it, undoably (hidden labels are purged first). The number of labels added or hidden;
// 0 for a missing instance.
SInt32 XLABEL_GROUPS__Add_xLabels_in_CODE_INPUT_click_object_to_instance(WindowRef timelineWindow, SInt32 row,
                                                                        SInt32 instance,
                                                                        const Click_Object_class__& button);
// The down label buttons of the window go up 0.2 s after a press, or once the mouse button that
// pressed is released.
void Pop_Up_Labels_After_Press(WindowRef window);

// The timeline that coding writes to for the mode (autoreleased), or null: while coding takes the
// recording's clock (the grabber records, or capture coding mode while the HD recorder does), the
// recording's timeline; otherwise the front visible timeline.
KQTimelineWrapper* CODE_INPUT__Get_TimeLine_NS__to_Add_Code_to(SInt32 codingMode);
// Makes the instance of a released code button: 0 made (or the window closes), 1 the start came
// after the end, -1 failure (not a visible code button, no window or no timeline).
SInt32 ADD_CODE_OBJECT_DATA_to_Front_Timeline_window(Code_Input_class__& window, SInt32 number);

// The undo of coding.
void Prepare_Undo_while_CODING(Code_Input_class__& window, SInt32 quiet, double time);
void Memorize_EVERYTHING_for_all_Code_input_Buttons(Code_Input_class__& window);
// Takes back the last coding step of the front timeline and puts the buttons back. 0; -1 when the
// window is no legacy code window.
SInt32 Handle_UNDO_last_code_button_Clicked(WindowRef window);
// The window undo of coding (kind 18).
Undo_Kinds CODE_INPUT__Coding_Undo_Kinds();
