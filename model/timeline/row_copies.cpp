#include "model/timeline/row_copies.h"

#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "platform/cf/developer_log.h"

#include <string>

namespace {

bool sameText(CFStringRef a, CFStringRef b)
{
    return a && b && CFStringCompare(a, b, 0) == kCFCompareEqualTo;
}

void addLabel(Time_Line__& timeline, SInt32 row, SInt32 instance, CFStringRef label)
{
    if (label && CFStringGetLength(label) > 0)
        timeline.XLABEL__Add_CF_Array(row, instance, label, 1, 0, 0, nullptr);
}

// The row named name followed by suffix; 0 (and a console line) when there is none.
SInt32 rowNamed(const Time_Line__& timeline, CFStringRef name, const char* suffix)
{
    const std::string wanted = CFStringToUTF8(name) + suffix;
    const SInt32 row = timeline.Get_Row_with_category_Name_cf(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(wanted)).get());
    if (row == 0)
        platform::developerLog(platform::LogLevel::Note, "timeline/row copies", "No row named \"%s\"", wanted.c_str());
    return row;
}

}  // namespace

SInt32 Copy_Instances_with_Labels_from_row_to_row(Time_Line__& timeline, CFStringRef label, SInt32 sourceRow,
                                                  SInt32 targetRow, long mode, CFStringRef extraLabel)
{
    const SInt32 count = timeline.Get_Number_Of_Instances_In_row_Abs(sourceRow);
    const auto sourceName = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(sourceRow));
    for (SInt32 instance = 1; instance <= count; ++instance) {
        double start = 0;
        double end = 0;
        SInt32 selected = 0;
        SInt32 visible = 0;
        if (timeline.Get_Instance_Info(0, sourceRow, instance, start, end, selected, visible) != 0 || !visible)
            continue;   // deleted instances are not copied
        const SInt32 labels = timeline.Get_Total_Number_of_Xlabels_In_Instance(sourceRow, instance);
        for (SInt32 position = 1; position <= labels; ++position) {
            const xLabels_class__* carried = timeline.Get_XLabel_class_Ptr_AbsPos(sourceRow, instance, position);
            if (!carried || !sameText(carried->c_label_cfMut.get(), label))
                continue;
            const SInt32 copy = timeline.Add_Instance(targetRow, start, end, 1, 0);
            if (copy == 0)
                continue;
            if (mode == kCopyLabelledWithTheLabel)
                addLabel(timeline, targetRow, copy, label);
            else if (mode == kCopyLabelledWithTheSourceRowName)
                addLabel(timeline, targetRow, copy, sourceName.get());
            addLabel(timeline, targetRow, copy, extraLabel);
        }
    }
    return 0;
}

SInt32 Separate_RUSHED_BEHIND_row_into_teams_and_put_in_BEHINDS(Time_Line__& timeline, CFStringRef rowName,
                                                                CFStringRef away, CFStringRef home)
{
    const SInt32 source = rowNamed(timeline, rowName, "");
    const SInt32 awayBehind = source ? rowNamed(timeline, away, " behind") : 0;
    if (!source || !awayBehind)
        return -1;
    Copy_Instances_with_Labels_from_row_to_row(timeline, away, source, awayBehind, 0, CFSTR("rushed"));
    const SInt32 homeBehind = rowNamed(timeline, home, " behind");
    if (!homeBehind)
        return -1;
    Copy_Instances_with_Labels_from_row_to_row(timeline, home, source, homeBehind, 0, CFSTR("rushed"));
    return 0;
}
