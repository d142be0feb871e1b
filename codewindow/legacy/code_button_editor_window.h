// The floating "Edit button..." window of a legacy code button: its name fields, settings,
// type radios, lead and lag fields, size and link menus, colour swatches, image reference, layer
// line, hot-key box, the name-moving buttons, OK and Cancel. At most one is open; it edits one
// button of one legacy code window and writes every change into the button at once. Main thread
// only.
#pragma once

#include "codewindow/legacy/code_button_editor.h"

// Opens the editor on the button, or switches the open editor of the same code window to it (null
// then); an editor of another code window closes first. Nothing (null) for button 0, a missing
// window or button, or while a capture is running.
WindowRef CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window(WindowRef codeWindow,
                                                                                                 SInt32 number);
// The same for a request text naming the code window ("<WindowRef>" its address in decimal
// "</WindowRef>") and the button ("<button>" number "</button>"): nothing unless that window is
// live and the number is not 0. 0.
SInt32 CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window__FROM__EVENT(CFStringRef text);
// The open editor, or null.
Floating_CLICK_OBJECT_Editor_Window_Class__* CODE_BUTTON__EDITOR__Front();
// OK (keep) or Cancel (restore every button first); the window closes.
void CODE_BUTTON__EDITOR__Close(bool cancel);
// The idle redraw: when g_Draw_Front_Code_Input_Window_Contents_on_null is set, clears it and
// redraws the open editor's code window.
void Draw_Front_Code_Input_Window_Contents_on_null();
