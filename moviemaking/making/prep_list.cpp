// Ordering, breaking, snapping, widening, grouping and naming the items of a preparation list.
#include "movie/prep_items.h"

#include "core/files/file_reference_names.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "movie/track_offsets.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

constexpr TimeValue kSnapDistance = 19;
constexpr double kSameTime = 1e-9;

bool strictlyInside(double t, const PREP_Item___ITEM_class& item)
{
    return item.c_start_secs < t && t < item.c_end_secs;
}

bool spansOverlap(double a, double b, double d, double e)
{
    return (d <= b && b <= e) || (a <= d && b >= e) || (d <= a && a <= e);
}

bool sameTimes(const PREP_Item___ITEM_class& a, const PREP_Item___ITEM_class& b)
{
    return std::fabs(a.c_start_secs - b.c_start_secs) < kSameTime && std::fabs(a.c_end_secs - b.c_end_secs) < kSameTime;
}

CFRef<CFMutableStringRef> mutableCopy(CFStringRef text)
{
    return text ? CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text))
                : CFRef<CFMutableStringRef>();
}

CFStringRef rowNameOf(const PREP_Item___ITEM_class& item)
{
    if (item.c_row_Name_cf)
        return CFStringCreateCopy(nullptr, item.c_row_Name_cf.get());
    return CFStringCreateWithPascalString(nullptr, item.c_row_Name_pStr, kCFStringEncodingMacRoman);
}

}  // namespace

void PREP_ITEM__Super_Class__::PREP_ITEM__Sort_Items_by_Start_Time()
{
    for (SInt32 i = 1; i <= Nu_Items(); ++i) {
        SInt32 least = i;
        for (SInt32 j = i + 1; j <= Nu_Items(); ++j)
            if (Item(j)->c_start_secs < Item(least)->c_start_secs)
                least = j;
        swapItems(i, least);
    }
}

