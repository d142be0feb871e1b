// The life of a dialog of numbered items (dialog_items.h): made from a description registered
// under a number, placed at the remembered corner, registered as a window, run one pass at a
// time until an item ends it, and closed remembering where it was. Return and Enter answer item 1
// (unless it is dimmed), Escape item 2 and the close box item 1. Main thread only.
#pragma once

#include "platform/appkit/event.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "ui/dialogs/dialog_items.h"

// Where the next dialog opens (global coordinates); (0, 0) keeps the description's place.
extern Point g_Standard_Dlg_corner;
// The item the close box answers.
inline constexpr SInt16 g_DIALOG_ITEM_matching_close_box = 1;
// While set, Return and Enter are left to the dialog's text fields.
extern SInt32 g_Dont_process_return_or_enter_key;

// Registers (or replaces) the description of a dialog under its number.
void DIALOG__Register_Template(SInt16 templateID, const Dialog_Description& description);

// 0 with *dialogOut the new dialog (registered with the window type, shown unless dontShow); 1
// with a beep when no description has the number (the outputs unchanged). A corner left of 20
// opens the dialog at 20; a corner off the screens is moved onto the best screen.
SInt32 SetUp_Show_Dialog(SInt16 templateID, DialogRef* dialogOut, SInt32 windowType, GrafPtr* savedPortOut,
                         Point where, bool dontShow);
// whereOut receives the content's top-left corner (global); the dialog is gone afterwards.
void FinishUp_Dialog(DialogRef dialog, Point* whereOut, GrafPtr savedPort);
// Every event of a dialog and every pass below first gives the captures their idle time (Idle_).
// The keys of a dialog: true when handled, with the item it reports (0 for none).
bool moveDialogFilter(DialogRef dialog, const NSEvent* event, SInt16* itemOut);
// What a click in another window answers: this plus that window's type (plus 0 for a window
// without a type).
inline constexpr SInt16 kDialogItemOtherWindow = 1000;
// One pass: waits up to 3 ticks for an event, dispatches it and reports the item hit (0: none),
// answering 0. A click in another window reaches nobody: the item and the answer are
// kDialogItemOtherWindow plus that window's type, so that the caller may close the dialog and act
// on the window (the item hit of the dialog, when the pass also had one, comes first). When
// another window of the program became key meanwhile, the dialog comes back in front.
SInt32 Modal_Dialog_GENERIC(SInt16* itemOut, DialogRef dialog);
// The same pass for the button-edit dialog, without waiting: dispatches what is waiting. A click
// in another window is dispatched as well, and one in a button code window (type 14) reports
// kDialogItemOtherWindow when no item was hit. 0.
SInt32 Modal_Dialog_RTC(SInt16* itemOut, DialogRef dialog);
// The grey lines of the button-edit dialog: frames around its items of type 255, and lines from
// item 5 to item 10 and from there to items 19 and 11 (centre to centre).
void Draw_Connection_Lines_in_RTC_edit_window(DialogRef dialog);

// The result bar of the graphics speed test, item 4 of the front dialog: framed in black, with a
// grey tick from 10 to 20 pixels below its top at the fraction value / total of its width (none
// beyond its ends, or for a total of 0 or less). The name is not drawn; it may be null.
void Draw_Speed_Result_Bar(ConstStr255Param name, double value, double total);
// The ticks of the reference machines' counts, each with total = measured.
void Draw_All_Draw_Speed_Result_Bars(double measured);

// Asks for a lead time in seconds until OK (item 1; Escape and the other items do not end it),
// with the field (item 4) read as a number (0 when it is not one). 1.
SInt32 Do_Get_lead_time_mini_Dialog(double* leadTime);
// D > "Lead time...": the lead time dialog, then its answer in a message.
void DoMenu_Get_Lead_Time();
// D > "Test button edit dialog": a dialog with the button editor's grey frames and connection
// lines, run one pass at a time until OK or Cancel.
void Test_Button_Edit_Dialog();

// D > "Test dialog items": a dialog of every kind of item with a list of the open timelines' files,
// run until OK or Cancel.
void Test_Dialog_Items();
