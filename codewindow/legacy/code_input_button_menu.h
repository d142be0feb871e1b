// The context menu of a legacy code button (Control or right click), the pictures it copies and
// pastes, the show/hide links menu of the links ribbon button, and the information strip's
// button under the mouse. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"
#include "platform/appkit/controls/menu.h"

// Items of the button menu, counted from 1 with the separators.
enum : SInt32 {
    kButtonMenuEditButton = 1,
    kButtonMenuEditName = 2,
    kButtonMenuCopyImage = 4,
    kButtonMenuPasteImage = 5,
    kButtonMenuDelete = 7,
    kButtonMenuCancel = 8,
    kButtonMenuToFront = 10,
    kButtonMenuToBack = 11,
    kButtonMenuForward = 12,
    kButtonMenuBackward = 13,
};

// The menu of a button, each item tagged with its number and sending the action; the item chosen
// last in the window carries the check mark.
CFRef<NSMenu*> CODE_INPUT__Button_Menu(const Code_Input_class__& window, CFStringRef action);
// The chosen item acts on the button ("Edit button" through the opener). 0, or -1 for a bad
// button.
SInt32 Show_Popup_Info_for_Object_Choice(Code_Input_class__& window, SInt32 number, SInt32 item,
                                         void (*openEditor)(Code_Input_class__&, SInt32));

// The button's picture to the clipboard as 'PICT'; 0, or -1 for a bad button or one without a
// picture that can be read.
SInt32 Do_Copy_Image(const Code_Input_class__& window, SInt32 number);
// The clipboard's button picture as the button's picture, centred where the old one was (the button
// becomes a picture button), or as a new button at the point (number 0). Text on the clipboard, or
// no picture, beeps; a picture with no colour says "There is nothing to paste.". The button's
// number, or 0 when nothing was pasted.
SInt32 Do_Paste(Code_Input_class__& window, SInt32 number, Point point = {});

// The show/hide links menu: item 1 shows the links, 2 hides them; the current state is checked.
CFRef<NSMenu*> CODE_INPUT__Links_Menu(const Code_Input_class__& window, CFStringRef action);
void CODE_INPUT__Choose_Links_Menu_Item(Code_Input_class__& window, SInt32 item);

// The button under the window point becomes the one the information strip describes. 0.
SInt32 Do_Info_Strip_for_Code_Input_Window(Code_Input_class__& window, Point point);
