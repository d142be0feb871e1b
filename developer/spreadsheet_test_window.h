// The spreadsheet test window: a grid of 20 by 20 editable text fields built in a window and timed,
// to try a sheet made of text fields. Its Save command collects the fields' texts into the record's
// storage; Duplicate opens a second window filled from that storage, each text in the cell it came
// from. No menu command opens it. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/types.h"

// The window's record, held by its window once the window is built. The storage (collected cell
// texts, or null) is shared, retained, between a window and its duplicates.
struct TESTWX__View : NSObject {
    ~TESTWX__View() override;
    CFTypeID typeID() const override { return 0x54575856; }   // 'TWXV'
    NSWindow* window = nullptr;
    CFMutableArrayRef storage = nullptr;
};

// The grid's field: editable; grows downwards to the height its text needs (at least 10) as the
// text changes.
class Test_field_WX : public NSTextField {
public:
    explicit Test_field_WX(NSRect frame);
    void textDidChange();
};

constexpr SInt32 kTestWXColumns = 20;
constexpr SInt32 kTestWXRows = 20;
constexpr CGFloat kTestWXCellWidth = 100;
constexpr CGFloat kTestWXCellHeight = 21;
// The window commands of the grid.
constexpr UInt32 kTestWXCommandDuplicate = 0x44555045;   // 'DUPE'
constexpr UInt32 kTestWXCommandSave = 0x53415645;        // 'SAVE'

// A new record without storage and its window; nothing (and a line on standard error) off the main
// thread.
void TESTWX__window();
// Builds and shows the window for the record, which the window then retains: the window, or null
// (a line on standard error).
NSWindow* TESTWX__window(TESTWX__View* record);
// The grid's command handler: 0 (handled) for Duplicate and Save, -9874 (not handled) otherwise or
// without a record or window.
[[nodiscard]] OSStatus mg_TestWX_EventHandler(TESTWX__View* record, UInt32 commandID);
// The fields of a window's grid in the order they were made (column by column, each top down).
std::vector<Test_field_WX*> TESTWX__Fields(NSWindow* window);
