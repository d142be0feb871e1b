// Dialogs of numbered items over a window of views. A dialog is made from a description (title,
// content rectangle and items, each with a type, a rectangle and a text); every item but a user
// item is shown by a control of the window (push button, check box, radio button, label or text
// field), and the functions here read and write the items, dim them, set their fonts, fit them to
// their texts and translate them, by dialog and item number (from 1). A null dialog, an item
// number out of range or an item without control or text gives the neutral result each function
// states and changes nothing. Rectangles are in the content's coordinates, y down from the top.
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Item types; the disable bit marks an item that takes no clicks.
enum : SInt16 {
    kUserDialogItem = 0,
    kButtonDialogItem = 4,
    kCheckBoxDialogItem = 5,
    kRadioButtonDialogItem = 6,
    kStaticTextDialogItem = 8,
    kEditTextDialogItem = 16,
    kItemDisableBit = 128,
};
// Font numbers: the system font and the small application font of single-byte languages.
enum : SInt16 {
    kDialogSystemFont = 0,
    kDialogApplicationFont = 3,
};

struct Dialog_Item_Description {
    SInt16 type;
    Rect rect;
    std::u16string text;   // a title or a text
};
struct Dialog_Description {
    std::u16string title;
    Rect bounds;   // the content, in global coordinates (y down from the top of the main screen)
    std::vector<Dialog_Item_Description> items;
};

class DialogRecord;

// The content of a dialog window: y down from the top, as the items' rectangles. It draws the grey
// frames and lines of its dialog, when it has one.
class Dialog_Content_View final : public NSView {
public:
    Dialog_Content_View(NSRect frame, const DialogRecord* dialog = nullptr) : NSView(frame), dialog_(dialog) {}
    bool isFlipped() const override { return true; }
    void drawRect(NSRect dirtyRect) override;

private:
    const DialogRecord* dialog_;
};

struct DialogItem {
    SInt16 type;
    Rect rect;
    NSControl* control;   // held by the content view; null for a user item
};

class DialogRecord : public NSWindowDelegate {
public:
    // A hidden window with the items' controls; item 1 is the default button when it is a push
    // button. The window is not registered. A click on a control, and the close box (as item 1),
    // is an item hit; the filter sees each event of the window first.
    explicit DialogRecord(const Dialog_Description& description);
    ~DialogRecord();
    DialogRecord(const DialogRecord&) = delete;
    DialogRecord& operator=(const DialogRecord&) = delete;

    // The item hit since the last call (0 when none), which it clears.
    SInt16 takeItemHit();
    // The target of the "dialogItemHit:" action, which records the sender's tag as the item hit.
    NSResponder* itemTarget() const { return target_; }
    bool windowShouldClose(NSWindow* sender) override;

    // Null for 0 or a number beyond the count.
    DialogItem* item(SInt16 number);
    SInt16 count() const { return static_cast<SInt16>(items.size()); }
    // Stores the rectangle and moves the control to it.
    void setItemRect(SInt16 number, const Rect& rect);

    NSWindow* window = nullptr;   // owned
    std::vector<DialogItem> items;
    SInt16 font = kDialogSystemFont;   // the dialog port's font and size
    SInt16 size = 12;
    SInt16 text_size = 12;   // the size of the text-editing record
    SInt16 default_item = 0;
    SInt16 item_hit = 0;
    // Drawn in the grey dialog line colour: items framed 3 pixels outside their rectangles, and
    // lines between two points (content coordinates).
    std::vector<SInt16> framed_items;
    std::vector<std::pair<Point, Point>> grey_lines;
    const NSControl* last_hit_control = nullptr;   // the control of the last hit, not held
    // True when the event was handled, with the item it hit (0 for none).
    bool (*filter)(DialogRecord* dialog, const NSEvent* event, SInt16* item) = nullptr;

private:
    NSResponder* target_ = nullptr;   // owned
};
using DialogRef = DialogRecord*;

// The dialog whose window it is; null for any other window.
DialogRef GetDialogFromWindow(NSWindow* window);

// Values of buttons and check boxes.
SInt32 Get_Button_State_Dialog(DialogRef dialog, SInt16 item);
SInt32 Is_Button_On(DialogRef dialog, SInt16 item);
void Turn_On_Button(DialogRef dialog, SInt16 item);
void Turn_Off_Buttons(DialogRef dialog, SInt16 first, SInt16 last);
void Toggle_Button(DialogRef dialog, SInt16 item);
void Toggle_Control(NSControl* control);
// Only items whose type (disable bit included) is 6 or below and not 3.
void Dim_Button_Dialog(DialogRef dialog, SInt16 item);
void UnDim_Button_Dialog(DialogRef dialog, SInt16 item);
void Dim_Button_Control(NSControl* control);
bool Is_Control_Dimmed(const NSControl* control);
// 1 when the item has no control or its control is inactive, else 0.
SInt32 Is_Dialog_Item_Dimmed(DialogRef dialog, SInt16 item);
// A push button (or user item) with a control is dimmed for 8 ticks: 0; otherwise 1.
SInt32 Flash_Button(DialogRef dialog, SInt16 item);
void Frame_button_1(DialogRef dialog);
void Frame_button(DialogRef dialog, SInt16 item);

