// The instance text window (window type 129, base type 102): the free text of one timeline
// instance (window type 6) or one movie organiser clip (window type 112) in an editable text
// view, under a ribbon whose information box names the owner window, the row and the instance,
// and counts the characters and lines of the text. It reads the free text when it opens and writes the text back after every plain
// keystroke (one made without Option or Control), and after cut, paste and undo made with the
// keyboard.
//
// The window finds its instance again by the instance's unique id before every write, so that
// rows reordered or instances added and deleted in its owner never send the text to another
// instance; when the instance is gone, or its owner closed, the window stops writing and forgets
// its row and instance. The window owns its object: closing the window deletes it.
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <array>
#include <string>

class MLTE_Edit_INSTANCE_class__ : public NSWindowDelegate {
public:
    // A hidden window linked to the instance (row and instance from 1) of the timeline or
    // organiser window, showing its free text; a timeline instance is given a unique id when it
    // has none. Check window() for null: nothing is made for a missing owner or instance.
    MLTE_Edit_INSTANCE_class__(WindowRef owner, SInt32 row, SInt32 instance);
    ~MLTE_Edit_INSTANCE_class__() override;
    MLTE_Edit_INSTANCE_class__(const MLTE_Edit_INSTANCE_class__&) = delete;
    MLTE_Edit_INSTANCE_class__& operator=(const MLTE_Edit_INSTANCE_class__&) = delete;

    void windowWillClose(NSWindow* window) override;

    // The window object of an instance text window; null for any other window.
    static MLTE_Edit_INSTANCE_class__* of(WindowRef window);

    WindowRef window() const { return c_window; }
    NSTextView* textView() const { return c_text_view.get(); }

    // Writes the window's text into the linked instance, found by its unique id (its row and
    // instance numbers are updated to where it lies now). An equal text (case-sensitive) changes
    // nothing; otherwise the instance gets a copy and its owner is marked as needing a save. 0;
    // -1 when the instance can no longer be found, which unlinks the window.
    SInt32 Copy_TXNObject_to_Linked_Instance_CFString();
    // After a change of the text on screen: writes it back unless Option or Control is held, and
    // brings the information box up to date.
    void Do_Key_Down_Extras();
    // Fills the information box: "Note for: <owner title>", "Row: <name>,  <ordinal> instance.",
    // and, for a text that is not empty, "Characters: <n>   Lines: <n>"; empty while unlinked.
    void Draw_row_and_instance_info_in_Ribbon();
    // The three lines of the information box, top first.
    NSTextField* infoLine(size_t n) const { return c_info_lines.at(n).get(); }

    WindowRef c_linked_window = nullptr;
    SInt32 c_linked_row = 0;
    SInt32 c_linked_instance = 0;
    std::string c_instance_unique_id;   // the id's characters, without the length byte

private:
    void Draw_Linked_Instance() const;

    WindowRef c_window = nullptr;
    CFRef<NSTextView*> c_text_view;
    std::array<CFRef<NSTextField*>, 3> c_info_lines;
};

// The open instance text window linked to the owner's instance at (row, instance), compared by
// the instance's unique id; null when none.
WindowRef FREE_TEXT__Get_Free_Text_Editing_Window_linked_to_this_Instance(WindowRef owner, SInt32 row,
                                                                          SInt32 instance);
// Closes every instance text window linked to the timeline or organiser window.
void FREE_TEXT__Dispose_All_Free_Text_windows_linked_To_Timeline_Window(WindowRef owner);
// Makes the front instance text window show the first selected instance of the timeline or
// organiser window: the window already open for it takes the front one's place in the window
// order, or the front one is replaced, in its frame, by a new one. 0 when no instance text window
// is open or it was switched; -1 for another kind of window, no selected instance or a failure.
SInt32 FREE_TEXT__Switch_Front_Edit_Window_To_first_selected_instance__y706(WindowRef window);
