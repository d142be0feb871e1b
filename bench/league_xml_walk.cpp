// A league event file shaped as the Opta event files are: 2,000 events of one match with 19
// qualifiers each (40,000 elements), parsed into the XML tree and walked by a description of 20
// codes (each matching its event type by a child pattern, named by team and type, labelled by
// player), then renamed and merged: parse and walk are timed apart. The references, in the same
// run: `xmllint --stream --noout` on the same file (its whole process timed), and a DOM anchor:
// the file parsed into a pugixml document and walked, each element's attributes read and, for each
// of the 20 codes, an element of its type made into a record of its team, type, player and time.
// The import and the anchor run in turn in one benchmark, which prints the import's time as a
// multiple of the anchor's (x_anchor). Goals: parse and walk together at most 3 times xmllint, and
// at most 1.5 times the DOM anchor.
#include "importers/plist/plist_importer.h"

#include "process_cpu.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kEvents = 2'000;
constexpr int kQualifiers = 19;
constexpr int kCodes = 20;

const std::string& leaguePath()
{
    static const std::string path = [] {
        const std::string made = (std::filesystem::temp_directory_path() / "bench_league_events.xml").string();
        std::ofstream out(made, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Games><Game id=\"3\">\n";
        for (int e = 0; e < kEvents; ++e) {
            const int seconds = e * 2;
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "2026-05-03T%02d:%02d:%02d.000", 19 + seconds / 3600, seconds / 60 % 60,
                          seconds % 60);
            out << "<Event id=\"" << e << "\" type_id=\"" << e % kCodes << "\" period_id=\"" << 1 + e / 1000
                << "\" team_id=\"t" << 1 + e % 2 << "\" player_id=\"p" << e % 22 << "\" timestamp=\"" << stamp << "\">";
            for (int q = 0; q < kQualifiers; ++q)
                out << "<Q id=\"" << e * 100 + q << "\" qualifier_id=\"" << 100 + q << "\" value=\"" << q * 1.5 << "\"/>";
            out << "</Event>\n";
        }
        out << "</Game></Games>\n";
        return made;
    }();
    return path;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ImportDescription leagueDescription()
{
    ImportDescription description;
    description.timeIdentifier = "timestamp";
    description.periodIdentifier = "period_id";
    for (int c = 0; c < kCodes; ++c) {
        ImportCode code;
        code.parents = {"Event"};
        code.childPatterns = {{"type_id", std::to_string(c)}};
        code.codeNames = std::vector<ImportCodeName>{{{}, {"team_id", "/+#type_id"}}};
        code.labels = {ImportLabelSpec{{{"Label", "player_id"}}, {}, std::string("Player"), {}, {}}};
        code.leadTime = 2;
        code.lagTime = 5;
        code.mergeInstances = c % 2 == 0;
        description.codes.push_back(std::move(code));
    }
    ImportRenameRule players;
    players.tags = std::vector<std::string>{"Player"};
    players.replaceTag = "uID";
    players.withTags = std::vector<std::string>{"First", "Last"};
    description.renames = {players};
    return description;
}

void BM_LeagueXmlParse(benchmark::State& state)
{
    const std::string bytes = fileText(leaguePath());
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(platform::xml::Tree::parse(bytes, error));
    }
}
BENCHMARK(BM_LeagueXmlParse)->Unit(benchmark::kMillisecond);

// The import's walk of the parsed file, renaming and merging: the number of records.
std::size_t walkLeague(const platform::xml::Tree& tree, const ImportDescription& description)
{
    PListImporter importer("OPTA");
    importer.setDescription(description);
    importer.setUseMultiplePeriods(true);
    importer.traverseXMLTree(tree);
    importer.renameInstances();
    importer.mergeInstances();
    return importer.records().size();
}

void BM_LeagueXmlWalk(benchmark::State& state)
{
    std::string error;
    const auto tree = platform::xml::Tree::parse(fileText(leaguePath()), error);
    const ImportDescription description = leagueDescription();
    for (auto _ : state) {
        if (walkLeague(*tree, description) != kEvents) {
            state.SkipWithError("the walk did not find every event");
            return;
        }
    }
}
BENCHMARK(BM_LeagueXmlWalk)->Unit(benchmark::kMillisecond);

struct AnchorRecord {
    std::string team, type, player, time;
};

// The DOM anchor's walk: every element's attributes read; an element whose type one of the codes
// names becomes a record.
void walkElements(const pugi::xml_node& node, std::vector<AnchorRecord>& records)
{
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        std::size_t characters = 0;
        for (const pugi::xml_attribute& attribute : child.attributes())
            characters += std::strlen(attribute.name()) + std::strlen(attribute.value());
        benchmark::DoNotOptimize(characters);
        const char* type = child.attribute("type_id").as_string(nullptr);
        for (int c = 0; type && c < kCodes; ++c) {
            if (std::strcmp(child.name(), "Event") == 0 && std::to_string(c) == type)
                records.push_back({child.attribute("team_id").as_string(), type, child.attribute("player_id").as_string(),
                                   child.attribute("timestamp").as_string()});
        }
        walkElements(child, records);
    }
}

std::size_t domAnchor(const std::string& bytes)
{
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size()))
        return 0;
    std::vector<AnchorRecord> records;
    walkElements(document, records);
    return records.size();
}

void BM_LeagueXmlImportAgainstDomAnchor(benchmark::State& state)
{
    const std::string bytes = fileText(leaguePath());
    const ImportDescription description = leagueDescription();
    double importing = 0;
    double anchoring = 0;
    for (auto _ : state) {
        double start = threadCpuSeconds();
        // The tree goes before the time is taken, as the import's does.
        const bool walked = [&] {
            std::string error;
            const auto tree = platform::xml::Tree::parse(bytes, error);
            return tree && walkLeague(*tree, description) == kEvents;
        }();
        importing += threadCpuSeconds() - start;
        if (!walked) {
            state.SkipWithError("the walk did not find every event");
            return;
        }
        start = threadCpuSeconds();
        if (domAnchor(bytes) != kEvents) {
            state.SkipWithError("the anchor did not find every event");
            return;
        }
        anchoring += threadCpuSeconds() - start;
    }
    state.counters["import_ms"] = importing * 1e3 / static_cast<double>(state.iterations());
    state.counters["anchor_ms"] = anchoring * 1e3 / static_cast<double>(state.iterations());
    state.counters["x_anchor"] = importing / anchoring;
    state.SetLabel("anchor leaves out: the times read as seconds, the labels searched below each event, the renaming "
                   "and the merging");
}
BENCHMARK(BM_LeagueXmlImportAgainstDomAnchor)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_XmllintStreamReference(benchmark::State& state)
{
    const std::string command = "xmllint --stream --noout '" + leaguePath() + "'";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("xmllint did not run");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_XmllintStreamReference)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
