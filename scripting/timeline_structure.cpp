#include "timeline_structure.h"

#include "core/files/file_paths.h"
#include "core/text/id_text.h"
#include "core/main_thread.h"
#include "core/window_types.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/capture/recorder_state.h"
#include "platform/cf/array.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"

#include <algorithm>

namespace {

constexpr const char* kModule = "timeline/structure";

CFRef<CFMutableDictionaryRef> structureDictionary(CFIndex capacity)
{
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, capacity, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

CFRef<CFMutableArrayRef> structureArray(CFIndex capacity)
{
    return CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, capacity, &kCFTypeArrayCallBacks));
}

template <typename Value>
void setStructureNumber(CFMutableDictionaryRef dictionary, CFStringRef key, CFNumberType type, Value value)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, type, &value));
    CFDictionarySetValue(dictionary, key, number.get());
}

CFRef<CFMutableStringRef> structureText(CFStringRef text)
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text ? text : CFSTR("")));
}

CFRef<CFStringRef> structureId(ConstStr255Param id)
{
    return idText(std::string_view(reinterpret_cast<const char*>(id + 1), id[0]));
}

double structureEnd(const Time_Line__& timeline)
{
    if (!timeline.follows_share_file()) {
        const double recording = CAPTURE__Timeline_Recording_Time(&timeline);
        if (recording >= 0)
            return recording;
    }
    return timeline.Get_Source_Movie_or_Fake_Duration_secs();
}

CFRef<CFMutableDictionaryRef> structureColour(const Time_Line__& timeline, SInt32 row)
{
    RGBColor colour{};
    timeline.Get_Row_Colour_v2(row, colour);
    auto dictionary = structureDictionary(3);
    setStructureNumber(dictionary.get(), CFSTR("red"), kCFNumberFloat32Type, static_cast<float>(colour.red / 65535.0));
    setStructureNumber(dictionary.get(), CFSTR("green"), kCFNumberFloat32Type, static_cast<float>(colour.green / 65535.0));
    setStructureNumber(dictionary.get(), CFSTR("blue"), kCFNumberFloat32Type, static_cast<float>(colour.blue / 65535.0));
    return dictionary;
}

CFRef<CFMutableArrayRef> structurePath(CFArrayRef path)
{
    auto copy = structureArray(CFArrayGetCount(path));
    for (CFIndex k = 0; k < CFArrayGetCount(path); ++k) {
        auto text = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, k));
        CFArrayAppendValue(copy.get(), structureText(text && CFGetTypeID(text) == CFStringGetTypeID() ? text : nullptr).get());
    }
    return copy;
}

void readRow(Time_Line__& timeline, SInt32 row, TimelineRowReader& reader)
{
    Str255 id{};
    timeline.Get_Row_Unique_ID(row, id);
    CFStringRef name = timeline.Get_Row_Name_cfStr_Ptr(row);
    reader.row(name ? name : CFSTR(""), structureId(id).get());
    for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
        const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, slot);
        if (!record || !record->is_visible())
            continue;
        if (record->unique_ID()[0] == 0)
            timeline.Set_Instance_Unique_ID_if_0(row, slot);
        reader.instance(record->start_time, record->end_time, structureId(record->unique_ID()).get());
        for (SInt32 k = 1; k <= static_cast<SInt32>(record->labels.size()); ++k) {
            const xLabels_class__* label = timeline.Get_XLabel_class_Ptr_AbsPos(row, slot, k);
            if (label && label->visible && label->c_LABELS_mut_array && CFArrayGetCount(label->c_LABELS_mut_array.get()) > 0)
                reader.labelPath(label->c_LABELS_mut_array.get());
        }
    }
}

// The row's structure dictionary, made as the row is read.
class StructureOfRow final : public TimelineRowReader {
public:
    void row(CFStringRef name, CFStringRef uniqueId) override
    {
        CFDictionarySetValue(row_.get(), CFSTR("name"), structureText(name).get());
        CFDictionarySetValue(row_.get(), CFSTR("unique_id"), uniqueId);
        CFDictionarySetValue(row_.get(), CFSTR("instances"), instances_.get());
    }
    void instance(double start, double end, CFStringRef uniqueId) override
    {
        auto dictionary = structureDictionary(4);
        setStructureNumber(dictionary.get(), CFSTR("start_time"), kCFNumberDoubleType, start);
        setStructureNumber(dictionary.get(), CFSTR("end_time"), kCFNumberDoubleType, end);
        CFDictionarySetValue(dictionary.get(), CFSTR("unique_id"), uniqueId);
        labels_ = structureArray(0);
        CFDictionarySetValue(dictionary.get(), CFSTR("labels"), labels_.get());
        CFArrayAppendValue(instances_.get(), dictionary.get());
    }
    void labelPath(CFArrayRef path) override { CFArrayAppendValue(labels_.get(), structurePath(path).get()); }
    CFRef<CFMutableDictionaryRef> made() { return std::move(row_); }

private:
    CFRef<CFMutableDictionaryRef> row_ = structureDictionary(4);
    CFRef<CFMutableArrayRef> instances_ = structureArray(0);
    CFRef<CFMutableArrayRef> labels_;
};

