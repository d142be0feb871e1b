// Writing 40,000 imported items (40 rows, one label each, neighbours overlapping now and then) into
// a shown timeline window through the imported items list. The reference is one bare sort-and-merge
// pass over the same items: rows by name in a hash map, each row sorted by start and its
// overlapping neighbours split at their midpoint, labels copied as strings.
#include "importers/imported_items.h"

#include "front_timeline.h"
#include "offscreen_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kItems = 40'000;
constexpr int kRows = 40;

struct BareItem {
    std::string row;
    double start;
    double end;
    std::string label;
};

const std::vector<BareItem>& bareItems()
{
    static const auto made = [] {
        std::vector<BareItem> items;
        std::mt19937 random(7);
        std::uniform_real_distribution<double> jitter(0, 4);
        for (int i = 0; i < kItems; ++i) {
            const double start = (i / kRows) * 5.0 + jitter(random);
            items.push_back({"Row " + std::to_string(i % kRows), start, start + 3, "Label " + std::to_string(i % 17)});
        }
        std::shuffle(items.begin(), items.end(), random);
        return items;
    }();
    return made;
}

std::unique_ptr<generic_IMPORT_class> importList()
{
    auto list = std::make_unique<generic_IMPORT_class>(kItems);
    const auto& items = bareItems();
    for (int i = 0; i < kItems; ++i) {
        generic_import_item_class* item = list->Item(i);
        item->Set_Row_Name(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(items[i].row)).get());
        item->Add_Label(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(items[i].label)).get());
        item->start_time = items[i].start;
        item->end_time = items[i].end;
    }
    return list;
}

void BM_ImportItemsIntoTimeline(benchmark::State& state)
{
    const auto list = importList();
    for (auto _ : state) {
        state.PauseTiming();
        Time_Line__* timeline = shownTimelineWithRows(0);
        state.ResumeTiming();
        list->Add_Instances_to_Timelines();
        state.PauseTiming();
        if (timeline->count_number_of_instances_in_timeline() != kItems)
            state.SkipWithError("import failed");
        delete timeline;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportItemsIntoTimeline)->Unit(benchmark::kMillisecond);

struct BareInstance {
    double start;
    double end;
    std::vector<std::string> labels;
};

void BM_BareSortAndMerge(benchmark::State& state)
{
    const auto& items = bareItems();
    for (auto _ : state) {
        std::unordered_map<std::string, std::size_t> byName;
        std::vector<std::vector<BareInstance>> rows;
        for (const BareItem& item : items) {
            const auto [it, added] = byName.try_emplace(item.row, rows.size());
            if (added)
                rows.emplace_back();
            rows[it->second].push_back({item.start, item.end, {item.label}});
        }
        for (auto& row : rows) {
            std::ranges::stable_sort(row, {}, &BareInstance::start);
            for (std::size_t k = 0; k + 1 < row.size(); ++k) {
                if (row[k].end + 2e-7 <= row[k + 1].start - 2e-7)
                    continue;
                const double middle = (row[k].end + row[k + 1].start) / 2;
                row[k].end = middle - 2e-7;
                row[k + 1].start = middle + 2e-7;
            }
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_BareSortAndMerge)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QApplication>(argc, argv);
    return 0;
}