// Texts and numbers. Byte strings are in the interface language's encoding.
SInt32 Get_String_From_Dialog(DialogRef dialog, SInt16 item, StringPtr out);
// Sets the text only when it differs (case and diacritics count) or when forced: 1 when set.
SInt32 Put_String_in_Dialog(DialogRef dialog, SInt16 item, ConstStr255Param text);
SInt32 Put_String_in_Dialog(DialogRef dialog, SInt16 item, ConstStr255Param text, SInt32 force);
SInt32 Get_Double_From_Dialog(DialogRef dialog, SInt16 item, double* out);
// At most that many decimals, trailing zeros removed; 1 when set.
SInt32 Put_Double_In_Dialog(DialogRef dialog, SInt16 item, double value, SInt32 decimals);
// *out becomes a new string (the caller releases it), empty without text. 0.
SInt32 Dialog__Get_CFString(DialogRef dialog, SInt16 item, CFStringRef* out);
// -1 for a null text, else 0.
SInt32 Dialog__Put_CFString(DialogRef dialog, SInt16 item, CFStringRef text);
Rect Get_Dialog_Item_Rect(DialogRef dialog, SInt16 item);

// Fonts and sizes.
SInt32 Set_Dialog_Item_To_Font(DialogRef dialog, SInt16 item, SInt16 font, SInt16 size);
void Set_Dialog_Items_To_Font(DialogRef dialog, SInt16 font, SInt16 size);
SInt32 Set_Dialog_Buttons_To_Font(DialogRef dialog, SInt16 font, SInt16 size);
// The text-editing size is clamped to 6..48.
void Set_Font_Size_For_all_Dialog_TEXT_Items(DialogRef dialog, SInt16 font, SInt16 size);
void Set_Dialog_Items_To_Font_for_gLANGUAGE(DialogRef dialog, SInt16 size);
// Size 12 in a single-byte language: the system font; otherwise the preferred interface font in a
// multi-byte language, else font 3.
SInt16 Dialog_Font_for_Language(SInt16 size);
// Right edge = left + title width + width of "0000." at the control's size. 0.
SInt32 CONTROL__Resize_Control_width_to_fit_name(NSControl* control);

// Clock controls: text fields that show a time of day as "HH:MM:SS" (also "H:MM" and "HH:MM"),
// taken on the day they are read, in local time.
// The seconds of the day of such a text; none for anything else.
std::optional<double> Clock_Seconds_of_Day(const std::string& text);
// The control's time today as whole seconds since 1 January 1904, on the clock that
// CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1904 reads; a beep and -1 when the
// control (null included) shows no time of day. The second form answers a double.
SInt64 Get_Seconds_From_Controller(const NSControl* control);
double Get_Seconds_From_Controller_v2(const NSControl* control);

// Layout.
void Set_Editable_and_button_control_To_best_Rect(DialogRef dialog, SInt16 item);
void Set_All_Editable_and_Button_Controls_To_Best_Rects(DialogRef dialog);
SInt32 Allign_RHS_Dialog_Item_To(DialogRef dialog, SInt16 item);
void Move_button_B_to_left_of_button_A(DialogRef dialog, SInt16 a, SInt16 b, SInt16 gap);
SInt32 MoveControl__to_the_right_if_not_enough_space(NSControl* first, NSControl* second, SInt16 gap);
SInt32 Allign_2_controls_to_RHS_of_furtherest(NSControl* first, NSControl* second);
// Frames every item of the type (disable bit included) 3 pixels outside its rectangle in grey.
void Frame_Dialog_Items_of_Type(DialogRef dialog, SInt16 type);

// Translation.
// Push button titles into the interface language (nothing in English or while Control and Option
// are held). 0.
SInt32 Translate_Miscellaneous_Dialog_Items(DialogRef dialog);
// The window title, button titles and texts (list 0: nothing). 0.
SInt32 Translate_Dialog_Items(DialogRef dialog, SInt32 list);
// Translates, sets the language's font, fits every item to its text and shows the window.
void Do_Standard_Dialog_Translations_and_Language_SetUp(DialogRef dialog, SInt32 list, SInt16 size);
// Popup menus over items. Initialise: a hidden popup with the title over the item's rectangle,
// its menu under the ID, held by the dialog; clicking it is the item's hit. -1 for a null dialog or
// an item out of range, else 0.
SInt32 Initialise_PopUp_Dialog_Menu(DialogRef dialog, SInt16 menuID, SInt16 item, CFStringRef title,
                                    NSPopUpButton** controlOut, NSMenu** menuOut);
// 1 when this very popup took the user's choice since the last call (the toolkit tracks it);
// else 0, also for null arguments. The choice form also gives the menu ID in the high 16 bits and
// the chosen item (from 1) in the low ones, 0 otherwise.
SInt32 Handle_PopUp_Menu_Control(DialogRef dialog, NSPopUpButton* control);
SInt32 Handle_PopUp_Menu_Control(DialogRef dialog, NSPopUpButton* control, SInt32* choice);
// The item number less one of the first item whose control contains the point (content
// coordinates) and is active; -1 when none, or without a dialog.
SInt32 FindDialogItem_my(DialogRef dialog, Point local);
// The platform's name of the status ("fnfErr" for -43), at most 255 bytes; empty for -4 to 4 and
// for a status without a name. 0.
SInt32 Get_Error_String(OSStatus code, StringPtr out);
// For developers only: nothing a user sees. 0.
SInt32 Show_I(SInt32 kind, ConstStr255Param text);
