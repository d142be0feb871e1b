// The edit label dialog: renames the labels of one timeline instance, one at a time, with
// buttons to step to the previous and the next label; names stepped past are stored at once. It
// runs modally over the event pump until OK or Cancel (closing the window cancels). Opening first
// ends the timeline's pending label undo and deletes its hidden labels, so positions and visible
// ranks agree. A name is stored as typed (the label's groups stay). Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class Time_Line__;

enum : SInt32 {
    kEditLabelOK = 1,
    kEditLabelCancelled = 2,
};

// Runs the dialog on the label at the absolute position of the instance of the timeline window,
// keeping the label edit window (may be null) in step: kEditLabelOK or kEditLabelCancelled; 0
// without opening for a null window, a row, instance or position below 1 or a row beyond the
// rows; -1 for a window that is no timeline window.
SInt32 Do_Edit_label_Dialog(WindowRef window, SInt32 row, SInt32 instance, SInt32 position, WindowRef label_window);

class Edit_Label_Dialog : public NSResponder {
public:
    // The dialog while one runs, else null.
    static Edit_Label_Dialog* current();

    Edit_Label_Dialog(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 position, WindowRef label_window);
    ~Edit_Label_Dialog() override;
    Edit_Label_Dialog(const Edit_Label_Dialog&) = delete;
    Edit_Label_Dialog& operator=(const Edit_Label_Dialog&) = delete;

    // Shows the dialog and waits for OK or Cancel.
    SInt32 run();
    // "ok:", "cancel:", "nextLabel:", "previousLabel:", and "nameEntered:" from the name field
    // (OK when the field was left with Return or Enter).
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    CFTypeID typeID() const override { return 0x454C4447; }   // 'ELDG'

    NSWindow* window = nullptr;
    NSTextField* name_field = nullptr;   // the current label's name
    NSTextField* number_text = nullptr;  // its position
    NSButton* next_button = nullptr;
    NSButton* previous_button = nullptr;
    NSButton* ok_button = nullptr;
    NSButton* cancel_button = nullptr;
    SInt32 position = 0;
    SInt32 count = 0;

private:
    void build();
    void showCurrent(bool keep_text_without_path);
    void storeName();
    void updateLabelsTree();
    void step(SInt32 delta);

    Time_Line__& timeline_;
    WindowRef timeline_window_;
    SInt32 row_;
    SInt32 instance_;
    WindowRef label_window_;
    SInt32 result_ = 0;
};
