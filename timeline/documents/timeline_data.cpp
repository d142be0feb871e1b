#include "timeline_data.h"

#include "core/console.h"
#include "core/files/dictionary_files.h"
#include "core/time.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"
#include "model/timeline/timeline_undo.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"

#include <functional>

namespace {

CFRef<CFMutableStringRef> copyOf(CFStringRef text)
{
    return CFRef<CFMutableStringRef>::adopt(text ? CFStringCreateMutableCopy(nullptr, 0, text) : nullptr);
}


CFRef<CFURLRef> desktopFolder()
{
    FSRef desktop{};
    if (FSFindFolder(kOnAppropriateDisk, kDesktopFolderType, kDontCreateFolder, &desktop) != noErr)
        return {};
    return CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, &desktop));
}

// Writes the dictionary that make builds from the front timeline to the desktop file name, then
// reads it back. The dictionary read; null when nothing was written.
CFRef<CFDictionaryRef> writeToDesktop(CFStringRef name, const std::function<CFMutableDictionaryRef(Time_Line__*)>& make)
{
    Time_Line__* timeline = Front_Timeline();
    const CFRef<CFURLRef> desktop = desktopFolder();
    if (!timeline || !desktop)
        return {};
    const auto dictionary = CFRef<CFDictionaryRef>::adopt(make(timeline));
    if (!dictionary || FILE__DICTIONARY__Write_to_file(desktop.get(), name, dictionary.get()) != 0)
        return {};
    const auto path = CFRef<CFURLRef>::adopt(CFURLCreateCopyAppendingPathComponent(nullptr, desktop.get(), name, false));
    return FILE__DICTIONARY__read_path(CFStringToUTF8(CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(path.get(), kCFURLPOSIXPathStyle)).get()));
}

}  // namespace

void Timeline_Data__INSTANCE::TLD__INSTANCE__setUp_instance_Struct(const Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    if (!record)
        return;
    instance_start_time = record->start_time;
    instance_end_time = record->end_time;
    instance_start_time__2 = record->requested_start_time;
    instance_end_time__2 = record->requested_end_time;
    c_intance_free_text_nsMutStr = copyOf(record->free_text.get());
}

void Timeline_Data__ROW::TLD__ROW__setUp_Row_Struct(const Time_Line__& timeline, SInt32 row)
{
    the_row_struct = timeline.Get_Handle_to_row_struct(row);
    c_nu_instances = timeline.Get_Number_Of_Instances_In_row_Abs(row);
    timeline.Get_Row_Colour_v2(row, c_RGB_row_Color);
    c_Row_Name_nsMutstr = copyOf(timeline.Get_Row_Name_cfStr_Ptr(row));
    for (SInt32 slot = 1; slot <= c_nu_instances; ++slot) {
        auto instance = std::make_unique<Timeline_Data__INSTANCE>();
        instance->TLD__INSTANCE__setUp_instance_Struct(timeline, row, slot);
        array_of_INSTANCES.push_back(std::move(instance));
    }
}

SInt32 Timeline_Data__TIMELINE::TLD__setUp_Timeline(WindowRef window)
{
    timeline_nsWindow = window;
    cl_TL = window ? timelineOfWindow(window) : nullptr;
    return cl_TL ? 0 : -1;
}

SInt32 Timeline_Data__TIMELINE::TLD__Copy_all_rows()
{
    if (!cl_TL)
        return 0;
    c_nu_Code_Rows = cl_TL->Get_Number_of_rows();
    for (SInt32 row = 1; row <= c_nu_Code_Rows; ++row) {
        auto copy = std::make_unique<Timeline_Data__ROW>();
        copy->TLD__ROW__setUp_Row_Struct(*cl_TL, row);
        array_of_ROWS.push_back(std::move(copy));
    }
    return 0;
}

void Timeline_Data__TIMELINE::TDL_Show() const
{
    Show_cStr("Timeline data: rows", 1);
    Show(c_nu_Code_Rows, 0);
    for (const auto& row : array_of_ROWS) {
        Show(row->c_Row_Name_nsMutstr.get(), 1);
        Show(row->c_nu_instances, 0);
        for (const auto& instance : row->array_of_INSTANCES) {
            Show(instance->instance_start_time, 1);
            Show(instance->instance_end_time, 0);
            if (instance->c_intance_free_text_nsMutStr)
                Show(instance->c_intance_free_text_nsMutStr.get(), 0);
        }
    }
}

std::unique_ptr<Timeline_Data__TIMELINE> TIMELINE_DATA__Create_Data_from_Timeline(WindowRef window)
{
    auto data = std::make_unique<Timeline_Data__TIMELINE>();
    if (data->TLD__setUp_Timeline(window) != 0)
        return nullptr;
    data->TLD__Copy_all_rows();
    return data;
}

SInt32 TIMELINE_DATA__Show_Copy_of_Front_Timeline()
{
    const double started = Secs();
    const std::unique_ptr<Timeline_Data__TIMELINE> data = TIMELINE_DATA__Create_Data_from_Timeline(Front_Window_Of_Type(TIMELINE_WINDOW));
    if (!data)
        return -1;
    Show_cStr("Timeline data copy, seconds:", 1);
    Show(Secs() - started, 0);
    data->TDL_Show();
    return data->c_nu_Code_Rows;
}

SInt32 TIMELINE_DATA__Write_Row_2_Undo_Dictionary_to_Desktop()
{
    const auto written = writeToDesktop(CFSTR("timeline_row_2_undo.plist"), [](Time_Line__* timeline) {
        return TIMELINE_DICTIONARY__Get_Dictionary_for_SINGLE_ROW_in_timeline(timeline, 2);
    });
    return written ? 0 : -1;
}

SInt32 TIMELINE_DATA__Undo_or_Redo_Front_Timeline(SInt32 redo)
{
    Time_Line__* timeline = Front_Timeline();
    if (!timeline)
        return -1;
    const SInt32 result = timeline->UNDO_or_REDO__from_dictionary_Item(redo);
    if (timeline->undo_manager())
        timeline->undo_manager()->Show_Undo_Items();
    return result;
}

SInt32 TIMELINE_DATA__Write_and_Read_Timeline_Dictionary()
{
    const auto readBack = writeToDesktop(CFSTR("timeline_dictionary.plist"), [](Time_Line__* timeline) {
        return TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(timeline);
    });
    if (!readBack)
        return -1;
    TIMELINE_DICTIONARY__Show(readBack.get(), CFSTR("timeline dictionary read back"));
    return 0;
}
