// The code button editor's object: which button of which legacy code window it edits, the state of
// every button memorised for Cancel, and what each of its controls does to the button (written at
// once, no apply step): settings, type changes with their checks, the number of names, the name
// offsets, the lead and lag fields, apply-to-all, the two link menus and the hot key. The window
// (code_button_editor_window.h) shows it. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"
#include "ui/dialogs/floating_dialog.h"

#include <array>
#include <string>
#include <vector>

// Asks the idle loop for a redraw of the open editor's code window (the typed texts set it).
extern SInt32 g_Draw_Front_Code_Input_Window_Contents_on_null;

// Settings that apply-to-all copies from the edited button to the other selected buttons.
enum : SInt32 {
    kSettingShowKeys = 25,
    kSettingShowName = 26,
    kSettingType = 29,
    kSettingShowIdentifier = 34,
    kSettingLeadTime = 38,
    kSettingLagTime = 44,
    kSettingFrame = 48,
    kSettingLock = 52,
    kSettingNameSize = 56,
    kSettingButtonColour = 57,
    kSettingBlockUnlessLastDown = 58,
    kSettingBlockAll = 60,
    kSettingPopulate = 61,
    kSettingNameColour = 62,
    kSettingKeysColour = 63,
    kSettingDisplayOutput = 68,
    kSettingOutputSize = 70,
    kSettingWrapText = 72,
    kSettingReactivateLag = 76,
    kSettingLiveTranscription = 82,
};

// The 30 font sizes of the two "Size:" menus.
const std::vector<SInt32>& CODE_BUTTON_EDITOR__Font_Sizes();

// One item of a link menu after item 1 (the title).
struct Menu_Sort_class {
    std::string name;
    SInt32 number = 0;
    SInt32 linked = 0;
    bool enabled = true;
    bool marked = false;
};

// What the hot-key box does with a key pressed while it waits.
enum class HotkeyOutcome { unchanged, cleared, assigned, reserved, declined };

class Floating_CLICK_OBJECT_Editor_Window_Class__ : public Floating_Dialog_Class {
public:
    Floating_CLICK_OBJECT_Editor_Window_Class__(WindowRef codeWindow, SInt32 number);
    ~Floating_CLICK_OBJECT_Editor_Window_Class__() override;
    Floating_CLICK_OBJECT_Editor_Window_Class__(const Floating_CLICK_OBJECT_Editor_Window_Class__&) = delete;
    Floating_CLICK_OBJECT_Editor_Window_Class__& operator=(const Floating_CLICK_OBJECT_Editor_Window_Class__&) = delete;

    // The code window while it exists, else null; the edited button while it is in it, else null.
    Code_Input_class__* codeWindow() const;
    Click_Object_class__* button() const;
    SInt32 buttonNumber() const;

    // The edited button becomes another of the same window: focus marks move, every button is
    // memorised again. 0, or -1 with nothing changed when either button is not in the window.
    SInt32 Switch_Object_Focus_in_CLICK_OBJECT_EDITOR(SInt32 leaving, SInt32 to);
    // 1 memorises every button of the window, 2 restores them (Cancel). 0; -1 for another value
    // or without an edited button.
    SInt32 BackUP_or_Undo_with_CANCEL___Button_Info(SInt32 what);

    // A checkbox or pop-up value written into the button (codes of the settings above). Marks the
    // window changed where the control does.
    void setSetting(SInt32 setting, SInt32 value);
    // "Code" (10), "TEXT label" (14) or "Title (inactive)" (18). An inactive title is refused with
    // a message while the button has links; false then.
    bool changeType(SInt32 type);
    // "+" and "-": the number of names in use, between 1 and the active label groups + 1.
    void moreNames();
    void fewerNames();
    // Picture buttons 1 to 5: the name left, right, up, down (3 pixels with option), or back to 0.
    // Sideways steps do nothing while the button wraps its text.
    void stepName(SInt32 pictureButton, bool option);
    // Name k (from 0) from its field.
    void setName(SInt32 index, CFStringRef text);
    // The lead or lag field's text read as seconds (a decimal comma accepted).
    void setLeadText(CFStringRef text);
    void setLagText(CFStringRef text);
    // The colour of the button (0), its name (1) or its hot key (2).
    void setColour(SInt32 which, RGBColor colour);
    // Copies the setting to every other selected button; false (with "No other buttons were
    // selected.", unless quiet) when there is none.
    bool Change_All_Selected_Objects_To(SInt32 setting, bool quiet = false);

