// The list of imported items: one record per future instance, which every importer of outside
// providers' data fills and then writes into timeline windows (row by name, duplicates refused,
// row colour, labels), and the tidy-up of a timeline window after an import. The list lives for
// one import only. Main thread only.
//
// - Every write into the records goes through Item(index): an index outside the allocated room
//   answers null, so that an importer that miscounts writes nothing instead of past the array.
// - The list owns each record's row name, labels and extra object; row_colour is not owned.
#pragma once

#include "platform/appkit/color.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"
#include "platform/cf/types.h"

#include <cstddef>
#include <memory>

// The most rows, instances and labels one import may add (as many as an XML edit list holds).
inline constexpr std::size_t kMaximumImportedRows = 10'000;
inline constexpr std::size_t kMaximumImportedInstances = 1'000'000;
inline constexpr std::size_t kMaximumImportedLabels = 4'000'000;

class Time_Line__;

struct generic_import_item_class {
    SInt32 reserved_word = 0;
    CFRef<CFTypeRef> extra_object;
    CFRef<CFStringRef> row_name;          // no name: the record adds nothing
    SInt32 colour_code = 0;               // 0 leaves the row colour alone (see Import_Row_Colour)
    CFRef<CFMutableArrayRef> labels;      // strings, one label each
    double start_time = 0;                // seconds of movie time, in either order
    double end_time = 0;
    SInt32 timeline_number = 0;           // 0 or 1 the front timeline window, n the n-th; < 0 as 1
    NSColor* row_colour = nullptr;        // not owned; wins over colour_code

    void Set_Row_Name(CFStringRef name);  // a copy; null clears it
    void Add_Label(CFStringRef label);    // appended (the array made on first use); null adds nothing
};

class generic_IMPORT_class {
public:
    // Room for that many empty records (none for a negative room); count equals the room.
    explicit generic_IMPORT_class(SInt32 room);
    ~generic_IMPORT_class();
    generic_IMPORT_class(const generic_IMPORT_class&) = delete;
    generic_IMPORT_class& operator=(const generic_IMPORT_class&) = delete;

    // The record at the index, null outside the allocated room.
    generic_import_item_class* Item(SInt32 index);
    SInt32 Room() const { return room_; }

    // Writes the records 0 .. count-1 (clamped to the room) into their timeline windows. 0.
    SInt32 Add_Instances_to_Timelines();
    // The same walk with a progress window and Cancel: row_colour only, and overlaps split only
    // with separate_overlaps. Records after a stop are not added. 0.
    SInt32 Add_Instances_to_Timelines_with_progress_bar(SInt32 ignored, SInt32 separate_overlaps);

    // The full and the light tidy-up of a timeline window; -1 for a window that is not a timeline.
    static SInt32 Tidy_up_Timeline_after_import(WindowRef window);
    static SInt32 Tidy_up_Timeline_after_import_no_sort(WindowRef window, SInt32 separate_overlaps);

    SInt32 count = 0;

private:
    SInt32 room_ = 0;
    std::unique_ptr<generic_import_item_class[]> items_;
};

// The full tidy-up (rows sorted by name when asked; the one-argument form always sorts) and the
// light one: 0, -1 for a window that is not a timeline window, 0 without effect when the window
// has no timeline.
SInt32 Tidy_up_Timeline_after_import_TL(WindowRef window, bool sort_rows_by_name);
SInt32 Tidy_up_Timeline_after_import_TL(WindowRef window);
SInt32 Tidy_up_Timeline_after_import_TL_no_sort(WindowRef window, SInt32 separate_overlaps);
// The light one whose merging leaves out labels the surviving instance has with no_duplicate_labels.
SInt32 Tidy_up_Timeline_after_import_TL_no_sort(WindowRef window, SInt32 separate_overlaps, SInt32 no_duplicate_labels);

// The row colour of an import colour code; false for a code without a colour (0, or not in the
// table). Code 11 is the NHL import row colour.
bool Import_Row_Colour(SInt32 code, RGBColor& colour);
// The NHL shift import's row colour (all 0 until that import's dialog has been opened).
extern RGBColor g_NHL_IMPORT__Import_Row_Color;
