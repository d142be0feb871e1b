// The object of a small floating dialog (window type 4), as far as the window framework reads it:
// the variation number that tells the dialogs apart, the ribbon buttons, the colour and the window.
// The dialogs themselves derive from it.
#pragma once

#include "core/index_list.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Variation numbers of the floating dialogs.
enum : SInt32 {
    FLOATING_DIALOG_CODE_BUTTON_EDITOR = 1,
    FLOATING_DIALOG_FIND_AND_REPLACE = 8,
    FLOATING_DIALOG_PREFERENCES = 11,
    FLOATING_DIALOG_INSTANCE_ADJUSTMENTS = 14,
    FLOATING_DIALOG_ROW_NAME_EDITOR = 16,   // edits its own text object
};

class Floating_Dialog_Class {
public:
    virtual ~Floating_Dialog_Class() = default;

    // The Edit menu's Copy, Cut and Paste when the dialog's window is the key window: nothing but
    // for a dialog that edits its own text object.
    virtual void Do_Copy() {}
    virtual void Do_Cut() {}
    virtual void Do_Paste() {}

    SInt32 variation = 0;                    // set by the creator
    INDEX_class buttons;                     // ribbon buttons (BUTTONv4_Class pointers), from 1
    RGBColor colour{40000, 40000, 60000};    // content and background colour
    WindowRef window = nullptr;              // set by the creator
};

// The frontmost window of full type 4 whose dialog has the variation (windows without a dialog
// are skipped), or null.
WindowRef Get_Front_Floating_Dialog_of_Variation(SInt32 variation);
// The dialog of that window, or null.
Floating_Dialog_Class* Floating_Dialog_of_Variation(SInt32 variation);

// Around a full-screen presentation: hiding orders out every shown floating window (Carbon floating
// class or floating dialog) and remembers it; showing orders in again those of them still open, so
// that windows hidden before the presentation stay hidden. Redrawing marks every floating dialog's
// content for display.
void HideFloatingWindows_for_FULL_SCREEN_Movies();
void Show_ALL_FloatingWindows();
void Draw_Content_ALL_Floating_dialogs();

// The dialog takes the panel as its window (held by the controller), registered as window type 4
// with the dialog as its object, floating, with the delegate told of its closing.
void Floating_Dialog_Take_Panel(Floating_Dialog_Class* dialog, NSWindowController* controller,
                                NSWindowDelegate* delegate, NSWindow* panel);
// Registers the kind of the floating dialog windows (ui/windows/window_kind.h): closing one that its
// own dialog controls (Close window, Close all) closes it as its close box does; other floating
// dialogs close as plain windows. At start-up.
void Floating_Dialog_Register_Window_Kind();
// From the delegate's windowWillClose: the registration goes, the window lives until the close
// under way has finished, and the controller (with the dialog) is released after it.
void Floating_Dialog_Window_Will_Close(Floating_Dialog_Class* dialog, NSWindowController* controller,
                                       NSWindow* closing);

// The open dialog of the variation brought to the front (null returned), or a new one whose window
// is loaded (null when none could be made).
template <typename Dialog>
Dialog* Floating_Dialog_Bring_Forward_or_Create(SInt32 variation)
{
    if (auto* open = dynamic_cast<Dialog*>(Floating_Dialog_of_Variation(variation))) {
        static_cast<NSWindowController*>(open)->window()->makeKeyAndOrderFront();
        return nullptr;
    }
    auto* dialog = new Dialog;
    if (!static_cast<NSWindowController*>(dialog)->window()) {
        static_cast<NSWindowController*>(dialog)->release();
        return nullptr;
    }
    return dialog;
}
