// A snapshot of a timeline's rows and instances as plain objects: row names, colours and instance
// counts, and each instance record's times, requested times and free text (deleted records too, in
// slot order). Independent of the timeline once taken, but for the row record each row refers to.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <memory>
#include <vector>

class Time_Line__;
struct row_struct;

class Timeline_Data__INSTANCE {
public:
    // Takes the record's times and a copy of its free text; a missing record leaves zero times.
    void TLD__INSTANCE__setUp_instance_Struct(const Time_Line__& timeline, SInt32 row, SInt32 instance);

    double instance_start_time = 0, instance_end_time = 0;
    double instance_start_time__2 = 0, instance_end_time__2 = 0;   // the requested times
    CFRef<CFMutableStringRef> c_intance_free_text_nsMutStr;        // null without free text
};

class Timeline_Data__ROW {
public:
    void TLD__ROW__setUp_Row_Struct(const Time_Line__& timeline, SInt32 row);

    const row_struct* the_row_struct = nullptr;
    CFRef<CFMutableStringRef> c_Row_Name_nsMutstr;                 // null for a row without name
    SInt32 c_nu_instances = 0;                                     // records, deleted ones included
    RGBColor c_RGB_row_Color{30000, 30000, 30000};
    std::vector<std::unique_ptr<Timeline_Data__INSTANCE>> array_of_INSTANCES;
};

class Timeline_Data__TIMELINE {
public:
    // Records the window and its timeline. 0; -1 when the window has no timeline.
    SInt32 TLD__setUp_Timeline(WindowRef window);
    // Copies every row; nothing without a timeline or rows. 0.
    SInt32 TLD__Copy_all_rows();
    // Prints the copy on the diagnostic console.
    void TDL_Show() const;

    WindowRef timeline_nsWindow = nullptr;
    const Time_Line__* cl_TL = nullptr;
    SInt32 c_nu_Code_Rows = 0;
    std::vector<std::unique_ptr<Timeline_Data__ROW>> array_of_ROWS;
};

// The snapshot of the timeline of the window; null when it has none.
std::unique_ptr<Timeline_Data__TIMELINE> TIMELINE_DATA__Create_Data_from_Timeline(WindowRef window);

// The developer command "timeline data copy": takes the snapshot of the front timeline and prints
// it with the time taken. The number of rows copied; -1 without a front timeline.
SInt32 TIMELINE_DATA__Show_Copy_of_Front_Timeline();

// The other developer commands over the front timeline. Dictionaries go to property-list files on
// the desktop ("timeline_row_2_undo.plist", "timeline_dictionary.plist"), written whole or not at all.
// "timeline row 2 undo dictionary": the one-row undo dictionary of row 2. 0; -1 without a front
// timeline, a row 2 or a desktop folder, or when the file could not be written.
SInt32 TIMELINE_DATA__Write_Row_2_Undo_Dictionary_to_Desktop();
// "timeline undo" (redo 0) and "timeline redo" (redo 1): one step of the front timeline's undo.
// The result of the step, after which the undo entries are written to the console; -1 without a
// front timeline.
SInt32 TIMELINE_DATA__Undo_or_Redo_Front_Timeline(SInt32 redo);
// "timeline dictionary write and read": the whole-timeline dictionary written, read back and
// printed on the diagnostic console. 0; -1 as for the row dictionary, or when it does not read back.
SInt32 TIMELINE_DATA__Write_and_Read_Timeline_Dictionary();
