// The Add Row dialog ("Create new row"): adds one row to the front timeline, empty or made from
// two rows by a row operation ("A and B", "A or B", "Not A"), with a name and a place chosen by
// the analyst. It runs modally over the event pump until Add or Cancel (closing the window
// cancels), opening where it was last closed. Adding is one step of the timeline's undo. Main
// thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class Time_Line__;

enum : SInt32 {
    kAddRowAdded = 1,
    kAddRowCancelled = 2,
};

// Stops the movies and runs the dialog on the front timeline window; without one, the message
// "There is no Timeline window available.".
void Do_Add_Row_Dialog();

// The picture of the chosen operation: bars of A, B and the result; a grey framed panel for an
// empty row.
class Add_Row_Picture : public NSView {
public:
    using NSView::NSView;
    void drawRect(NSRect dirtyRect) override;
    SInt32 operation = 0;   // kRowOperation..., 0 for an empty row
};

class Add_Row_Dialog : public NSResponder {
public:
    // The dialog while one runs, else null.
    static Add_Row_Dialog* current();

    explicit Add_Row_Dialog(Time_Line__& timeline);
    ~Add_Row_Dialog() override;
    Add_Row_Dialog(const Add_Row_Dialog&) = delete;
    Add_Row_Dialog& operator=(const Add_Row_Dialog&) = delete;

    // Shows the dialog and waits: kAddRowAdded after the row was added (and combined), else
    // kAddRowCancelled.
    SInt32 run();
    // "add:", "cancel:", "emptyRow:", "rowOperation:" (the radio buttons) and "operationChosen:".
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    CFTypeID typeID() const override { return 0x41445257; }   // 'ADRW'

    NSWindow* window = nullptr;
    NSButton* empty_radio = nullptr;
    NSButton* operation_radio = nullptr;
    NSPopUpButton* row_a_popup = nullptr;
    NSPopUpButton* operation_popup = nullptr;   // items in kRowOperation order
    NSPopUpButton* row_b_popup = nullptr;
    NSPopUpButton* insert_popup = nullptr;      // "at the start", "after" each row, "at the end"
    NSTextField* name_field = nullptr;
    Add_Row_Picture* picture = nullptr;
    NSButton* add_button = nullptr;
    NSButton* cancel_button = nullptr;

private:
    void build();
    void fill();
    void showKind(bool operation);
    void showOperation();
    void add();

    Time_Line__& timeline_;
    WindowRef timeline_window_;
    SInt32 result_ = 0;
};
