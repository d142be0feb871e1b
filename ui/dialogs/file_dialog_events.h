// The event procedure that the older file dialogs share, my_Nav_Serv_Generic_EventProc, and its
// process-wide state. It sizes the dialog's custom area, has the free disk space of the folder the
// dialog shows drawn in it (by the drawing the timeline documents register), records mouse-ups and
// updates as the program's current event for double-click detection, lays out the buttons of the
// folder chooser of kind 3 and names the format menu of the open dialog of kind 5. The panels of
// the prompt service call it through FILE_DIALOG__Event_Procedure. Main thread.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/types.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"

#include <functional>
#include <string>

// The dialog's kind, set by the opener before the dialog runs and back to 0 afterwards.
enum : SInt32 {
    kNavServOrdinaryDialog = 0,
    kNavServFolderButtonsDialog = 3,   // a folder chooser whose two buttons are laid out anew
    kNavServCodeMatrixOpenDialog = 5,  // an open dialog whose format menu is "Code matrix organizer"
};
extern SInt32 g_special_Nav_Serv_dialog;
// Set by the opener; the first call of the procedure clears it.
extern SInt32 g_Nav_Serv_do_once;
// The name of the chosen item of the dialog's format menu; empty when none was chosen.
extern std::string g_format_menuName_Nav_Serv;
extern SInt32 g_NavCBStarted;         // the dialog has started
extern SInt32 g_been_here_Nav_Serv;   // the custom area has been sized for this dialog
// Extra height of the custom area, set by the opener.
extern SInt32 g_extra_custom_rect_height_Nav_Serv;
// Updates of the open button still to come: 10 at start and on each new selection.
extern SInt32 g_do_another_dis_able_open_button_Nav_Serv;
// The custom item (from 1) under the mouse after the last call; 0 for none.
extern SInt32 sg_last_custom_item_pointer_over;
extern SInt32 g_continue_button_was_clicked;
extern std::string g_remember_Text_Dialog_Item_Contents_A;
extern std::string g_remember_Text_Dialog_Item_Contents_B;
extern FSSpec g_remember_default_Nav_Serv_FSSpec;
// The volume reference number times the free kilobytes last drawn in the custom area, -999 when
// nothing is shown; 0 makes the next drawing happen whatever it shows.
extern double g_last_vRefNum_and_size;

// The messages of the dialog callback.
enum : SInt32 {
    kNavCBEvent = 0,
    kNavCBCustomize = 1,
    kNavCBStart = 2,
    kNavCBAdjustRect = 4,
    kNavCBNewLocation = 5,
    kNavCBSelectEntry = 7,
    kNavCBPopupMenuSelect = 8,
};
// The event kinds of a kNavCBEvent message, as the program's event records number them.
enum : UInt16 {
    kNavEventNull = 0,
    kNavEventMouseUp = 2,
    kNavEventUpdate = 6,
};

// The dialog as the procedure and the disk-space drawing see it.
struct NavCBRec {
    bool window = true;               // false: the dialog has no window (it is going)
    bool frontWindow = false;         // the dialog's window is the front window
    CGContextRef context = nullptr;   // the custom area's drawing; null: none yet
    SInt16 contextHeight = 0;         // the y of the window (down from its top) at the context's bottom edge
    std::string location;             // the folder the dialog shows; "" when it cannot tell
    Rect customRect{};                // the custom area, window coordinates, y down
    // The event of a kNavCBEvent message.
    UInt16 what = kNavEventNull;
    UInt32 when = 0;                  // ticks
    Point where{0, 0};                // global
    UInt16 modifiers = 0;
    std::string menuItemName;         // kNavCBPopupMenuSelect: the chosen item's name
    SInt32 itemUnderMouse = 0;        // the custom item (from 1) under the mouse, 0 for none
    // Start: hides the extension of the save file's name; lays out the dialog's two buttons, button
    // 1 widened leftwards to fit its title and button 2 left of it with the gap. Either may be empty.
    std::function<void()> hideSaveFileExtension;
    std::function<void(SInt16 gap)> layOutTwoButtons;
};

// The procedure. The user data is not used.
void my_Nav_Serv_Generic_EventProc(SInt32 message, NavCBRec* callback, void* userData);

// The procedure draws the disk space and keeps the dialog's events through uiServices().

// The panel callback that runs the procedure; formatName names the chosen format from the values
// of the accessory view (null: the chosen item's own title).
using FILE_DIALOG__Format_Name = std::string (*)(const platform::AccessoryView& accessory);
platform::PanelEventProc FILE_DIALOG__Event_Procedure(FILE_DIALOG__Format_Name formatName = nullptr);
