// The instance record, the one road by which instances are created, their lookup and soft removal,
// and the counts over the whole timeline.
#include "instance.h"

#include "core/console.h"
#include "core/error_log.h"
#include "core/event_count.h"
#include "core/time.h"
#include "platform/cf/clock.h"
#include "platform/appkit/views/window.h"
#include "slot_pool.h"
#include "time_line.h"

#include <cmath>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr SInt32 kMostLoggedTooShortRefusals = 20;

SInt32 sg_too_short_refusals = 0;

// The creation stamp of a new record: the coarse uptime, as reading the exact clock costs more than
// the rest of a record in a bulk copy. Records made within one tick are equally new.
double creationStamp()
{
    return platform::clock().coarseUptimeSeconds();
}

}  // namespace

void* instance_STRUCT::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return size == sizeof(instance_STRUCT) ? timeline::slotPool<instance_STRUCT>().take() : nullptr;
}

void instance_STRUCT::operator delete(void* record) noexcept
{
    if (record)
        timeline::slotPool<instance_STRUCT>().give(record);
}

void instance_STRUCT::setDrawing(CFDataRef drawing)
{
    if (drawing == drawing_.get())
        return;
    drawing_ = drawing ? CFRef<CFDataRef>::adopt(CFDataCreateCopy(nullptr, drawing)) : CFRef<CFDataRef>{};
    changed();
}

instance_STRUCT::~instance_STRUCT()
{
    if (note_text)
        DisposeHandle(note_text);
    if (note_text_undo)
        DisposeHandle(note_text_undo);
}

Handle instance_STRUCT::noteText()
{
    if (!note_text)
        note_text = NewHandle(0);
    return note_text;
}

SInt32 Time_Line__::Add_Instance(SInt32 row, double start, double end, SInt32 undoable, SInt32 limit_to_movie)
{
    if (row < 1 || row > Number_Code_Rows()) {
        Bug(PSTR("Add Instance - row # error"), row);
        return 0;
    }
    if (!std::isfinite(start) || !std::isfinite(end)) {
        Bug(PSTR("Add Instance - time is not a number"));
        return 0;
    }
    // Without a movie the times pass unchanged.
    if (limit_to_movie && movie_duration_ > 0)
        Limit_to_valid_Instance_time(start, end);
    if (start > end)
        std::swap(start, end);
    changed_since_save_ = 1;
    instances_changed_ = 1;
    if (!longEnoughForInstance(start, end))
        return 0;

    row_struct& record_row = *rows_[row - 1];
    try {
        std::unique_ptr<instance_STRUCT> record = newInstanceRecord(start, end, undoable);
        if (!record)
            return 0;
        record_row.append(std::move(record));
    } catch (const std::bad_alloc&) {
        Bug(PSTR("Cannot allocate instance."));
        return 0;
    }

    Note_Change(kTimelineChangeInstances, row);
    return record_row.c_nu_instances();
}

bool Time_Line__::longEnoughForInstance(double start, double end)
{
    if (end - start >= kMinimumInstanceLength)
        return true;
    if (++sg_too_short_refusals <= kMostLoggedTooShortRefusals)
        Bug(PSTR("Add Instance - instance too short"));
    return false;
}

std::unique_ptr<instance_STRUCT> Time_Line__::newInstanceRecord(double start, double end, SInt32 undoable)
{
    std::unique_ptr<instance_STRUCT> record(new (std::nothrow) instance_STRUCT);
    if (!record) {
        Bug(PSTR("Cannot allocate instance."));
        return record;
    }
    record->start_time = record->requested_start_time = start;
    record->end_time = record->requested_end_time = end;
    record->undo_start_time = undoable == 1 ? kInstanceDeletedTime : start;
    record->undo_end_time = undoable == 1 ? kInstanceNewForUndoEndTime : end;
    record->creation_time = creationStamp();
    record->event_count = EVENT__Current_Event_Count();
    return record;
}

instance_STRUCT* Time_Line__::Get_instance_struct_Handle(SInt32 row, SInt32 instance) const
{
    if (row < 1 || instance < 1)
        return nullptr;
    if (row > Number_Code_Rows()) {
        Bug(PSTR("Get_instance_struct_Handle row ++ :"), row);
        return nullptr;
    }
    return rows_[row - 1]->instance(instance);
}

SInt32 Time_Line__::Remove_Instance(SInt32 row, SInt32 instance)
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return 0;
    record->start_time = kInstanceDeletedTime;
    record->end_time += kInstanceDeletedEndTime;
    record->undo_start_time = kInstanceDeletedTime;
    record->undo_end_time = kInstanceDeletedEndTime;
    record->changed();
    return 1;
}

SInt32 Time_Line__::count_number_of_instances_in_timeline() const
{
    SInt32 count = 0;
    for (const auto& row : rows_)
        count += row->c_nu_instances();
    return count;
}

SInt32 Time_Line__::count_number_of_VISIBLE_instances_in_timeline() const
{
    return Get_Number_Of_Visible_Instances_in_all_rows();
}

void Time_Line__::get_Nth_Visible_instance(SInt32 n, SInt32& row, SInt32& instance) const
{
    row = 0;
    instance = n;
    if (n < 1)
        return;
    // The visible instances come first in a sorted row, so the n-th lies in the row where the
    // running count reaches n; beyond the total, the last row gets the remainder.
    SInt32 before = 0;
    for (SInt32 r = 1; r <= Number_Code_Rows(); ++r) {
        row = r;
        const SInt32 visible = Get_Number_of_VISIBLE_Instances_In_row(r);
        if (before + visible >= n || r == Number_Code_Rows())
            break;
        before += visible;
    }
    instance = n - before;
}

void Time_Line__::show_number_of_instances_in_timeline() const
{
    if (NSWindow::isLive(ns_window_))
        Show(ns_window_->title(), 1);
    Show(count_number_of_instances_in_timeline(), -1);
}

SInt32 Time_Line__::Add_A_Random_label_41203(SInt32 row, SInt32 instance)
{
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string letters(5, ' ');
    for (char& letter : letters)
        letter = kLetters[pick(generator)];
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(letters));
    return XLABEL__Add_CF_Array(row, instance, text.get(), 1, 0, 0, nullptr);
}
