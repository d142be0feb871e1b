// A league game event file of 5,000 events (line changes, shots, goals, face-offs, penalties,
// stoppages over three periods, two teams of 20 players) converted by the NHL importer into
// timeline XML, file read included. The reference is a bare QXmlStreamReader pass over the same
// bytes in the same run, visiting every attribute. Goal: at most 2 times the reference.
#include "importers/import_library/nhl_importer.h"

#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kEvents = 5'000;
constexpr int kPeriods = 3;
constexpr int kPlayers = 20;

std::string player(int team, int index)
{
    return std::to_string(team * 100 + index);
}

// The events of the game: a period start, then a cycle of kinds, and the period's end.
void writeEvents(std::ofstream& out)
{
    const char* const kinds[] = {"SUB", "FAC", "ONGOAL", "MISSED", "BLOCKED", "HIT", "GIVEAWAY", "TAKEAWAY",
                                 "SUB", "STOP", "FAC", "PENL", "SUB", "GOAL", "FAC", "SUB"};
    const int perPeriod = kEvents / kPeriods;
    int number = 0;
    for (int period = 1; period <= kPeriods; ++period) {
        for (int e = 0; e < perPeriod; ++e) {
            const int seconds = (period - 1) * 4000 + e * 2;
            char time[32];
            std::snprintf(time, sizeof time, "%02d:%02d:%02d.000", 19 + seconds / 3600, seconds / 60 % 60, seconds % 60);
            const int team = 1 + e % 2;
            const std::string kind = e == 0 ? "PSTR" : (e == perPeriod - 1 ? "PEND" : kinds[e % 16]);
            out << "<Event ID=\"" << kind << "\" Number=\"" << ++number << "\" Period=\"" << period
                << "\" GameTime=\"10:00\" LocalDate=\"20130119\" LocalTime=\"" << time << "\">";
            const std::string a = player(team, e % kPlayers), b = player(3 - team, (e + 3) % kPlayers);
            if (kind == "SUB") {
                out << "<SUB TeamID=\"" << team << "\">";
                for (int p = 0; p < 5 + e % 2; ++p)
                    out << "<Player ID=\"" << player(team, (e + p) % kPlayers) << "\"/>";
                out << "</SUB>";
            } else if (kind == "FAC") {
                out << "<FAC WinTeamID=\"" << team << "\" Zone=\"N\"><Team><Player ID=\"" << a << "\"/><Player ID=\"" << b
                    << "\"/></Team></FAC>";
            } else if (kind == "ONGOAL") {
                out << "<ONGOAL Zone=\"O\" Type=\"Wrist\"><Goalie TeamID=\"" << 3 - team << "\" GoalieID=\"" << b
                    << "\"/><Shooter PlayerID=\"" << a << "\"/></ONGOAL>";
            } else if (kind == "MISSED") {
                out << "<MISSED Zone=\"O\" Reason=\"Wide\"><Shooter TeamID=\"" << team << "\" PlayerID=\"" << a << "\"/></MISSED>";
            } else if (kind == "BLOCKED") {
                out << "<BLOCKED Zone=\"D\"><Blocker TeamID=\"" << 3 - team << "\" PlayerID=\"" << b << "\"/><Shooter PlayerID=\""
                    << a << "\"/></BLOCKED>";
            } else if (kind == "HIT") {
                out << "<HIT Zone=\"N\"><Hitter TeamID=\"" << team << "\" PlayerID=\"" << a << "\"/><Hittee PlayerID=\"" << b
                    << "\"/></HIT>";
            } else if (kind == "GIVEAWAY" || kind == "TAKEAWAY") {
                out << "<" << (kind == "GIVEAWAY" ? "Giveaway" : "Takeaway") << " TeamID=\"" << team << "\" PlayerID=\"" << a
                    << "\" Zone=\"O\"/>";
            } else if (kind == "STOP") {
                out << "<Stoppage PrimaryReason=\"Icing\" SecondaryReason=\"\"/>";
            } else if (kind == "PENL") {
                out << "<Penalty Zone=\"D\" Duration=\"02:00\" Description=\"Hooking\"><PenaltyOn TeamID=\"" << team
                    << "\" PlayerID=\"" << a << "\"/><DrewBy PlayerID=\"" << b << "\"/></Penalty>";
            } else if (kind == "GOAL") {
                out << "<GOAL Zone=\"O\" Type=\"Slap\" GoalZone=\"2\" PenaltyShot=\"False\" IsEmptyNet=\"False\" "
                       "IsAwarded=\"False\"><Scoring TeamID=\""
                    << team << "\" ScorerID=\"" << a << "\" Assist1ID=\"" << player(team, (e + 1) % kPlayers)
                    << "\"/><Goalie GoalieID=\"" << b << "\"/></GOAL>";
            }
            out << "</Event>\n";
        }
    }
}

const std::string& gamePath()
{
    static const std::string path = [] {
        const std::string made = (std::filesystem::temp_directory_path() / "bench_nhl_game.xml").string();
        std::ofstream out(made, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Msg Type=\"EVS\" LocalTimeZone=\"EST\"><Game ID=\"1\">\n";
        for (int team = 1; team <= 2; ++team) {
            out << "<Team ID=\"" << team << "\" Name=\"Team " << team << "\" HomeAway=\"" << (team == 1 ? "H" : "A")
                << "\"><Players>";
            for (int p = 0; p < kPlayers; ++p)
                out << "<Player ID=\"" << player(team, p) << "\" FName=\"F" << p << "\" LName=\"L" << p << "\" Jersey=\"" << p
                    << "\"/>";
            out << "</Players></Team>\n";
        }
        writeEvents(out);
        out << "</Game></Msg>\n";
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
