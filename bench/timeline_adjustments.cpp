// Nudging, shifting, separating and padding every instance of a timeline of 100,000 instances in 50 rows,
// each against a bare loop doing the same arithmetic over the same instance records, and one
// undo entry of that timeline, after every instance moved and after one row changed, against the
// whole timeline's dictionary built afresh and a bare copy of the instance data. The rows are
// sorted and merged first, as the commands find them.
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"
#include "model/timeline/timeline_undo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr SInt32 kRows = 50;
constexpr int kInstances = 100'000;
constexpr double kSecondsPerInstanceInARow = 10.0;
constexpr double kHalfGap = 0.0000002;

struct Fixture {
    std::unique_ptr<Time_Line__> timeline = std::make_unique<Time_Line__>();
    std::vector<std::vector<instance_STRUCT*>> rows;   // the same records, row by row in slot order

    Fixture()
    {
        std::mt19937 random(7);
        const double duration = kInstances / kRows * kSecondsPerInstanceInARow;
        std::uniform_real_distribution<double> start(0, duration);
        std::uniform_real_distribution<double> length(2, 15);
        timeline->set_suppress_change_notices(1);
        timeline->set_movie_duration(duration + 20);
        timeline->AddNRows(kRows);
        for (int i = 0; i < kInstances; ++i) {
            const double s = start(random);
            timeline->Add_Instance(i % kRows + 1, s, s + length(random), 0, 0);
        }
        timeline->Completely_Sort_out_All_instances_with_Rationalisation(1);
        for (SInt32 row = 1; row <= kRows; ++row) {
            auto& records = rows.emplace_back();
            for (SInt32 n = 1; n <= timeline->Get_Number_Of_Instances_In_row_Abs(row); ++n) {
                instance_STRUCT* record = timeline->Get_instance_struct_Handle(row, n);
                record->selected = 1;
                records.push_back(record);
            }
        }
    }
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

void BM_NudgeEveryInstance(benchmark::State& state)
{
    Time_Line__& timeline = *fixture().timeline;
    double sign = 1;
    for (auto _ : state) {
        timeline.Shuffle_all_codes_left_right(sign * 0.002);
        sign = -sign;
    }
}
BENCHMARK(BM_NudgeEveryInstance)->Unit(benchmark::kMillisecond);

void BM_BareNudgeLoop(benchmark::State& state)
{
    double sign = 1;
    for (auto _ : state) {
        for (const auto& row : fixture().rows) {
            for (instance_STRUCT* record : row) {
                if (record->start_time < kInstanceDeletedTime && record->end_time < kInstanceDeletedTime) {
                    record->start_time += sign * 0.002;
                    record->end_time += sign * 0.002;
                }
            }
        }
        benchmark::ClobberMemory();
        sign = -sign;
    }
}
BENCHMARK(BM_BareNudgeLoop)->Unit(benchmark::kMillisecond);

// Shifting the instances right of the middle of the timeline (the commands that nudge or close the
// time right of the play-head) back and forth.
void BM_ShiftInstancesRightOfATime(benchmark::State& state)
{
    Time_Line__& timeline = *fixture().timeline;
    const double middle = timeline.movie_duration() / 2;
    double sign = 1;
    for (auto _ : state) {
        timeline.INSTANCE__Offset_Instances_by_amount_if_instances_start_time_is_greater_than_reference_time(
            middle, sign * 0.002, 0);
        sign = -sign;
    }
}
BENCHMARK(BM_ShiftInstancesRightOfATime)->Unit(benchmark::kMillisecond);

void BM_BareShiftLoop(benchmark::State& state)
{
    const double middle = fixture().timeline->movie_duration() / 2;
    double sign = 1;
    for (auto _ : state) {
        for (const auto& row : fixture().rows) {
            for (instance_STRUCT* record : row) {
                if (record->start_time < kInstanceDeletedTime && record->end_time < kInstanceDeletedTime &&
                    record->start_time >= middle) {
                    record->start_time += sign * 0.002;
                    record->end_time += sign * 0.002;
                }
            }
        }
        benchmark::ClobberMemory();
        sign = -sign;
    }
}
BENCHMARK(BM_BareShiftLoop)->Unit(benchmark::kMillisecond);

// The rows are already apart, so each pass does the same work.
void BM_SeparateEveryRow(benchmark::State& state)
{
    Time_Line__& timeline = *fixture().timeline;
    for (auto _ : state)
        timeline.Separate_selected_Overlapping_instances_in_each_row_by_minimum_gap__708(1);
}
BENCHMARK(BM_SeparateEveryRow)->Unit(benchmark::kMillisecond);

void BM_BareSeparateLoop(benchmark::State& state)
{
    for (auto _ : state) {
        int separated = 0;
        for (const auto& row : fixture().rows) {
            for (std::size_t k = 0; k + 1 < row.size(); ++k) {
                instance_STRUCT& first = *row[k];
                instance_STRUCT& second = *row[k + 1];
                if (!first.is_visible() || !second.is_visible())
                    break;
                if (first.end_time + kHalfGap <= second.start_time - kHalfGap)
                    continue;
                const double middle = (first.end_time + second.start_time) / 2;
                first.end_time = middle - kHalfGap;
                second.start_time = middle + kHalfGap;
                ++separated;
            }
        }
        benchmark::DoNotOptimize(separated);
    }
}
BENCHMARK(BM_BareSeparateLoop)->Unit(benchmark::kMillisecond);

// Padding every (selected) instance by 1 s and restoring it.
void BM_PadAndRestoreEveryInstance(benchmark::State& state)
{
    Time_Line__& timeline = *fixture().timeline;
    for (auto _ : state) {
        timeline.Expand_all_instances_by_secs(1);
        timeline.Restore_instances_times_to_unpadded_values();
    }
}
BENCHMARK(BM_PadAndRestoreEveryInstance)->Unit(benchmark::kMillisecond);

void BM_BarePadAndRestoreLoop(benchmark::State& state)
{
    const double duration = fixture().timeline->movie_duration();
    for (auto _ : state) {
        SInt32 count = 0;
        for (const auto& row : fixture().rows) {
            for (instance_STRUCT* record : row) {
                if (!record->is_visible() || !record->selected)
                    continue;
                record->unpadded_start_time = record->start_time;
                record->unpadded_end_time = record->end_time;
                record->start_time = std::clamp(record->start_time - 1, 0.0, duration);
                record->end_time = std::clamp(record->end_time + 1, 0.0, duration);
                record->padded = ++count;
            }
        }
        for (const auto& row : fixture().rows) {
            for (std::size_t k = 0; k + 1 < row.size(); ++k) {
                instance_STRUCT& first = *row[k];
                instance_STRUCT& next = *row[k + 1];
                const double meeting = (first.end_time + next.start_time) / 2;
                if (next.start_time < first.end_time && meeting < next.end_time)
                    first.end_time = next.start_time = meeting;
            }
        }
        for (const auto& row : fixture().rows) {
            for (instance_STRUCT* record : row) {
                record->start_time = record->unpadded_start_time;
                record->end_time = record->unpadded_end_time;
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BarePadAndRestoreLoop)->Unit(benchmark::kMillisecond);

// What each of the commands adds for its undo step: the whole timeline remembered once.
void BM_OneUndoEntry(benchmark::State& state)
{
    Time_Line__& timeline = *fixture().timeline;
    double sign = 1;
    for (auto _ : state) {
        state.PauseTiming();
        timeline.Shuffle_all_codes_left_right(sign * 0.002);   // so that the entry is not a duplicate
        sign = -sign;
        state.ResumeTiming();
        timeline.UNDO__Remember_Whole_Timeline(1);
    }
}
BENCHMARK(BM_OneUndoEntry)->Unit(benchmark::kMillisecond);

// Moves the first instance of row 1 back or forth: a command that changed one row of the fifty.
void editOneRow(benchmark::State& state, Time_Line__& timeline, double& sign)
{
    state.PauseTiming();
    const instance_STRUCT& first = *timeline.Get_instance_struct_Handle(1, 1);
    timeline.Set_Instance_Times(1, 1, first.start_time + sign * 0.002, first.end_time + sign * 0.002, 1);
    sign = -sign;
    state.ResumeTiming();
}

void BM_OneUndoEntryAfterAOneRowEdit(benchmark::State& state)
{
    Time_Line__& timeline = *fixture().timeline;
    double sign = 1;
    for (auto _ : state) {
        editOneRow(state, timeline, sign);
        timeline.UNDO__Remember_Whole_Timeline(1);
    }
}
BENCHMARK(BM_OneUndoEntryAfterAOneRowEdit)->Unit(benchmark::kMillisecond);

// The same entry as every entry was made before unchanged rows were shared: the whole timeline's
// dictionary built afresh into a store of its own.
void BM_OneUndoEntryBuiltWholeAfterAOneRowEdit(benchmark::State& state)
{
    Time_Line__& timeline = *fixture().timeline;
    Undo_Manager_Y store;
    double sign = 1;
    for (auto _ : state) {
        editOneRow(state, timeline, sign);
        const auto whole = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&timeline));
        store.UNDO__Add_Item_theKey_checkExisting(whole.get(), CFSTR("ALL ROWS"), 1);
    }
}
BENCHMARK(BM_OneUndoEntryBuiltWholeAfterAOneRowEdit)->Unit(benchmark::kMillisecond);

// A bare copy of what an entry keeps of each instance: its times, id and free text.
void BM_BareCopyOfTheInstanceData(benchmark::State& state)
{
    struct Copy {
        double start;
        double end;
        std::string id;
        CFRef<CFStringRef> note;
    };
    for (auto _ : state) {
        std::vector<std::vector<Copy>> copy;
        for (const auto& row : fixture().rows) {
            auto& records = copy.emplace_back();
            records.reserve(row.size());
            for (const instance_STRUCT* record : row) {
                if (record->is_visible())
                    records.push_back({record->start_time, record->end_time,
                                       std::string(reinterpret_cast<const char*>(record->unique_ID()) + 1,
                                                   record->unique_ID()[0]),
                                       CFRef<CFStringRef>::retain(record->free_text.get())});
            }
        }
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_BareCopyOfTheInstanceData)->Unit(benchmark::kMillisecond);

}  // namespace
