// The find and replace dialog (Edit > "Find and replace..."): a floating dialog (window type 4,
// variation 8) that replaces one text by another in the labels and row names of the front-most
// timeline window, or in the button names of the front-most legacy code input window, after
// asking. Its title names that target. The two texts come back when it opens again (for the run of
// the program); the check boxes start on. One dialog at most. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "ui/dialogs/floating_dialog.h"

// Opens the dialog, or brings the open one to the front.
void Create_Find_and_Replace_Window();
// Gives an open dialog the title of the current target. 0.
SInt32 Update_Find_and_Replace_Dialog_for_window_changes();
// The first timeline or legacy code input window, front to back; null when none is open.
WindowRef Get_Front_Window_To_Find_and_Replace_IN();

class Floating_Dialog_Class_SEARCH_AND_REPLACE__ : public Floating_Dialog_Class,
                                                   public NSWindowController,
                                                   public NSWindowDelegate {
public:
    // The open dialog, or null.
    static Floating_Dialog_Class_SEARCH_AND_REPLACE__* open();

    Floating_Dialog_Class_SEARCH_AND_REPLACE__();

    NSButton* replace_button = nullptr;
    NSButton* swap_button = nullptr;
    NSTextField* find_text = nullptr;
    NSTextField* replacement_text = nullptr;
    NSButton* case_sensitive = nullptr;
    NSButton* whole_word = nullptr;

    void loadWindow() override;
    // The texts are remembered for the next opening.
    void windowWillClose(NSWindow* window) override;
    // "replace:" and "swap:".
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // "Find and replace for: 'title'" of the current target.
    void Update_Title();
    // Refuses an empty text or a missing target with a message; otherwise asks, and on Yes
    // replaces in the one target window.
    void Do_Find_and_Replace();
    // The find and replacement texts change places.
    void Swap_Texts();
};
