// Writing 40,000 imported items (40 rows, one label each, neighbours overlapping now and then) into
// a shown timeline window through the imported items list. The reference is one bare sort-and-merge
// pass over the same items: rows by name in a hash map, each row sorted by start and its
// overlapping neighbours split at their midpoint, labels copied as strings. The import's rows are
// checked once against the bare pass's: the same times and labels in the same order.
#include "importers/shared/imported_items.h"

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

struct BareInstance {
    double start;
    double end;
    std::vector<std::string> labels;
};

// The bare pass: rows by name in a hash map, each row sorted by start and its overlapping
// neighbours split at their midpoint.
struct BareRows {
    std::unordered_map<std::string, std::size_t> byName;
    std::vector<std::vector<BareInstance>> rows;
};

BareRows bareSortAndMerge(const std::vector<BareItem>& items)
{
    BareRows made;
    for (const BareItem& item : items) {
        const auto [it, added] = made.byName.try_emplace(item.row, made.rows.size());
        if (added)
            made.rows.emplace_back();
        made.rows[it->second].push_back({item.start, item.end, {item.label}});
    }
    for (auto& row : made.rows) {
        std::ranges::stable_sort(row, {}, &BareInstance::start);
        for (std::size_t k = 0; k + 1 < row.size(); ++k) {
            if (row[k].end + 2e-7 <= row[k + 1].start - 2e-7)
                continue;
            const double middle = (row[k].end + row[k + 1].start) / 2;
            row[k].end = middle - 2e-7;
            row[k + 1].start = middle + 2e-7;
        }
    }
    return made;
}

// Whether the timeline holds what the bare pass makes of the items: the same rows, and in each the
// same times and labels in the same order.
bool sameAsBarePass(const Time_Line__& timeline)
{
    const BareRows bare = bareSortAndMerge(bareItems());
    if (timeline.Number_Code_Rows() != static_cast<SInt32>(bare.rows.size()))
        return false;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const auto found = bare.byName.find(CFStringToUTF8(timeline.Get_Row_Name_cfStr_Ptr(row)));
        if (found == bare.byName.end())
            return false;
        const std::vector<BareInstance>& instances = bare.rows[found->second];
        if (timeline.Get_Number_Of_Instances_In_row_Abs(row) != static_cast<SInt32>(instances.size()))
            return false;
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            const instance_STRUCT& record = *timeline.Get_instance_struct_Handle(row, n);
            const BareInstance& expected = instances[static_cast<std::size_t>(n - 1)];
            if (record.start_time != expected.start || record.end_time != expected.end || record.labels.size() != 1 ||
                CFStringToUTF8(record.labels[0]->c_label_cfMut.get()) != expected.labels[0])
                return false;
        }
    }
    return true;
}

void BM_ImportItemsIntoTimeline(benchmark::State& state)
{
    const auto list = importList();
    bool checked = false;
    for (auto _ : state) {
        state.PauseTiming();
        Time_Line__* timeline = shownTimelineWithRows(0);
        state.ResumeTiming();
        list->Add_Instances_to_Timelines();
        state.PauseTiming();
        const bool differs = !checked && !sameAsBarePass(*timeline);
        checked = true;
        delete timeline;
        if (differs) {
            state.SkipWithError("the import differs from the bare pass");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportItemsIntoTimeline)->Unit(benchmark::kMillisecond);

void BM_BareSortAndMerge(benchmark::State& state)
{
    const auto& items = bareItems();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareSortAndMerge(items));
}
BENCHMARK(BM_BareSortAndMerge)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QApplication>(argc, argv);
    return 0;
}