    // The link menus: every button of the window, sorted by name ignoring case, marked when the
    // edited button links to it; hidden, inactive and the edited button itself are disabled.
    std::vector<Menu_Sort_class> linkMenu(bool exclusive) const;
    // The item (from 2, after the title) toggles its button's link. 0.
    SInt32 Handle_Menu_Selection(bool exclusive, SInt32 item);

    // A key pressed while the hot-key box waits: Escape leaves the hot key, Delete, Return and
    // Enter clear it, a reserved combination is refused with its message, and one another button
    // has is moved after a Yes (asked through the callback, unless quiet).
    HotkeyOutcome assignHotkey(UInt8 character, UInt16 keyCode, UInt32 modifiers, bool (*askReassign)(SInt32 other));

    SInt32 c_waiting_for_keys = 0;

private:
    struct Memo;
    WindowRef c_linked_Code_Input_Window = nullptr;
    Click_Object_class__* cl_linked_Click_Object = nullptr;
    std::vector<Memo> memos_;
};

// The lead and lag fields take digits, one point and backspace, at most 5 characters; a name field
// anything up to 201 bytes; the other controls only backspace.
enum class EditorFieldKind { name, seconds, other };
bool CODE_BUTTON_EDITOR__Takes_Key(EditorFieldKind field, const std::string& text, UInt8 character);
// Seconds as the editor writes them: at most 3 decimals, trailing zeros and point removed.
std::string CODE_BUTTON_EDITOR__Seconds_Text(double seconds);

// The controls that the editor's layout places.
enum class EditorControl {
    showName, showIdentifier, frameButton, lockPosition, wrapText, plus, minus, nameSize, exclusiveMenu,
    activationMenu, lead, lag, code, textLabel, populate, liveTranscription, titleInactive, displayOutput,
    outputSize, lagTime, reactivateLag, customLead, blockUnlessLastDown, blockAll, cancel, ok, showKeys,
    hotkeyBox, count
};
inline constexpr std::size_t kEditorControlCount = static_cast<std::size_t>(EditorControl::count);

// What the layout starts from: the button's type and name count, the active label groups, name
// field 1 (window coordinates, y down), each control's size (width right, height bottom; the hot-key
// box's is not used) and the widths of the texts that the layout measures.
struct EditorLayoutInput {
    SInt32 type = kCodeButtonType;
    SInt32 namesInUse = 1;
    SInt32 activeLabelGroups = 1;
    Rect nameField{10, 123, 23, 340};
    std::array<Rect, kEditorControlCount> sizes{};
    CGFloat secsWidth = 0;
    CGFloat hotKeysTitleWidth = 0; // the translated "Hot Keys" followed by ":0000"
    SInt32 colourBoxSize = 15;
};
struct EditorLayout {
    std::array<Rect, kEditorControlCount> frames{};   // window coordinates, y down
    SInt32 namesInUse = 1;                            // the count written back to the button
    SInt32 visibleNames = 1;
    bool plusMinusShown = false;
    SInt16 width = 0;
    SInt16 height = 0;
};
// Places every control below and beside the name fields, the lead and lag group by the widest
// title, the hot-key box off "Cancel", and sizes the window to fit (at least 590 wide).
EditorLayout CODE_BUTTON_EDITOR__Layout(const EditorLayoutInput& input);
