// The timeline object: construction and deletion, its rows and their freeing, its durations. Its
// window side (closing, the view geometry) is in timeline/window/time_line_window.cpp.
#include "time_line.h"

#include "core/text/bytestrings.h"
#include "core/error_log.h"
#include "core/flags.h"
#include "core/time.h"
#include "address_ordered_releases.h"
#include "instance_copying.h"
#include "instance_prefetch.h"
#include "model/capture/legacy_capture_state.h"
#include "platform/cf/clock.h"
#include "platform/toolbox/heap_tidying.h"
#include "timeline_undo.h"
#include "model/services.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

SInt32 sg_timelines_made = 0;
// View changes before a close asks to save the timeline, and the count a zoom raises them to.
constexpr UInt32 kViewChangesBeforeMarking = 15;
constexpr UInt32 kViewChangesAfterAZoom = 20;
// The heap merges the small blocks of this many freed records (their label lists, long ids and
// notes) at a time, while they are still in the caches (platform/toolbox/heap_tidying.h).
constexpr std::size_t kRecordsBetweenHeapTidyings = 256;
// Room is made for the texts of this many labels a record at first (more make the list grow).
constexpr std::size_t kLabelsPerRecordAtFirst = 4;

}  // namespace

Time_Line__::Time_Line__()
{
    Copy_(long_file_name_, PSTR("<TL long file name not specified 1762937623497>"));
    window_unique_number_ = ++sg_timelines_made;
    window_sequence_number_ = window_unique_number_;
    last_modification_time_ = std::floor(platform::clock().wallSecondsSince1970());
    undo_manager_ = std::make_unique<Undo_Manager_Y>();
}

Time_Line__::~Time_Line__()
{
    is_closing_ = 1;
    modelServices().timelineWindow.window_closing(*this);
    Dispose_Rows();
    modelServices().timelineWindow.window_closed(*this);
}

const Timeline_Window_State& Time_Line__::window_state() const
{
    if (!window_state_)
        window_state_ = modelServices().timelineWindow.make_window_state();
    return *static_cast<const Timeline_Window_State*>(window_state_.get());
}

void Time_Line__::set_unique_ID(ConstStr255Param value)
{
    Copy_(unique_ID_, value);
}

void Time_Line__::stamp_new_unique_ID()
{
    Unique_ID_Time(unique_ID_);
}

void Time_Line__::stamp_unique_ID_if_unset()
{
    Unique_ID_if_0(unique_ID_);
}

void Time_Line__::set_undo_manager(std::unique_ptr<Undo_Manager_Y> manager)
{
    undo_manager_ = std::move(manager);
}

Timeline_Window_State& Time_Line__::window_state()
{
    return const_cast<Timeline_Window_State&>(std::as_const(*this).window_state());
}

bool Time_Line__::is_capturing() const
{
    return g_CAPTURING != 0 || g_CAPTURING_HD != 0;
}

SInt32 Time_Line__::Number_Code_Rows() const
{
    return static_cast<SInt32>(rows_.size());
}

SInt32 Time_Line__::Get_Number_of_rows() const
{
    return Number_Code_Rows();
}

double Time_Line__::Get_Maximum_Possible_current_Time_value() const
{
    return movie_duration_;
}

double Time_Line__::Get_Source_Movie_or_Fake_Duration_secs() const
{
    return std::max(movie_duration_, c_FAKE_Source_Movie_DURATION_secs_);
}

void Time_Line__::Dispose_Rows()
{
    instances_by_id_.clear();
    // The records are freed in address order, about the order they were made in, so that freeing
    // them and what they own reads memory in order instead of jumping about row by row.
    std::vector<std::unique_ptr<instance_STRUCT>> records;
    try {
        records.reserve(static_cast<std::size_t>(count_number_of_instances_in_timeline()));
    } catch (const std::bad_alloc&) {
        rows_.clear();
        return;
    }
    for (const auto& row : rows_)
        std::ranges::move(row->instances_, std::back_inserter(records));
    std::ranges::sort(records, {}, [](const auto& record) { return record.get(); });
    // The labels' texts and paths, and the free texts, are shared with later records (a merge's
    // survivor shares what it absorbed): they are released last, in their own address order.
    timeline::AddressOrderedReleases texts;
    texts.reserve(records.size() * (2 * kLabelsPerRecordAtFirst + 1));
    for (std::size_t i = 0; i < records.size(); ++i) {
        timeline::prefetchRecordsAndLabelsAhead(
            [&](std::size_t ahead) { return i + ahead < records.size() ? records[i + ahead].get() : nullptr; });
        instance_STRUCT& record = *records[i];
        for (const auto& label : record.labels) {
            texts.add(label->c_label_cfMut);
            texts.add(label->c_LABELS_mut_array);
        }
        texts.add(record.free_text);
        records[i].reset();
        if (i % kRecordsBetweenHeapTidyings == kRecordsBetweenHeapTidyings - 1)
            Tidy_Freed_Small_Blocks();
    }
    records.clear();
    rows_.clear();
    texts.releaseAll();
}

SInt32 Time_Line__::Instance__Delete_All_Instances_from_memory_in_Row(SInt32 row)
{
    row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return -1;
    while (record->c_nu_instances() > 0)
        Dispose_Memory_For_Instance(record->takeLast());
    return 0;
}

void Time_Line__::dirty_file_for_CLOSE_if_auto_saving_is_ON(bool force)
{
    // A follower's timeline belongs to the recording machine: watching it saves nothing.
    if (follows_share_file_)
        return;
    ++view_change_count_;
    if (force)
        view_change_count_ = std::max(view_change_count_, kViewChangesAfterAZoom);
    else if (view_change_count_ < kViewChangesBeforeMarking)
        return;
    c_file_dirty_ON_CLOSE_ = modelServices().timelineWindow.auto_saves_timeline_data() ? 1 : 0;
}
