// Copies of instances with their content, within a timeline.
#include "instance_copying.h"

#include "core/console.h"
#include "core/window_types.h"
#include "instance_prefetch.h"
#include "labels.h"
#include "platform/toolbox/events.h"
#include "rows.h"
#include "time_line.h"

#include <algorithm>
#include <array>
#include <string>

namespace timeline {

void appendFreeText(const instance_STRUCT& source, instance_STRUCT& target)
{
    appendFreeTexts(std::span<const instance_STRUCT* const>(std::array{&source}), target);
}

void appendFreeTexts(std::span<const instance_STRUCT* const> sources, instance_STRUCT& target)
{
    CFRef<CFMutableStringRef> joined;
    for (const instance_STRUCT* source : sources) {
        if (!source->free_text)
            continue;
        if (!target.free_text) {
            target.free_text = source->free_text;
            continue;
        }
        // The target's text may be shared: the joined text is a new one.
        if (!joined)
            joined = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, target.free_text.get()));
        CFStringAppend(joined.get(), CFSTR(" \r"));
        CFStringAppend(joined.get(), source->free_text.get());
    }
    if (joined)
        target.free_text = std::move(joined);
}

void copyDrawing(const instance_STRUCT& source, instance_STRUCT& target)
{
    if (source.drawing())
        target.setDrawing(source.drawing());
}

void copyInstanceContent(const instance_STRUCT& source, instance_STRUCT& target)
{
    appendVisibleLabels(source, target, false);
    copyDrawing(source, target);
    appendFreeText(source, target);
    target.movie_part_file = source.movie_part_file;
    target.movie_part_time = source.movie_part_time;
    target.first_movie_part = source.first_movie_part;
    target.last_movie_part = source.last_movie_part;
}

Visible_Span copyRowInstances(const Time_Line__& source, SInt32 source_row, Time_Line__& destination,
                              SInt32 destination_row, double offset, SInt32 selected_only)
{
    const row_struct* from_row = source.Get_Handle_to_row_struct(source_row);
    if (!from_row)
        return {};
    const SInt32 notices = destination.suppress_change_notices();
    destination.set_suppress_change_notices(1);
    Visible_Span copied;
    // With one row for both, only the instances there before the copy are copied. Records keep
    // their addresses while the row grows.
    const SInt32 count = from_row->c_nu_instances();
    for (SInt32 i = 1; i <= count; ++i) {
        prefetchAhead(*from_row, i, count);
        const instance_STRUCT& from = *from_row->instance(i);
        if (!from.is_visible() || (selected_only && !from.selected))
            continue;
        const double start = std::max(from.start_time + offset, 0.0);
        const double end = std::max(from.end_time + offset, 0.0);
        if (const SInt32 added = destination.Add_Instance(destination_row, start, end, 0, 0)) {
            instance_STRUCT& copy = *destination.Get_instance_struct_Handle(destination_row, added);
            copyInstanceContent(from, copy);
            copied.add(copy);
        }
    }
    destination.set_suppress_change_notices(notices);
    return copied;
}

Visible_Span copyTimelineContents(const Time_Line__& source, Time_Line__& target, double offset, bool selected_only)
{
    const SInt32 quiet = target.suppress_change_notices();
    target.set_suppress_change_notices(1);
    Visible_Span copied;
    for (SInt32 row = 1; row <= source.Get_Number_of_rows(); ++row) {
        CFStringRef name = source.Get_Row_Name_cfStr_Ptr(row);
        if (!name || CFStringGetLength(name) == 0 || (selected_only && source.Get_Number_Of_Selected_Instances_in_row(row) == 0))
            continue;
        const SInt32 into = target.Get_or_Add_row_with_Name_cf(name);
        if (into == 0)
            continue;
        copied.add(copyRowInstances(source, row, target, into, offset, selected_only));
        RGBColor colour{30000, 30000, 30000};
        source.Get_Row_Colour_v2(row, colour);
        target.Set_Row_Colour_v2(into, colour);
    }
    target.set_suppress_change_notices(quiet);
    return copied;
}

}  // namespace timeline

SInt32 Time_Line__::Copy_Instances_Info(SInt32 source_row, SInt32 destination_row, double offset, SInt32 selected_only)
{
    const SInt32 rows = Number_Code_Rows();
    if (source_row < 1 || source_row > rows || destination_row < 1 || destination_row > rows)
        return -1;
    Begin_Change();
    timeline::copyRowInstances(*this, source_row, *this, destination_row, offset, selected_only);
    End_Change();
    return 0;
}

