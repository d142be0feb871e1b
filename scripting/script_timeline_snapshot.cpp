#include "script_timeline_snapshot.h"

#include "core/id_text.h"
#include "core/window_types.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/instance.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "model/timeline/window_timeline.h"
#include "ui/window_registry.h"

#include <algorithm>

namespace {

std::u16string idOf(ConstStr255Param id)
{
    const std::string_view bytes(reinterpret_cast<const char*>(id + 1), id[0]);
    // Identifiers are mostly ASCII, which reads the same in every encoding idText tries.
    if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
        return std::u16string(bytes.begin(), bytes.end());
    return idText(bytes)->characters();
}

std::vector<std::u16string> pathOf(CFArrayRef path)
{
    std::vector<std::u16string> texts;
    for (CFIndex k = 0; k < CFArrayGetCount(path); ++k) {
        auto text = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, k));
        texts.push_back(text && CFGetTypeID(text) == CFStringGetTypeID() ? text->characters() : std::u16string());
    }
    return texts;
}

KQScriptRow rowOf(Time_Line__& timeline, SInt32 r, const row_struct& row)
{
    KQScriptRow copy;
    if (CFStringRef name = timeline.Get_Row_Name_cfStr_Ptr(r))
        copy.name = name->characters();
    Str255 id{};
    timeline.Get_Row_Unique_ID(r, id);
    copy.unique_id = idOf(id);
    for (SInt32 slot = 1; slot <= row.c_nu_instances(); ++slot) {
        const instance_STRUCT* record = row.instance(slot);
        if (!record || !record->is_visible())
            continue;
        if (record->unique_ID()[0] == 0)
            timeline.Set_Instance_Unique_ID_if_0(r, slot);
        KQScriptInstance instance{idOf(record->unique_ID()), record->start_time, record->end_time, {}};
        for (const auto& label : record->labels)
            if (label && label->visible && CFArrayGetCount(label->c_LABELS_mut_array.get()) > 0)
                instance.labels.push_back(pathOf(label->c_LABELS_mut_array.get()));
        copy.instances.push_back(std::move(instance));
    }
    return copy;
}

std::u16string lastPathComponent(std::u16string title)
{
    const std::size_t slash = title.find_last_of(u'/');
    return slash == std::u16string::npos ? title : title.substr(slash + 1);
}

}  // namespace

std::shared_ptr<const KQScriptTimeline> scriptTimelineOf(Time_Line__& timeline, std::u16string title)
{
    KQScriptTimeline copy;
    copy.title = std::move(title);
    copy.unique_id = timeline.window_unique_number;
    copy.end_time = timeline.Get_Source_Movie_or_Fake_Duration_secs();
    copy.marker1 = std::min(timeline.c_instance_marker_a_secs, timeline.c_instance_marker_b_secs);
    copy.marker2 = std::max(timeline.c_instance_marker_a_secs, timeline.c_instance_marker_b_secs);
    for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r)
        if (const row_struct* row = timeline.Get_Handle_to_row_struct(r))
            copy.rows.push_back(rowOf(timeline, r, *row));
    return makeScriptTimeline(std::move(copy));
}

std::vector<std::shared_ptr<const KQScriptTimeline>> scriptTimelinesOfOpenWindows()
{
    std::vector<std::shared_ptr<const KQScriptTimeline>> snapshots;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (windowType_F(window) != TIMELINE_WINDOW)
            continue;
        Time_Line__* timeline = Class_TiLi(window);
        if (!timeline)
            continue;
        CFStringRef title = nullptr;
        CopyWindowTitleAsCFString(window, &title);
        const auto owned = CFRef<CFStringRef>::adopt(title);
        snapshots.push_back(scriptTimelineOf(*timeline, lastPathComponent(owned ? owned->characters() : std::u16string())));
    }
    return snapshots;
}
