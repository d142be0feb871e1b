// The Amisco event list pasted as text: a window takes the lead and lag times (whole seconds) and
// the choice of 18 optional fields; its OK reads the clipboard's tab-separated rows into the
// timelines "Period 1" and "Period 2". The times and choices last until the program quits. Main
// thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <array>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NSControl;
class NSWindow;
class generic_IMPORT_class;

inline constexpr std::size_t kAmiscoFields = 18;
// One flag per optional field (1: its label is added).
extern std::array<SInt32, kAmiscoFields> g_amico_field;
extern double g_amisco_lead;   // 5 s at start-up
extern double g_amisco_lag;    // 2 s at start-up

// Import > Other > "Paste Amisco data...": the window, its flags all set. 0.
SInt32 IMPORT__Paste_AMISCO_data();
// The clipboard into timelines with the current settings: 0 done, 1 not valid, -1 no text.
SInt32 IMPORT__Paste_AMISCO_data1();
// The rows of a pasted Amisco text: the text, with carriage returns for its line ends, and where
// each row starts and ends in it. A row's cells (at tabs) are read from the text when asked for.
class AmiscoRows {
public:
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    // The number of cells of the row, and cell at of it ("" beyond the last).
    std::size_t cellCount(std::size_t row) const;
    std::u16string_view cell(std::size_t row, std::size_t at) const;

private:
    // Where a row starts and ends in the text (a pasted text is at most kPasteboardMaxDataBytes).
    struct Row {
        std::uint32_t from;
        std::uint32_t to;
    };
    friend void IMPORT__AMISCO_Convert_To_Array(AmiscoRows& rows, std::u16string text);
    friend SInt32 IMPORT__AMISCO_Validate_Data(AmiscoRows& rows);

    std::u16string text_;
    std::vector<Row> rows_;
};

// Lines at carriage returns (line feeds become carriage returns), cells at tabs. The rows keep the
// text given, changed in place.
void IMPORT__AMISCO_Convert_To_Array(AmiscoRows& rows, std::u16string text);
// Keeps the rows of 5, 6, 20 or 21 cells whose cell 1 is a time "p...mm:ss": 0 valid, 1 none left.
SInt32 IMPORT__AMISCO_Validate_Data(AmiscoRows& rows);
// One record per row, with the labels of the fields chosen and of later rows of the same name:
// true, or false (the list null) when those would pass kMaximumImportedLabels.
bool IMPORT__AMISCO_Populate_Import_Class(std::unique_ptr<generic_IMPORT_class>& list, const AmiscoRows& rows);
// The seconds of cell 1: 1.
SInt32 IMPORT___AMISCO___get_instance_time(std::u16string_view cell, double& seconds);
// "Period 1" and "Period 2" made when missing.
void IMPORT_AMISCO__Create_Timelines(CFStringRef title);
// The records into the period timelines, tidied and staggered: -1 for a null list.
SInt32 IMPORT___AMISCO_Paste_Stats__copy_Instances_into_Timeline(generic_IMPORT_class* list, CFStringRef title);

// The shown window, null when none; its controls: 'text' 0 and 1 (lead, lag), 'Chck' 0 to 17.
NSWindow* g_amisco_lead_lag_window();
NSControl* AMISCO_Window_Control(OSType signature, SInt32 id);
// 'ok  ' or 'not!': noErr when handled.
[[nodiscard]] OSStatus amiscoWindowEventHandler(OSType command);
