// Combining ten timelines of 10,000 instances (20 rows, 2 labels each, a note on every fifth) into
// one, each appended after the latest end so far. The reference is a bare merge of the same
// records: rows joined by name in a hash map, instances appended shifted, with copies of their
// label names and notes. A third loop shows the floor of the records themselves.
#include "timeline/documents/combining.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_appender.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kTimelines = 10;
constexpr SInt32 kRows = 20;
constexpr int kInstances = 10'000;
constexpr int kNoteEvery = 5;

const std::vector<std::unique_ptr<Time_Line__>>& sources()
{
    static const auto made = [] {
        // The heap keeps what is freed, so neither loop pays for the other's leftovers or for
        // pages handed back between its own iterations.
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        std::vector<std::unique_ptr<Time_Line__>> timelines;
        std::vector<CFRef<CFStringRef>> names;
        for (const char* text : {"Forehand", "Backhand", "Won", "Lost", "Net"})
            names.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)));
        std::mt19937 random(3);
        std::uniform_real_distribution<double> offset(0, 3);
        std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);
        for (int t = 0; t < kTimelines; ++t) {
            auto timeline = std::make_unique<Time_Line__>();
            timeline->set_suppress_change_notices(1);
            for (SInt32 row = 1; row <= kRows; ++row) {
                const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Row " + std::to_string(row + t % 3)));
                timeline->Get_or_Add_row_with_Name_cf(name.get());
            }
            for (int i = 0; i < kInstances; ++i) {
                const SInt32 row = i % kRows + 1;
                const double s = (i / kRows) * 10.0 + offset(random);
                const SInt32 n = timeline->Add_Instance(row, s, s + 5, 0, 0);
                for (int l = 0; l < 2; ++l)
                    timeline->XLABEL__Add_CF_Array(row, n, names[pick(random)].get(), 1, 14, 0, nullptr, false);
                if (i % kNoteEvery == 0) {
                    const auto note = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Note " + std::to_string(i)));
                    timeline->Get_instance_struct_Handle(row, n)->free_text =
                        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, note.get()));
                }
            }
            timelines.push_back(std::move(timeline));
        }
        return timelines;
    }();
    return made;
}

void BM_CombineTimelines(benchmark::State& state)
{
    for (auto _ : state) {
        auto combined = std::make_unique<Time_Line__>();
        combined->set_suppress_change_notices(1);
        Timeline_Appender appender(*combined);
        for (const auto& source : sources())
            appender.append(*source);
        state.PauseTiming();
        if (combined->count_number_of_instances_in_timeline() != kTimelines * kInstances)
            state.SkipWithError("combine failed");
        combined.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CombineTimelines)->Unit(benchmark::kMillisecond);

struct BareInstance {
    double start;
    double end;
    std::vector<std::string> labels;
    std::string note;
};

// The records of the sources as a bare merge reads them: rows by name, instances with label names.
struct BareTimeline {
    std::vector<std::pair<std::string, std::vector<BareInstance>>> rows;
};

const std::vector<BareTimeline>& bareSources()
{
    static const auto made = [] {
        std::vector<BareTimeline> timelines;
        for (const auto& source : sources()) {
            BareTimeline& bare = timelines.emplace_back();
            for (SInt32 row = 1; row <= source->Get_Number_of_rows(); ++row) {
                auto& [name, instances] = bare.rows.emplace_back();
                name = CFStringToUTF8(source->Get_Row_Name_cfStr_Ptr(row));
                for (SInt32 n = 1; n <= source->Get_Number_Of_Instances_In_row_Abs(row); ++n) {
                    const instance_STRUCT* r = source->Get_instance_struct_Handle(row, n);
                    BareInstance& b = instances.emplace_back(BareInstance{r->start_time, r->end_time, {}});
                    for (const auto& label : r->labels)
                        b.labels.push_back(CFStringToUTF8(label->c_label_cfMut.get()));
                    if (r->free_text)
                        b.note = CFStringToUTF8(r->free_text.get());
                }
            }
        }
        return timelines;
    }();
    return made;
}

void BM_BareMerge(benchmark::State& state)
{
    const std::vector<BareTimeline>& timelines = bareSources();
    for (auto _ : state) {
        std::unordered_map<std::string, std::size_t> byName;
        std::vector<std::vector<BareInstance>> rows;
        double duration = 0;
        for (const BareTimeline& source : timelines) {
            const double offset = duration;
            for (const auto& [name, instances] : source.rows) {
                const auto [it, added] = byName.try_emplace(name, rows.size());
                if (added)
                    rows.emplace_back();
                for (const BareInstance& r : instances) {
                    rows[it->second].push_back({r.start + offset, r.end + offset, r.labels, r.note});
                    duration = std::max(duration, r.end + offset);
                }
            }
        }
        state.PauseTiming();
        rows.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareMerge)->Unit(benchmark::kMillisecond);

// The floor the instance records themselves set: the same merge as the bare one, but making each
// copy as a record with its label records, as a combined timeline holds them, without any of the
// timeline's own bookkeeping.
void BM_RecordMerge(benchmark::State& state)
{
    for (auto _ : state) {
        std::unordered_map<std::string, std::size_t> byName;
        std::vector<std::vector<std::unique_ptr<instance_STRUCT>>> rows;
        double duration = 0;
        for (const auto& source : sources()) {
            const double offset = duration;
            for (SInt32 row = 1; row <= source->Get_Number_of_rows(); ++row) {
                const auto [it, added] = byName.try_emplace(CFStringToUTF8(source->Get_Row_Name_cfStr_Ptr(row)), rows.size());
                if (added)
                    rows.emplace_back();
                for (SInt32 n = 1; n <= source->Get_Number_Of_Instances_In_row_Abs(row); ++n) {
                    const instance_STRUCT& from = *source->Get_instance_struct_Handle(row, n);
                    auto& copy = rows[it->second].emplace_back(new (std::nothrow) instance_STRUCT);
                    copy->start_time = from.start_time + offset;
                    copy->end_time = from.end_time + offset;
                    copy->labels.reserve(from.labels.size());
                    for (const auto& label : from.labels) {
                        auto& to = copy->labels.emplace_back(std::make_unique<xLabels_class__>());
                        XLABEL__Copy_SPECIFIC_values_from_label_to_label(label.get(), to.get());
                    }
                    copy->free_text = from.free_text;
                    duration = std::max(duration, copy->end_time);
                }
            }
        }
        state.PauseTiming();
        rows.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordMerge)->Unit(benchmark::kMillisecond);

}  // namespace
