// The timeline note window (base type 15, full type 17): the free note of one timeline in an
// editable text view, under a 40-pixel ribbon that names the timeline. At most one is open per
// timeline. Every edit is written into the timeline at once (the timeline is then marked changed),
// so that a save, a quit or a closed timeline window never loses what was typed; closing the
// window after an edit also remembers its rectangle in the timeline. The window finds its timeline
// again through the timeline window before every write and stops writing once it is gone; closing
// the timeline window closes its note window. The window owns its object: closing the window
// deletes it. Main thread only.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/text_window_base.h"

class Time_Line__;

class Edit_Time_Line_Note_DClass : public BASE_TEXT_Class {
public:
    // A hidden window at the rectangle given, linked to the timeline's window and showing its note.
    // Check window() for null: nothing is made without a window.
    Edit_Time_Line_Note_DClass(Time_Line__& timeline, const Rect& bounds);
    ~Edit_Time_Line_Note_DClass() override;
    Edit_Time_Line_Note_DClass(const Edit_Time_Line_Note_DClass&) = delete;
    Edit_Time_Line_Note_DClass& operator=(const Edit_Time_Line_Note_DClass&) = delete;

    // The window object of a note window; null for any other window.
    static Edit_Time_Line_Note_DClass* of(WindowRef window);

    // The timeline window whose note is shown; null once it is gone.
    WindowRef c_linked_timeline_window = nullptr;

    // Puts the timeline's note into the text: 0, or 1 with the message "Could not find the Timeline
    // window." when the window has no timeline.
    SInt32 Copy_Text_Time_Line_Window_Store_TO_Edit_Note_Window();
    // Writes the text into the timeline when it differs from the note (marking the timeline changed).
    void Copy_Text_To_Time_Line();
    // Redraws the ribbon (after the timeline's title changed).
    void Draw_Ribbon();
    // "Text for:  " and the timeline window's title; empty once the timeline is gone.
    CFStringRef ribbonTitle() const;

    void windowWillClose(NSWindow* window) override;

protected:
    // The linked timeline is marked changed.
    void Will_Change_Text_From_Clipboard() override;

private:
    Time_Line__* timeline() const;
    // Clears the timeline's link to this window.
    void unlink();

    UInt64 c_closing_observer = 0;
    bool c_edited = false;
};

// Opens the note window of the front timeline window, or brings its open one to the front: 0, or
// -1 when there is no timeline window.
SInt32 Show_Time_Line_Notes();
// Brings the timeline's note window to the front, or creates it. 0.
SInt32 Show_Time_Line_Notes(Time_Line__& timeline);
SInt32 Create_new_Edit_Time_Line_Note_DClass_Window(Time_Line__& timeline);
// Redraws the note window's ribbon (the timeline's title changed).
void Invalidate_Edit_Time_Line_Note_Ribbon(Time_Line__& timeline);
