#include "importers/shared/grouped_labels.h"

#include "model/timeline/labels.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"

namespace {

// The label path [label, group] of a grouped label text, or null for any other text.
CFRef<CFMutableArrayRef> groupedPath(CFStringRef text)
{
    CFStringRef group = nullptr;
    CFStringRef label = nullptr;
    if (!text || CFStringGetLength(text) == 0 || CFStringGetCharacterAtIndex(text, 0) != kImportLabelGroupMark)
        return {};
    Separate_String_TERYOIUYQ(text, group, label, kImportLabelGroupMark);
    const auto ownedGroup = CFRef<CFStringRef>::adopt(group);
    const auto ownedLabel = CFRef<CFStringRef>::adopt(label);
    if (!group || !label)
        return {};
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(path.get(), label);
    CFArrayAppendValue(path.get(), group);
    return path;
}

}  // namespace

std::string IMPORT__Grouped_Label_Text(const std::string& group, const std::string& label)
{
    return std::string(1, kImportLabelGroupMark) + group + kImportLabelGroupMark + label;
}

SInt32 Separate_String_TERYOIUYQ(CFStringRef text, CFStringRef& first, CFStringRef& second, UniChar separator)
{
    if (first)
        CFRelease(first);
    if (second)
        CFRelease(second);
    first = nullptr;
    second = nullptr;
    const CFIndex length = text ? CFStringGetLength(text) : 0;
    const CFIndex start = length > 0 && CFStringGetCharacterAtIndex(text, 0) == separator ? 1 : 0;
    for (CFIndex at = start; at < length; ++at) {
        if (CFStringGetCharacterAtIndex(text, at) != separator)
            continue;
        CFIndex rest = at + 1;
        if (rest < length && CFStringGetCharacterAtIndex(text, rest) == ' ')
            ++rest;
        first = CFStringCreateWithSubstring(nullptr, text, CFRangeMake(start, at - start));
        second = CFStringCreateWithSubstring(nullptr, text, CFRangeMake(rest, length - rest));
        return 0;
    }
    return 0;
}

SInt32 IMPORT__Group_Marked_Labels(Time_Line__& timeline)
{
    SInt32 changed = 0;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        bool rowChanged = false;
        for (SInt32 instance = 1; instance <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++instance) {
            timeline.Set_Instance_Unique_ID_if_0(row, instance);
            for (SInt32 n = 1; xLabels_class__* label = timeline.Get_XLabel_class_Ptr_AbsPos(row, instance, n); ++n) {
                if (!label->c_LABELS_mut_array || CFArrayGetCount(label->c_LABELS_mut_array.get()) != 1)
                    continue;
                auto path = groupedPath(static_cast<CFStringRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), 0)));
                if (!path)
                    continue;
                const auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path.get(), 0));
                label->c_label_cfMut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, name));
                label->Copy_Label_CF_to_cStr();
                label->c_LABELS_mut_array = std::move(path);
                rowChanged = true;
                ++changed;
            }
        }
        if (rowChanged)
            timeline.Get_Handle_to_row_struct(row)->changed();
    }
    return changed;
}
