// A league game event file of 5,000 events (line changes, shots, goals, face-offs, penalties,
// stoppages over three periods, two teams of 20 players) converted by the NHL importer into
// timeline XML, file read included. The reference is a bare QXmlStreamReader pass over the same
// bytes in the same run, visiting every attribute. Goal: at most 2 times the reference, as
// BM_NHLImportOverReader measures it: the two alternate, so that both meet the same machine.
#include "importers/import_library/nhl_importer.h"

#include "tests/support/nhl_game_file.h"

#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string& gamePath()
{
    static const std::string path = [] {
        const std::string made = (std::filesystem::temp_directory_path() / "bench_nhl_game.xml").string();
        testsupport::writeNHLGameFile(made);
        return made;
    }();
    return path;
}

// One import of the game into timeline XML; the text's size, or none when it was not converted.
std::optional<std::size_t> importOnce()
{
    auto importer = ZBImporter::importerWithContentsOfFile_error<ZBNHLImporter>(gamePath(), nullptr);
    std::optional<std::string> xml = importer ? importer->larkfieldXMLStringForTimelineType_error(2, nullptr) : std::nullopt;
    if (!xml)
        return std::nullopt;
    return xml->size();
}

// One bare pass: the file read into memory, then every element's attributes visited by the stream
// reader; the attributes counted, or none when the reader did not reach the end.
std::optional<std::size_t> readOnce()
{
    std::ifstream in(gamePath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    QXmlStreamReader reader(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
    std::size_t attributes = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            attributes += static_cast<std::size_t>(reader.attributes().size());
    }
    if (reader.hasError())
        return std::nullopt;
    return attributes;
}

void BM_NHLImport(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<std::size_t> size = importOnce();
        if (!size) {
            state.SkipWithError("the game was not converted");
            return;
        }
        benchmark::DoNotOptimize(*size);
    }
}
BENCHMARK(BM_NHLImport)->Unit(benchmark::kMillisecond);

void BM_StreamReaderReference(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<std::size_t> attributes = readOnce();
        if (!attributes) {
            state.SkipWithError("the reference did not read the whole file");
            return;
        }
        benchmark::DoNotOptimize(*attributes);
    }
}
BENCHMARK(BM_StreamReaderReference)->Unit(benchmark::kMillisecond);

// Seconds of CPU time of this thread: time spent waiting for a CPU under load is left out.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Keeps the thread on the CPU it runs on while it lives, then lets it run anywhere again. The
// CPUs of a shared machine run at different speeds that drift over seconds (what else runs on
// the cores and caches beneath them), and a thread moved between them changes speed mid-pass.
class KeptOnThisCPU {
public:
    KeptOnThisCPU()
    {
        const int cpu = sched_getcpu();
        if (cpu < 0 || pthread_getaffinity_np(pthread_self(), sizeof before_, &before_) != 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        kept_ = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
    }
    ~KeptOnThisCPU()
    {
        if (kept_)
            pthread_setaffinity_np(pthread_self(), sizeof before_, &before_);
    }
    KeptOnThisCPU(const KeptOnThisCPU&) = delete;
    KeptOnThisCPU& operator=(const KeptOnThisCPU&) = delete;

private:
    cpu_set_t before_{};
    bool kept_ = false;
};

// The import and the bare reader in pairs, one after the other on one CPU, the order swapped from
// pair to pair; each iteration is one pair. ratio is the median of the pairs' quotients (import
// over reader), each of two passes made back to back on the same machine; import_ms and reader_ms
// are each side's median, and ratio_of_medians their quotient.
void BM_NHLImportOverReader(benchmark::State& state)
{
    gamePath();   // written before the first pair
    const KeptOnThisCPU kept;
    std::vector<double> imports, readers, pairs;
    bool importFirst = true;
    for (auto _ : state) {
        double import = 0, reader = 0;
        for (const bool importNow : {importFirst, !importFirst}) {
            const double start = threadSeconds();
            const std::optional<std::size_t> done = importNow ? importOnce() : readOnce();
            (importNow ? import : reader) = threadSeconds() - start;
            if (!done) {
                state.SkipWithError(importNow ? "the game was not converted" : "the reference did not read the whole file");
                return;
            }
            benchmark::DoNotOptimize(*done);
        }
        importFirst = !importFirst;
        imports.push_back(import);
        readers.push_back(reader);
        pairs.push_back(import / reader);
    }
    state.counters["import_ms"] = median(imports) * 1e3;
    state.counters["reader_ms"] = median(readers) * 1e3;
    state.counters["ratio"] = median(pairs);
    state.counters["ratio_of_medians"] = median(imports) / median(readers);
}
BENCHMARK(BM_NHLImportOverReader)->Iterations(61)->Unit(benchmark::kMillisecond);

// The importer's first step alone: the file read into its tree of dictionaries.
void BM_NHLTreeRead(benchmark::State& state)
{
    for (auto _ : state) {
        ZBNodeRef tree = ZBXMLReader::dictionaryForXMLFile_error(gamePath(), nullptr);
        if (!tree) {
            state.SkipWithError("the game was not read");
            return;
        }
        benchmark::DoNotOptimize(tree.get());
    }
}
BENCHMARK(BM_NHLTreeRead)->Unit(benchmark::kMillisecond);

// The least work that writing the import's timeline XML takes: every element of the converted
// game's text, as (tag, value) pairs made beforehand, appended in the same layout into one text.
void BM_OutputWriteFloor(benchmark::State& state)
{
    auto importer = ZBImporter::importerWithContentsOfFile_error<ZBNHLImporter>(gamePath(), nullptr);
    const std::optional<std::string> xml = importer ? importer->larkfieldXMLStringForTimelineType_error(2, nullptr) : std::nullopt;
    if (!xml) {
        state.SkipWithError("the game was not converted");
        return;
    }
    // Each line is a container's "<t>" or "</t>", or a leaf "<t>v</t>".
    struct Line {
        std::string tag, value;
        bool leaf = false;
    };
    std::vector<Line> lines;
    for (std::size_t at = 0; at < xml->size();) {
        const std::size_t end = xml->find('\n', at);
        const std::string line = xml->substr(at, end - at);
        const std::size_t close = line.find('>');
        const std::size_t valueEnd = line.rfind("</");
        if (valueEnd != std::string::npos && valueEnd > close)
            lines.push_back({line.substr(1, close - 1), line.substr(close + 1, valueEnd - close - 1), true});
        else
            lines.push_back({line, "", false});
        at = end + 1;
    }
    const auto write = [&lines] {
        std::string text;
        for (const Line& line : lines) {
            if (line.leaf)
                text.append(1, '<').append(line.tag).append(1, '>').append(line.value).append("</").append(line.tag).append(1, '>');
            else
                text.append(line.tag);
            text.append(1, '\n');
        }
        return text;
    };
    if (write() != *xml) {
        state.SkipWithError("the floor does not write the same text");
        return;
    }
    state.counters["output_bytes"] = static_cast<double>(xml->size());
    for (auto _ : state)
        benchmark::DoNotOptimize(write().size());
}
BENCHMARK(BM_OutputWriteFloor)->Unit(benchmark::kMillisecond);

}  // namespace
