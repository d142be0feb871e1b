#include "importers/sportsdata/model_timeline_writer.h"

#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "platform/cf/array.h"

namespace {

CFRef<CFStringRef> labelText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

}  // namespace

void KQAppendModelLabel(Time_Line__& timeline, SInt32 row, SInt32 instance, const KQModelLabel& label)
{
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(path.get(), labelText(label.name).get());
    if (label.group)
        CFArrayAppendValue(path.get(), labelText(*label.group).get());
    timeline.XLABEL__Add_CF_Array(row, instance, nullptr, 1, 14, 0, path.get());
}

void KQWriteModelTimeline(Time_Line__& timeline, const KQModelTimeline& model, double offset, bool makeRoom)
{
    for (const auto& modelRow : model.rows()) {
        const SInt32 row = timeline.Add_Row();
        if (row <= 0)
            return;
        timeline.Note_Change(kTimelineChangeRows, row);
        timeline.Set_Row_Name_cf(row, labelText(modelRow->name().value_or("")).get(), 0);
        if (modelRow->color())
            timeline.Set_Row_Colour_v2(row, *modelRow->color());
        for (const auto& modelInstance : modelRow->instances()) {
            const SInt32 instance = timeline.Add_Instance_From_Coding(row, modelInstance->startTime() + offset,
                                                                      modelInstance->endTime() + offset, makeRoom, {});
            if (instance <= 0)
                continue;
            for (const KQModelLabel& label : modelInstance->labels())
                KQAppendModelLabel(timeline, row, instance, label);
        }
    }
}
