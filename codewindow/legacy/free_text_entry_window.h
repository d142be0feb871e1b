// The free-text entry window (full window type 146): a small text window, shown as a live
// transcription window, whose text goes to one button of a legacy code window. The button collects
// the text of its open entry windows when it makes its instance (clearing them), and a closing
// window hands its text to the button. Return closes the window. The window owns its object:
// closing the window deletes it. Main thread only.
#pragma once

#include "moviemaking/outputs/text_window.h"
#include "platform/cf/base.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>

class Click_Object_class__;

class MLTE_Free_Text_entry_Window_class__ : public MLTE_Base_class__ {
public:
    // A hidden window of the global content rectangle, titled (the title made unique), registered.
    MLTE_Free_Text_entry_Window_class__(const Rect& bounds, CFStringRef title);

    // Closes without the save question: the text goes to the linked button.
    bool windowShouldClose(NSWindow* window) override;
    void windowWillClose(NSWindow* window) override;

    // The object of an entry window; null for any other window.
    static MLTE_Free_Text_entry_Window_class__* of(WindowRef window);

    void clearText();

    WindowRef c_linked_window = nullptr;   // the legacy code window whose button takes the text
    std::string c_button_unique_id;        // that button's unique id

private:
    // Appends the text to the linked button's free text.
    void handTextToLinkedButton() const;
    // A line break typed alone (Return) closes the window instead of entering the text.
    void closeOnReturn();

    CFRef<CFStringRef> c_previous_text;
};

// The legacy code window and button a new entry window links to: over all open legacy code
// windows, the button with the latest press (see Get_First_suitable_button_to_link_to_Free_Text_Entry_window).
// 0; the window is null and the button 0 when there is none.
SInt32 CODE_INPUT__Get_Code_input_WRef_and_button_to_link_with_Free_Text_Entry_WindowRef(WindowRef& window,
                                                                                         SInt32& button);
// A new entry window linked to the best button (unlinked when there is none), shown; with reuse,
// an open window already linked to that button is brought to the front instead. Null when no
// window could be made.
WindowRef FREE_TEXT__Create_New_Edit_Window__801(bool reuse);
// Appends the text of every open entry window linked to this button (two spaces between) to its
// free text and clears those windows.
void FREE_TEXT__Add_text_from_ALL_OPEN_linked_free_text_editing_windows_to_CLICK_Object(Click_Object_class__& button);
