#include "script_timeline_snapshot.h"

#include "core/window_types.h"
#include "model/timeline/dictionary_values.h"
#include "model/timeline/timeline_structure.h"
#include "model/timeline/window_timeline.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"

#include <algorithm>

namespace {

std::u16string snapshotText(CFTypeRef value)
{
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value)->characters()
                                                               : std::u16string();
}

std::vector<std::u16string> snapshotPath(CFArrayRef path)
{
    std::vector<std::u16string> texts;
    for (CFIndex k = 0; k < CFArrayGetCount(path); ++k)
        texts.push_back(snapshotText(CFArrayGetValueAtIndex(path, k)));
    return texts;
}

KQScriptInstance snapshotInstance(CFDictionaryRef structure)
{
    KQScriptInstance copy;
    copy.unique_id = snapshotText(timeline::stringValue(structure, CFSTR("unique_id")));
    copy.start_time = timeline::realValue(structure, CFSTR("start_time"));
    copy.end_time = timeline::realValue(structure, CFSTR("end_time"));
    if (CFArrayRef labels = timeline::arrayValue(structure, CFSTR("labels")))
        for (CFIndex k = 0; k < CFArrayGetCount(labels); ++k) {
            auto path = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(labels, k));
            if (path && CFGetTypeID(path) == CFArrayGetTypeID())
                copy.labels.push_back(snapshotPath(path));
        }
    return copy;
}

KQScriptRow snapshotRow(CFDictionaryRef structure)
{
    KQScriptRow copy;
    copy.name = snapshotText(timeline::stringValue(structure, CFSTR("name")));
    copy.unique_id = snapshotText(timeline::stringValue(structure, CFSTR("unique_id")));
    if (CFArrayRef instances = timeline::arrayValue(structure, CFSTR("instances")))
        for (CFIndex k = 0; k < CFArrayGetCount(instances); ++k)
            if (CFDictionaryRef instance = timeline::dictionaryAt(instances, k))
                copy.instances.push_back(snapshotInstance(instance));
    return copy;
}

}  // namespace

std::shared_ptr<const KQScriptTimeline> scriptTimelineOfStructure(CFDictionaryRef structure)
{
    KQScriptTimeline copy;
    copy.title = snapshotText(timeline::stringValue(structure, CFSTR("title")));
    copy.unique_id = timeline::integerValue(structure, CFSTR("unique_id"));
    copy.end_time = timeline::realValue(structure, CFSTR("end_time"));
    copy.marker1 = timeline::realValue(structure, CFSTR("marker1"));
    copy.marker2 = timeline::realValue(structure, CFSTR("marker2"));
    if (CFArrayRef rows = timeline::arrayValue(structure, CFSTR("rows")))
        for (CFIndex k = 0; k < CFArrayGetCount(rows); ++k)
            if (CFDictionaryRef row = timeline::dictionaryAt(rows, k))
                copy.rows.push_back(snapshotRow(row));
    return makeScriptTimeline(std::move(copy));
}

std::vector<std::shared_ptr<const KQScriptTimeline>> scriptTimelinesOfOpenWindows()
{
    std::vector<std::shared_ptr<const KQScriptTimeline>> snapshots;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (windowType_F(window) != TIMELINE_WINDOW || !Class_TiLi(window))
            continue;
        CFStringRef title = nullptr;
        std::ignore = CopyWindowTitleAsCFString(window, &title);
        const auto owned = CFRef<CFStringRef>::adopt(title);
        const CFRef<CFStringRef> name = Timeline_Window_Name(owned.get());
        const std::u16string& text = name->characters();
        if (std::any_of(snapshots.begin(), snapshots.end(), [&](const auto& taken) { return taken->title == text; }))
            continue;
        if (const auto structure = NSDictionary_WX::from_timeline(name.get()))
            snapshots.push_back(scriptTimelineOfStructure(structure.get()));
    }
    return snapshots;
}