namespace {

constexpr Size kMostSourceTextBytes = 30000;
constexpr SInt32 kHeadingMarker = 24;
constexpr SInt32 kTextLabelType = 1;

void appendBytes(Handle text, std::string_view bytes)
{
    const Size before = GetHandleSize(text);
    SetHandleSize(text, before + static_cast<Size>(bytes.size()));
    if (GetHandleSize(text) == before + static_cast<Size>(bytes.size()))
        std::copy(bytes.begin(), bytes.end(), *text + before);
}

}  // namespace

SInt32 Time_Line__::Add_All_SELECTED_Instances_To_Row_PLUS_CATEGORY_names_in_instances(SInt32 target)
{
    const SInt32 rows = Number_Code_Rows();
    if (target < 1 || target > rows)
        return -1;
    Begin_Change();
    for (SInt32 row = 1; row <= rows; ++row) {
        char name[256] = {};
        Get_Row_Name_cStr_DEP(row, name);
        const SInt32 count = Get_Number_Of_Instances_In_row_Abs(row);
        for (SInt32 i = 1; i <= count; ++i) {
            const instance_STRUCT* source = Get_instance_struct_Handle(row, i);
            if (!source || !source->selected)
                continue;
            const SInt32 added = Add_Instance(target, source->start_time, source->end_time, 0, 0);
            instance_STRUCT* copy = added ? Get_instance_struct_Handle(target, added) : nullptr;
            if (!copy)
                continue;
            source = Get_instance_struct_Handle(row, i);
            const std::string heading = std::string(name) + " : " + std::to_string(i);
            if (const Handle text = copy->noteText()) {
                appendBytes(text, std::string(name) + "  :" + std::to_string(i) + "\a");
                if (source->note_text)
                    appendBytes(text, std::string_view(*source->note_text,
                                                       static_cast<std::size_t>(std::min(GetHandleSize(source->note_text), kMostSourceTextBytes))));
            } else {
                Show_cStr("Copying instance text.", 0);
            }
            if (Get_Number_of_Visible_XLabels_of_Type(target, added, kTextLabelType) == 0) {
                const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(heading));
                const SInt32 position = XLABEL__Add_CF_Array(target, added, text.get(), kTextLabelType, 0, 0, nullptr);
                if (position > 0)
                    Set_XLabel_Special_marker_AbsPos(target, added, position, kHeadingMarker);
            }
            timeline::appendVisibleLabels(*source, *copy, false);
        }
    }
    Sort_Row_Instances_by_start_time(target);
    Rationalise_Redundant_Overlapping_Instances(target, 0);
    End_Change();
    return 0;
}

SInt32 TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(const Time_Line__& source, Time_Line__& target, double offset,
                                                         bool selected_only)
{
    timeline::copyTimelineContents(source, target, offset, selected_only);
    return 0;
}

SInt32 Time_Line__::Copy_All_Selected_instances_to_new_Row()
{
    // Option alone splits partly overlapping copies; Option with Shift breaks them into pieces.
    const UInt32 modifiers = GetCurrentKeyModifiers();
    const bool option = modifiers & optionKey;
    const bool breakOverlaps = option && (modifiers & shiftKey);
    const bool splitPartly = option && !(modifiers & (shiftKey | controlKey | cmdKey));
    const SInt32 row = Add_Row();
    if (row == 0)
        return 0;
    Scroll_Row_into_View_as_required(row);
    for (SInt32 source = 1; source < row; ++source)
        Copy_Instances_Info(source, row, 0, 1);
    if (breakOverlaps) {
        breakOverlappingInstances(row);
        Rationalise_Redundant_Overlapping_Instances(row, 0);
    }
    Separate_instances_by_min_gap_if_not_already_overlapping_910(row);
    if (splitPartly)
        INSTANCES__Separate__PARTIALLY_overlapping_instances__1011(row);
    for (int round = 0; round < 2; ++round) {
        Sort_Row_Instances_by_start_time(row);
        Rationalise_Redundant_Overlapping_Instances(row, 0);
    }
    Note_Change(kTimelineChangeRows);
    return 0;
}

