// A league game event file of 5,000 events (line changes, shots, goals, face-offs, penalties,
// stoppages over three periods, two teams of 20 players) converted by the NHL importer into
// timeline XML, file read included. The reference is a bare QXmlStreamReader pass over the same
// bytes in the same run, visiting every attribute. Goal: at most 2 times the reference.
#include "importers/import_library/nhl_importer.h"

#include "tests/support/nhl_game_file.h"

#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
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

void BM_NHLImport(benchmark::State& state)
{
    for (auto _ : state) {
        auto importer = ZBImporter::importerWithContentsOfFile_error<ZBNHLImporter>(gamePath(), nullptr);
        std::optional<std::string> xml = importer ? importer->larkfieldXMLStringForTimelineType_error(2, nullptr) : std::nullopt;
        if (!xml) {
            state.SkipWithError("the game was not converted");
            return;
        }
        benchmark::DoNotOptimize(xml->size());
    }
}
BENCHMARK(BM_NHLImport)->Unit(benchmark::kMillisecond);

void BM_StreamReaderReference(benchmark::State& state)
{
    for (auto _ : state) {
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
        if (reader.hasError()) {
            state.SkipWithError("the reference did not read the whole file");
            return;
        }
        benchmark::DoNotOptimize(attributes);
    }
}
BENCHMARK(BM_StreamReaderReference)->Unit(benchmark::kMillisecond);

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
