// Merging 5,000 event records of a league file (40 codes of team and event type, two periods,
// events every 1.1 s with a 2 s lead and a 5 s lag, so that neighbours of one code overlap now and
// then, one label each) as the property-list importer merges them after its walk. The reference is
// one bare sort-and-sweep of the same records in the same run: sorted by period, code and start,
// overlapping neighbours of one code joined with their labels. The walk that makes the records is
// not timed. Goal: at most 2 times the reference.
#include "importers/plist/plist_importer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <sstream>
#include <string>

namespace {

constexpr int kRecords = 5'000;
constexpr int kTypes = 20;

std::string leagueText()
{
    std::ostringstream out;
    out << "<Game>";
    for (int e = 0; e < kRecords; ++e) {
        const int tenths = e * 11;
        out << "<Event period_id=\"" << 1 + e / (kRecords / 2) << "\" t=\"" << tenths / 10 << "\" team=\"t" << e % 2
            << "\" type=\"" << (e * 7) % kTypes << "\" player=\"p" << e % 22 << "\"/>";
    }
    out << "</Game>";
    return out.str();
}

ImportDescription mergingDescription()
{
    ImportDescription description;
    description.timeIdentifier = "t";
    description.periodIdentifier = "period_id";
    ImportCode code;
    code.parents = {"Event"};
    code.codeNames = std::vector<ImportCodeName>{{{}, {"team", "type"}}};
    code.labels = {ImportLabelSpec{{{"Label", "player"}}, {}, std::string("Player"), {}, {}}};
    code.leadTime = 2;
    code.lagTime = 5;
    code.mergeInstances = true;
    description.codes = {code};
    return description;
}

void BM_PListMerge(benchmark::State& state)
{
    std::string error;
    const auto tree = platform::xml::Tree::parse(leagueText(), error);
    for (auto _ : state) {
        state.PauseTiming();
        PListImporter importer("OPTA");
        importer.setDescription(mergingDescription());
        importer.traverseXMLTree(*tree);
        if (importer.records().size() != kRecords) {
            state.SkipWithError("the walk did not make every record");
            return;
        }
        state.ResumeTiming();
        importer.mergeInstances();
        benchmark::DoNotOptimize(importer.records().size());
    }
}
BENCHMARK(BM_PListMerge)->Unit(benchmark::kMillisecond);

void BM_SortAndSweepReference(benchmark::State& state)
{
    std::string error;
    const auto tree = platform::xml::Tree::parse(leagueText(), error);
    PListImporter importer("OPTA");
    importer.setDescription(mergingDescription());
    importer.traverseXMLTree(*tree);
    const std::vector<ImportEventRecord> source = importer.records();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ImportEventRecord> records = source;
        state.ResumeTiming();
        std::vector<std::size_t> order(records.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const ImportEventRecord& x = records[a];
            const ImportEventRecord& y = records[b];
            if (x.period != y.period)
                return x.period < y.period;
            if (x.codeStrings != y.codeStrings)
                return x.codeStrings < y.codeStrings;
            return x.startTime < y.startTime;
        });
        std::vector<ImportEventRecord> merged;
        for (std::size_t i : order) {
            ImportEventRecord& next = records[i];
            ImportEventRecord* last = merged.empty() ? nullptr : &merged.back();
            if (last && last->period == next.period && last->codeStrings == next.codeStrings &&
                next.startTime <= last->endTime) {
                last->endTime = std::max(last->endTime, next.endTime);
                if (next.labels && last->labels)
                    last->labels->insert(last->labels->end(), next.labels->begin(), next.labels->end());
            } else {
                merged.push_back(std::move(next));
            }
        }
        benchmark::DoNotOptimize(merged.size());
    }
}
BENCHMARK(BM_SortAndSweepReference)->Unit(benchmark::kMillisecond);

}  // namespace