void PREP_ITEM__Super_Class__::PREP_ITEM__Sort_Items_by_Selection_Time()
{
    for (SInt32 i = 1; i <= Nu_Items(); ++i) {
        SInt32 least = i;
        for (SInt32 j = i + 1; j <= Nu_Items(); ++j)
            if (Item(j)->c_selection_order < Item(least)->c_selection_order)
                least = j;
        swapItems(i, least);
    }
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__REORGANISE_Movie_Preparation_Items_according_to_Options(long option)
{
    if (option == kPrepSelectionOrder)
        PREP_ITEM__Sort_Items_by_Selection_Time();
    else if (option == kPrepBreakOverlaps) {
        PREP_ITEM__Break_All_Instances_that_overlap();
        PREP_ITEM__Sort_Items_by_Start_Time();
    }
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Break_All_Instances_that_overlap()
{
    const auto breakOne = [this]() {
        for (SInt32 a = 1; a <= Nu_Items(); ++a) {
            for (const double t : {Item(a)->c_start_secs, Item(a)->c_end_secs})
                for (SInt32 b = 1; b <= Nu_Items(); ++b)
                    if (strictlyInside(t, *Item(b))) {
                        PREP_ITEM__Break_Instance_At(b, t);
                        return true;
                    }
        }
        return false;
    };
    while (breakOne()) {
    }
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Break_Instance_At(SInt32 number, double seconds)
{
    PREP_Item___ITEM_class* item = Item(number);
    if (!item)
        return -1;
    const SInt32 pieceNumber = PREP_ITEM__Add_Item();
    item = Item(number);
    PREP_ITEM__COPY_Movie_preparation_item_details(number, pieceNumber);
    PREP_Item___ITEM_class& piece = *Item(pieceNumber);
    piece.c_start_secs = seconds;
    piece.c_end_secs = item->c_end_secs;
    item->c_end_secs = seconds;
    piece.c_movie_FSRef = item->c_movie_FSRef;
    item->c_broken = piece.c_broken = 1;
    piece.c_offset_in_instance_secs = seconds + item->c_offset_in_instance_secs - item->c_start_secs;
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__COPY_Movie_preparation_item_details(SInt32 from, SInt32 to)
{
    const PREP_Item___ITEM_class* source = Item(from);
    PREP_Item___ITEM_class* target = Item(to);
    if (!source || !target)
        return -1;
    target->c_item_number = source->c_item_number;
    target->c_instance_number = source->c_instance_number;
    target->c_selection_order = source->c_selection_order;
    target->c_start_secs = source->c_start_secs;
    target->c_end_secs = source->c_end_secs;
    std::memcpy(target->c_row_Name_pStr, source->c_row_Name_pStr, source->c_row_Name_pStr[0] + 1u);
    target->c_source_start_secs = source->c_source_start_secs;
    target->c_source_end_secs = source->c_source_end_secs;
    target->c_source_movie_window = source->c_source_movie_window;
    PREP_ITEM__Append_Strings(target->c_free_texts, source->c_free_texts);
    PREP_ITEM__Append_Strings(target->c_labels, source->c_labels);
    target->c_drawing_data = mutableCopy(source->c_drawing_data.get());
    target->c_row_Name_cf = mutableCopy(source->c_row_Name_cf.get());
    target->c_drawing = source->c_drawing;
    target->c_drawing_keeper = source->c_drawing_keeper;
    std::memcpy(target->c_unique_instance_ID, source->c_unique_instance_ID, source->c_unique_instance_ID[0] + 1u);
    target->c_offset_in_instance_secs = source->c_offset_in_instance_secs;
    target->c_show_drawing_background = 0;
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Get_Item_that_OVERLAPS(double seconds) const
{
    for (SInt32 n = 1; n <= Nu_Items(); ++n)
        if (strictlyInside(seconds, *Item(n)))
            return n;
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Adjust_movie_preparation_times_to_Closest_Interesting_TimeValue(Movie movie)
{
    if (!movie)
        return -1;
    SetMovieActiveSegment(movie, -1, 0);
    const TimeScale scale = GetMovieTimeScale(movie);
    if (scale == 0)
        return 0;
    const auto snap = [&](TimeValue& value, double& seconds) {
        value = static_cast<TimeValue>(std::trunc(seconds * scale));
        const TimeValue edge = Get_Track_TimeValue_Egde_Closest_To_TimeValue(movie, value, VideoMediaType);
        if (std::llabs(SInt64(edge) - value) <= kSnapDistance) {
            value = edge;
            seconds = static_cast<double>(edge) / scale;
        }
    };
    for (auto& item : items_) {
        snap(item->c_start_TV, item->c_start_secs);
        snap(item->c_end_TV, item->c_end_secs);
    }
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Padd_Instance_Times_while_checking_max_Movie_Length(double seconds)
{
    for (auto& item : items_) {
        if (item->c_max_movie_duration_secs == 0)
            continue;
        item->c_start_secs = std::max(0.0, item->c_start_secs - seconds);
        item->c_end_secs = std::min(item->c_max_movie_duration_secs, item->c_end_secs + seconds);
    }
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Next_prepartion_item_with_same_start_and_stop_times(SInt32 number) const
{
    const PREP_Item___ITEM_class* item = Item(number);
    for (SInt32 n = number + 1; item && n <= Nu_Items(); ++n)
        if (sameTimes(*item, *Item(n)))
            return n;
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__previous_prepartion_item_with_same_start_and_stop_times(SInt32 number) const
{
    const PREP_Item___ITEM_class* item = Item(number);
    for (SInt32 n = 1; item && n < number; ++n)
        if (sameTimes(*item, *Item(n)))
            return n;
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Get_largest_end_Time_in_range(SInt32 first, SInt32 last,
                                                                          double* seconds) const
{
    *seconds = 0;
    if (first < 1 || last > Nu_Items() || first > last)
        return -1;
    for (SInt32 n = first; n <= last; ++n)
        *seconds = std::max(*seconds, Item(n)->c_end_secs);
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Shuffle_Items_forward_in_Range(double seconds, SInt32 first, SInt32 last)
{
    if (first < 1 || last > Nu_Items() || first > last)
        return 0;
    for (SInt32 n = first; n <= last; ++n) {
        Item(n)->c_start_secs -= seconds;
        Item(n)->c_end_secs -= seconds;
    }
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Get_First_Item_with_non_Zero_custom_playback_rate() const
{
    for (SInt32 n = 1; n <= Nu_Items(); ++n)
        if (Item(n)->c_custom_playback_rate > 0)
            return n;
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Get_Window_Name_given_movie_preparation_info(CFStringRef* name) const
{
    if (*name)
        return 0;
    if (g_PREP_ITEM__override_movie_Title_cf) {
        *name = CFStringCreateCopy(nullptr, g_PREP_ITEM__override_movie_Title_cf);
        return 0;
    }
    if (Nu_Items() == 0) {
        *name = CFStringCreateCopy(nullptr, CFSTR("Movie"));
        return 0;
    }
    const auto first = CFRef<CFStringRef>::adopt(rowNameOf(*Item(1)));
    if (Nu_Items() == 1) {
        *name = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@, #%d"), first.get(), Item(1)->c_instance_number);
        return 0;
    }
    for (SInt32 n = 2; n <= Nu_Items(); ++n) {
        const auto other = CFRef<CFStringRef>::adopt(rowNameOf(*Item(n)));
        if (CFStringCompare(first.get(), other.get(), 0) != kCFCompareEqualTo) {
            *name = CFStringCreateCopy(nullptr, KQTranslate(CFSTR("multiple rows"), CFSTR("window title")));
            return 0;
        }
    }
    *name = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@, [%d]"), first.get(), Nu_Items());
    return 0;
}

void PREP_ITEM__Super_Class__::SetShowOverlayTextFlagToFrontTimelineSettingIfValueHasNotAlreadyBeenSet()
{
    if (c_show_overlay_text != -1)
        return;
    const WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    const Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    c_show_overlay_text = timeline ? timeline->Settings__GET_state_OVERLAY_TEXT() : 1;
}

void PREP_ITEM__Super_Class__::PREP_ITEM__Set_All_FSRefs_with_this_FSRef_to_same_Group_Number(const FSRef& file,
                                                                                            SInt32 group)
{
    for (auto& item : items_)
        if (Equal_FSRefs(&item->c_movie_FSRef, &file))
            item->c_FSRef_group = group;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Get_First_Item_in_FSRef_Group(SInt32 group) const
{
    for (SInt32 n = 1; n <= Nu_Items(); ++n)
        if (Item(n)->c_FSRef_group == group)
            return n;
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Get_Largest_FSRef_GROUP() const
{
    SInt32 largest = 0;
    for (const auto& item : items_)
        largest = std::max(largest, item->c_FSRef_group);
    return largest;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Get_Largest_SUBGROUP_within_FSRef_Group(SInt32 group) const
{
    SInt32 largest = 0;
    for (const auto& item : items_)
        if (item->c_FSRef_group == group)
            largest = std::max(largest, item->c_FSRef_subgroup);
    return largest;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Get_Min_and_MAX_seconds_for_SUBGROUP_within_FSRef_Group(
    SInt32 group, SInt32 subgroup, double* minStart, double* maxEnd) const
{
    *minStart = *maxEnd = -1;
    for (const auto& item : items_) {
        if (item->c_FSRef_group != group || item->c_FSRef_subgroup != subgroup)
            continue;
        *minStart = *minStart < 0 ? item->c_start_secs : std::min(*minStart, item->c_start_secs);
        *maxEnd = std::max(*maxEnd, item->c_end_secs);
    }
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Mark_Items_with_NO_subgroup_if_times_OVERLAY_within_GROUP(
    SInt32 group, SInt32 subgroup, double start, double end)
{
    SInt32 marked = 0;
    for (auto& item : items_)
        if (item->c_FSRef_group == group && item->c_FSRef_subgroup == 0 &&
            spansOverlap(start, end, item->c_start_secs, item->c_end_secs)) {
            item->c_FSRef_subgroup = subgroup;
            marked = 1;
        }
    return marked;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Mark_Items_with_subgroup_if_expanding_times_Overlap_within_GROUP(
    SInt32 group, SInt32 subgroup)
{
    bool again = true;
    while (again) {
        again = false;
        for (const auto& item : items_)
            if (item->c_FSRef_group == group && item->c_FSRef_subgroup == subgroup &&
                PREP_ITEM__Mark_Items_with_NO_subgroup_if_times_OVERLAY_within_GROUP(group, subgroup, item->c_start_secs,
                                                                                   item->c_end_secs)) {
                again = true;
                break;
            }
    }
    return 0;
}

SInt32 PREP_ITEM__Super_Class__::PREP_ITEM__Subgroup_all_OVERLAPPING_items_within_THIS_group(SInt32 group)
{
    SInt32 next = 0;
    for (auto& item : items_)
        if (item->c_FSRef_group == group && item->c_FSRef_subgroup == 0) {
            item->c_FSRef_subgroup = ++next;
            PREP_ITEM__Mark_Items_with_subgroup_if_expanding_times_Overlap_within_GROUP(group, next);
        }
    return 0;
}