CFRef<CFMutableDictionaryRef> structureRow(Time_Line__& timeline, SInt32 row)
{
    StructureOfRow structure;
    readRow(timeline, row, structure);
    auto made = structure.made();
    CFDictionarySetValue(made.get(), CFSTR("color"), structureColour(timeline, row).get());
    return made;
}

bool onMainThread(const char* function, CFStringRef window_title)
{
    if (core::isMainThread())
        return true;
    platform::developerLog(platform::LogLevel::Warning, kModule, "NSMutableDictionary %s must be on main thread %s",
                           function, window_title ? CFStringToUTF8(window_title).c_str() : "(null)");
    return false;
}

}  // namespace

CFRef<CFStringRef> Timeline_Window_Name(CFStringRef window_title)
{
    CFMutableStringRef name = nullptr;
    if (FILE__Get_last_X_PATH_components(1, &name, window_title) != 0)
        return CFRef<CFStringRef>::retain(CFSTR(""));
    return CFRef<CFStringRef>::adopt(name);
}

void visitTimelineWindows(const std::function<bool(Time_Line__& timeline, CFStringRef name)>& visit)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (windowType_F(window) != TIMELINE_WINDOW)
            continue;
        Time_Line__* timeline = Class_TiLi(window);
        if (!timeline)
            continue;
        CFStringRef title = nullptr;
        std::ignore = CopyWindowTitleAsCFString(window, &title);
        const auto owned = CFRef<CFStringRef>::adopt(title);
        if (!visit(*timeline, Timeline_Window_Name(owned.get()).get()))
            return;
    }
}

Time_Line__* get_Timeline(CFRef<CFStringRef>& window_title)
{
    Time_Line__* found = nullptr;
    visitTimelineWindows([&](Time_Line__& timeline, CFStringRef name) {
        if (window_title && CFStringCompare(name, window_title.get(), 0) != kCFCompareEqualTo)
            return true;
        if (!window_title)
            window_title = CFRef<CFStringRef>::retain(name);
        found = &timeline;
        return false;
    });
    return found;
}

CFRef<CFMutableDictionaryRef> NSDictionary_WX::from_timeline(CFStringRef window_title)
{
    CFRef<CFStringRef> title = CFRef<CFStringRef>::retain(window_title);
    Time_Line__* timeline = get_Timeline(title);
    return timeline ? from_timeline_structure(timeline, title.get()) : CFRef<CFMutableDictionaryRef>();
}

CFRef<CFMutableDictionaryRef> NSDictionary_WX::from_timeline_structure(Time_Line__* timeline, CFStringRef window_title)
{
    auto structure = from_timeline_heading(timeline, window_title);
    if (!structure)
        return {};
    const SInt32 rowCount = timeline->Number_Code_Rows();
    auto rows = structureArray(rowCount);
    for (SInt32 row = 1; row <= rowCount; ++row)
        CFArrayAppendValue(rows.get(), structureRow(*timeline, row).get());
    CFDictionarySetValue(structure.get(), CFSTR("rows"), rows.get());
    return structure;
}

CFRef<CFMutableDictionaryRef> NSDictionary_WX::from_timeline_heading(Time_Line__* timeline, CFStringRef window_title)
{
    if (!timeline || !onMainThread("from_timeline_structure", window_title))
        return {};
    if (!window_title)
        platform::developerLog(platform::LogLevel::Warning, kModule, "from_timeline_structure window title missing");
    auto structure = structureDictionary(6);
    CFDictionarySetValue(structure.get(), CFSTR("title"), window_title ? window_title : CFSTR(""));
    // Markers may be placed in either order; the scripts' span between them runs from the earlier.
    const double a = timeline->c_instance_marker_a_secs();
    const double b = timeline->c_instance_marker_b_secs();
    setStructureNumber(structure.get(), CFSTR("marker1"), kCFNumberDoubleType, std::min(a, b));
    setStructureNumber(structure.get(), CFSTR("marker2"), kCFNumberDoubleType, std::max(a, b));
    setStructureNumber(structure.get(), CFSTR("unique_id"), kCFNumberSInt32Type, timeline->window_unique_number());
    setStructureNumber(structure.get(), CFSTR("end_time"), kCFNumberDoubleType, structureEnd(*timeline));
    return structure;
}

void readTimelineRow(Time_Line__& timeline, SInt32 row, TimelineRowReader& reader)
{
    if (row >= 1 && row <= timeline.Number_Code_Rows() && onMainThread("readTimelineRow", nullptr))
        readRow(timeline, row, reader);
}

CFRef<CFMutableDictionaryRef> NSDictionary_WX::from_timeline_row(Time_Line__* timeline, SInt32 row)
{
    if (!timeline || row < 1 || row > timeline->Number_Code_Rows() || !onMainThread("from_timeline_row", nullptr))
        return {};
    return structureRow(*timeline, row);
}
