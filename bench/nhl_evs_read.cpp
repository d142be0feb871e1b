// A league event file of about 50 MB (two rosters, then face-offs, line changes, shots, goals,
// hits, blocked and missed shots, penalties and stoppages) read by the EVS importer: the file read
// and parsed, the counting pass and the import pass that fills the items (the timeline writing left
// out), and the read with the counting pass alone. The references, in the same run: a bare
// QXmlStreamReader pass over the same file, file read included, visiting every attribute's name and
// value; `xmllint --stream --noout` on the file; and a DOM anchor: the file read, parsed into a
// pugixml document and walked twice (the importer's counting and import passes), visiting every
// element's name and every attribute's name and value, the second walk making as many records as
// the importer makes items (row, times, the element's attribute values as labels). The importer
// and the anchor run in turn in one benchmark, which prints the importer's time as a multiple of
// the anchor's (x_anchor). Goals: at most 2 times xmllint, at most 1.5 times the DOM anchor.
#include "importers/shared/imported_items.h"
#include "importers/nhl/nhl_evs_import.h"

#include "process_cpu.h"

#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kTargetBytes = 50u << 20;
constexpr int kPlayers = 20;

std::string player(int team, int index) { return std::to_string(team * 100 + index); }

std::string localTime(int seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.000", (19 + seconds / 3600) % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

// One event of the cycle of kinds, as the league writes it.
void writeEvent(std::ostream& out, int n)
{
    const int team = 10 * (1 + n % 2);
    const int other = 30 - team;
    const std::string a = player(team, n % kPlayers), b = player(other, (n + 3) % kPlayers);
    out << "<Event ID=\"" << n << "\" Period=\"" << 1 + n / 20000 % 3 << "\" LocalTime=\"" << localTime(n % 20000)
        << "\">";
    switch (n % 10) {
    case 0:
        out << "<SUB TeamID=\"" << team << "\">";
        for (int p = 0; p < 5; ++p)
            out << "<Player ID=\"" << player(team, (n + p) % kPlayers) << "\"/>";
        out << "</SUB>";
        break;
    case 1:
        out << "<FAC Zone=\"O\" WinTeamID=\"" << team << "\"><Team ID=\"" << team << "\" Strength=\"EV\"><Player ID=\"" << a
            << "\"/></Team><Team ID=\"" << other << "\" Strength=\"EV\"><Player ID=\"" << b << "\"/></Team></FAC>";
        break;
    case 2:
        out << "<ONGOAL Type=\"Wrist\" Distance=\"30\"><Shooter PlayerID=\"" << a << "\" TeamID=\"" << team
            << "\" Strength=\"PP\"/><Goalie TeamID=\"" << other << "\" GoalieID=\"" << b << "\"/></ONGOAL>";
        break;
    case 3:
        out << "<MISSED Type=\"Slap\" Distance=\"40\"><Shooter PlayerID=\"" << a << "\" TeamID=\"" << team << "\"/></MISSED>";
        break;
    case 4:
        out << "<BLOCKED><Blocker PlayerID=\"" << b << "\" TeamID=\"" << other << "\" Strength=\"EV\"/><Shooter PlayerID=\""
            << a << "\" TeamID=\"" << team << "\" Strength=\"EV\"/></BLOCKED>";
        break;
    case 5:
        out << "<HIT><Hitter PlayerID=\"" << a << "\" TeamID=\"" << team << "\"/><Hittee PlayerID=\"" << b << "\"/></HIT>";
        break;
    case 6:
        out << "<GOAL Type=\"Slap\" Distance=\"12\" Period=\"1\"><Scoring Strength=\"EV\" ScorerID=\"" << a
            << "\" Assist1ID=\"" << player(team, (n + 1) % kPlayers) << "\" TeamID=\"" << team << "\"/><OnIce TeamID=\"" << team
            << "\"><Player ID=\"" << a << "\"/></OnIce><OnIce TeamID=\"" << other << "\"><Player ID=\"" << b
            << "\"/></OnIce></GOAL>";
        break;
    case 7:
        out << "<Penalty Description=\"Hooking\"><PenaltyOn TeamID=\"" << team << "\" PlayerID=\"" << a
            << "\"/><DrewBy TeamID=\"" << other << "\" PlayerID=\"" << b << "\"/></Penalty>";
        break;
    case 8:
        out << "<Takeaway Zone=\"N\" Strength=\"EV\" TeamID=\"" << team << "\" PlayerID=\"" << a << "\"/>";
        break;
    default:
        out << "<Stoppage PrimaryReason=\"Icing\"/>";
    }
    out << "</Event>\n";
}

const std::string& gamePath()
{
    static const std::string path = [] {
        const std::string made = (std::filesystem::temp_directory_path() / "bench_nhl_evs_game.xml").string();
        std::ofstream out(made, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Msg Type=\"EVS\" LocalTimeZone=\"EST\"><Game ID=\"1\">\n";
        for (int team = 10; team <= 20; team += 10) {
            out << "<Team ID=\"" << team << "\" Name=\"Team " << team << "\" TriCode=\"T" << team << "\" HomeAway=\""
                << (team == 10 ? "H" : "A") << "\"><Players>";
            for (int p = 0; p < kPlayers; ++p)
                out << "<Player ID=\"" << player(team, p) << "\" FName=\"F" << p << "\" LName=\"L" << team << p
                    << "\" PlayerStatus=\"D\"/>";
            out << "</Players></Team>\n";
        }
        for (int n = 0; static_cast<std::size_t>(out.tellp()) < kTargetBytes; ++n)
            writeEvent(out, n);
        out << "</Game></Msg>\n";
        return made;
    }();
    return path;
}

void BM_EVSRead(benchmark::State& state)
{
    for (auto _ : state) {
        NHL_EVS_Class importer(19 * 3600);
        if (importer.importDataNow(gamePath()) != 0 || importer.importPass() != 0 || importer.items_made == 0) {
            state.SkipWithError("the game was not read");
            return;
        }
        benchmark::DoNotOptimize(importer.items()->Item(importer.items_made - 1));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(gamePath())));
}
BENCHMARK(BM_EVSRead)->Unit(benchmark::kMillisecond);

// The file read and parsed and the counting pass alone.
void BM_EVSReadAndCount(benchmark::State& state)
{
    for (auto _ : state) {
        NHL_EVS_Class importer(19 * 3600);
        if (importer.importDataNow(gamePath()) != 0 || importer.items_planned == 0) {
            state.SkipWithError("the game was not read");
            return;
        }
    }
}
BENCHMARK(BM_EVSReadAndCount)->Unit(benchmark::kMillisecond);

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The DOM anchor's walk: every element's name and every attribute's name and value.
std::size_t walkElements(const pugi::xml_node& node)
{
    std::size_t characters = 0;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        characters += std::strlen(child.name());
        for (const pugi::xml_attribute& attribute : child.attributes())
            characters += std::strlen(attribute.name()) + std::strlen(attribute.value());
        characters += walkElements(child);
    }
    return characters;
}

struct AnchorRecord {
    std::string row;
    double start = 0, end = 0;
    std::vector<std::string> labels;
};

// As many records as the importer makes items of an element (by its name and its parent's).
int recordsOf(std::string_view name, std::string_view parent)
{
    static const struct {
        std::string_view name, parent;
        int records;
    } kItems[] = {{"Player", "SUB", 1},   {"FAC", "", 2},       {"Scoring", "", 5},  {"Shooter", "ONGOAL", 3},
                  {"Shooter", "MISSED", 1}, {"BLOCKED", "", 2},  {"HIT", "", 1},      {"PenaltyOn", "", 1},
                  {"DrewBy", "", 1},       {"Takeaway", "", 1},  {"Giveaway", "", 1}, {"Stoppage", "", 1}};
    for (const auto& item : kItems)
        if (item.name == name && (item.parent.empty() || item.parent == parent))
            return item.records;
    return 0;
}

// The anchor's import walk: the elements walked as walkElements does, and each with attributes that
// the importer makes items of made into that many records of its name, its event's time and its
// attributes' values.
void makeRecords(const pugi::xml_node& node, double& eventTime, std::vector<AnchorRecord>& records)
{
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        std::size_t characters = std::strlen(child.name());
        for (const pugi::xml_attribute& attribute : child.attributes())
            characters += std::strlen(attribute.name()) + std::strlen(attribute.value());
        benchmark::DoNotOptimize(characters);
        if (std::strcmp(child.name(), "Event") == 0) {
            const char* local = child.attribute("LocalTime").as_string();
            if (std::strlen(local) >= 8)
                eventTime = ((local[0] - '0') * 10 + local[1] - '0') * 3600 + ((local[3] - '0') * 10 + local[4] - '0') * 60 +
                            (local[6] - '0') * 10 + local[7] - '0';
        }
        const auto attributes = child.attributes();
        const auto count = static_cast<std::size_t>(std::distance(attributes.begin(), attributes.end()));
        for (int n = count == 0 ? 0 : recordsOf(child.name(), node.name()); n > 0; --n) {
            AnchorRecord& record = records.emplace_back();
            record.row = child.name();
            record.start = eventTime - 2;
            record.end = eventTime + 5;
            record.labels.reserve(count);
            for (const pugi::xml_attribute& attribute : attributes)
                record.labels.emplace_back(attribute.value());
        }
        makeRecords(child, eventTime, records);
    }
}

std::size_t domAnchor()
{
    const std::string text = fileText(gamePath());
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
        return 0;
    const std::size_t counted = walkElements(document);
    std::vector<AnchorRecord> records;
    double eventTime = 0;
    makeRecords(document, eventTime, records);
    return counted + records.size();
}

void BM_EVSReadAgainstDomAnchor(benchmark::State& state)
{
    double importing = 0;
    double anchoring = 0;
    for (auto _ : state) {
        double start = threadCpuSeconds();
        {
            NHL_EVS_Class importer(19 * 3600);
            if (importer.importDataNow(gamePath()) != 0 || importer.importPass() != 0 || importer.items_made == 0) {
                state.SkipWithError("the game was not read");
                return;
            }
        }
        importing += threadCpuSeconds() - start;
        start = threadCpuSeconds();
        if (domAnchor() == 0) {
            state.SkipWithError("the anchor did not parse the game");
            return;
        }
        anchoring += threadCpuSeconds() - start;
    }
    state.counters["import_ms"] = importing * 1e3 / static_cast<double>(state.iterations());
    state.counters["anchor_ms"] = anchoring * 1e3 / static_cast<double>(state.iterations());
    state.counters["x_anchor"] = importing / anchoring;
}
BENCHMARK(BM_EVSReadAgainstDomAnchor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StreamReaderReference(benchmark::State& state)
{
    for (auto _ : state) {
        std::ifstream in(gamePath(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        QXmlStreamReader reader(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
        std::size_t characters = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                characters += static_cast<std::size_t>(attribute.name().size() + attribute.value().size());
        }
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(gamePath())));
}
BENCHMARK(BM_StreamReaderReference)->Unit(benchmark::kMillisecond);

// `xmllint --stream --noout` on the same file, its whole process timed.
void BM_XmllintStreamReference(benchmark::State& state)
{
    const std::string command = "xmllint --stream --noout '" + gamePath() + "'";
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
