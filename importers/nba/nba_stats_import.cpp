#include "importers/nba/nba_stats_import.h"

#include "importers/champion/champion_data_import.h"
#include "importers/champion/champion_options_dialog.h"
#include "importers/shared/provider_files.h"

#include "model/timeline/time_line.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t kNBAStatsPartLength = 255;
constexpr SInt32 kNBAStatsLineLimit = 20000;
constexpr std::size_t kNBAStatsTeamLength = 3;
constexpr double kNBAStatsPeriodSeconds = 720;
constexpr double kNBAStatsOvertimeSeconds = 300;
constexpr RGBColor kNBAStatsSecondTeamColour = {0xBB80, 0xBB80, 0xFDE8};

std::array<std::string, 2> g_NBA_teams;

char nbaStatsLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool nbaStatsSameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return nbaStatsLower(x) == nbaStatsLower(y); });
}

std::size_t nbaStatsFindIgnoringCase(std::string_view text, std::string_view sought)
{
    const auto found = std::search(text.begin(), text.end(), sought.begin(), sought.end(),
                                   [](char x, char y) { return nbaStatsLower(x) == nbaStatsLower(y); });
    return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

// Reads the line from left to right; every taking stops at the end of the line.
class NBAStatsLineCursor {
public:
    explicit NBAStatsLineCursor(std::string_view line) : line_(line) {}
    std::size_t at = 0;

    // Past the next character among the set (to the end without one).
    void movePast(std::string_view set)
    {
        const std::size_t found = line_.find_first_of(set, at);
        at = found == line_.npos ? line_.size() : found + 1;
    }
    // The characters up to the next one among the set, which stays unread.
    std::string takeUntil(std::string_view set)
    {
        const std::size_t found = std::min(line_.find_first_of(set, at), line_.size());
        std::string taken(line_.substr(at, found - at));
        at = found;
        return taken.substr(0, kNBAStatsPartLength);
    }
    // A name or word: past the next space or "[", up to a space, ":" or "]".
    std::string word()
    {
        movePast(" [");
        return takeUntil(" :]");
    }

private:
    std::string_view line_;
};

bool nbaStatsIsShotWord(std::string_view word)
{
    constexpr std::string_view kShots[] = {"Jump", "Tip", "Hook", "Dunk", "Driving", "Slam", "Reverse", "Fade", "Layup", "Running"};
    return std::any_of(std::begin(kShots), std::end(kShots), [&](std::string_view shot) { return nbaStatsSameIgnoringCase(word, shot); });
}

void nbaStatsReadSecondWordAndDetail(NBAStatsLineCursor& cursor, const std::string& word, NBA_Stats_Entry& entry, std::string& second)
{
    if (nbaStatsIsShotWord(word)) {
        cursor.movePast(" ");
        second = cursor.takeUntil(":");
        cursor.movePast(" ");
        entry.detail = cursor.takeUntil(" ");
    } else if (nbaStatsSameIgnoringCase(word, "Free")) {
        cursor.movePast(" ");
        second = cursor.takeUntil(" ");
    } else if (nbaStatsSameIgnoringCase(word, "Foul") || nbaStatsSameIgnoringCase(word, "Violation") || nbaStatsSameIgnoringCase(word, "Turnover")) {
        cursor.movePast(" ");
        entry.detail = cursor.takeUntil("(");
        if (!entry.detail.empty() && (entry.detail.back() == ' ' || entry.detail.back() == '('))
            entry.detail.pop_back();
    }
}

void nbaStatsReadSecondPlayer(std::string_view line, NBA_Stats_Entry& entry)
{
    std::size_t from = std::string_view::npos;
    for (const auto& [mark, role] : {std::pair{"Assist:", "Assist"}, {"Steal:", "Steal"}, {"Block:", "Block"}})
        if (const std::size_t found = nbaStatsFindIgnoringCase(line, mark); found != std::string_view::npos) {
            entry.second_role = role;
            from = found;
        }
    if (from == std::string_view::npos)
        return;
    NBAStatsLineCursor cursor(line);
    cursor.at = from;
    entry.second_player = cursor.word();
}

double nbaStatsClockSeconds(const std::string& clock)
{
    const std::size_t colon = clock.find(':');
    const long minutes = std::strtol(clock.c_str(), nullptr, 10);
    const long seconds = colon == std::string::npos ? 0 : std::strtol(clock.c_str() + colon + 1, nullptr, 10);
    return static_cast<double>(minutes) * 60 + static_cast<double>(seconds);
}

void nbaStatsReadHeader(const std::string& line, NBA_Stats_Game& game)
{
    constexpr const char* kPeriods[] = {"1st Period", "2nd Period", "3rd Period", "4th Period"};
    for (SInt32 period = 1; period <= 4; ++period)
        if (line.find(kPeriods[period - 1]) != std::string::npos)
            game.period = period;
    if (line.find("Overtime") != std::string::npos)
        ++game.overtimes;
    game.base = kNBAStatsPeriodSeconds * game.period + kNBAStatsOvertimeSeconds * game.overtimes;
}

// The instance on the named row (added when missing): its row and instance, 0 when none was made.
std::pair<SInt32, SInt32> nbaStatsAddEvent(Time_Line__& timeline, const std::string& name, double time)
{
    const auto text = IMPORT__Text_of_Bytes(name);
    const SInt32 row = text ? timeline.Get_or_Add_row_with_Name_cf(text.get()) : 0;
    if (row <= 0)
        return {0, 0};
    const double start = std::max(0.0, time - g_PREFERENCE_champion_data_import_lead_time);
    return {row, timeline.Add_Instance(row, start, time + g_PREFERENCE_champion_data_import_lag_time, 0, 0)};
}

void nbaStatsAddLabel(Time_Line__& timeline, std::pair<SInt32, SInt32> at, const std::string& label)
{
    if (at.second <= 0 || label.empty())
        return;
    if (const auto text = IMPORT__Text_of_Bytes(label))
        timeline.XLABEL__Add_CF_Array(at.first, at.second, text.get(), 1, 14, 0, nullptr);
}

}  // namespace

SInt32 NBA_STATS__Parse_entry(const std::string& line, NBA_Stats_Entry& entry)
{
    entry = {};
    const std::size_t open = line.find_first_not_of(' ');
    if (open == std::string::npos || line[open] != '(')
        return kNBAStatsHeaderLine;
    NBAStatsLineCursor cursor(line);
    cursor.at = open + 1;
    entry.clock = cursor.takeUntil(")");
    cursor.movePast("[");
    entry.team = cursor.takeUntil("]");
    entry.player = cursor.word();
    const std::string word = cursor.word();
    if (!word.empty())
        entry.action = word;
    if (nbaStatsSameIgnoringCase(word, "Substitution"))
        return 0;
    std::string second;
    nbaStatsReadSecondWordAndDetail(cursor, word, entry, second);
    if (!second.empty())
        entry.action = (word + " " + second).substr(0, kNBAStatsPartLength);
    nbaStatsReadSecondPlayer(line, entry);
    return 0;
}

SInt32 NBA_get_team_Number(const std::string& team)
{
    if (team.size() < kNBAStatsTeamLength)
        return 0;
    const std::string code = team.substr(0, kNBAStatsTeamLength);
    for (SInt32 slot = 0; slot < 2; ++slot)
        if (g_NBA_teams[slot] == code)
            return slot + 1;
    for (SInt32 slot = 0; slot < 2; ++slot)
        if (g_NBA_teams[slot].empty()) {
            g_NBA_teams[slot] = code;
            return slot + 1;
        }
    return 0;
}

void NBA_STATS__Clear_Teams() { g_NBA_teams = {}; }

void NBA_STATS__Import_Line(Time_Line__& timeline, const std::string& line, NBA_Stats_Game& game)
{
    NBA_Stats_Entry entry;
    if (NBA_STATS__Parse_entry(line, entry) == kNBAStatsHeaderLine) {
        nbaStatsReadHeader(line, game);
        return;
    }
    const double time = game.base - nbaStatsClockSeconds(entry.clock);
    if (!entry.player.empty()) {
        const auto at = nbaStatsAddEvent(timeline, entry.player, time);
        nbaStatsAddLabel(timeline, at, entry.action);
        nbaStatsAddLabel(timeline, at, entry.detail);
        if (at.first > 0 && NBA_get_team_Number(entry.team) == 2)
            timeline.Set_Row_Colour_v2(at.first, kNBAStatsSecondTeamColour);
    }
    if (!entry.second_player.empty())
        nbaStatsAddLabel(timeline, nbaStatsAddEvent(timeline, entry.second_player, time), entry.second_role);
}

SInt32 IMPORT___NBA_Stats()
{
    const std::string path = IMPORT__Choose_File(CFSTR("Import NBA stats"));
    if (!path.empty())
        Open_and_Import_NBA_STATS(path);
    return 0;
}

SInt32 Open_and_Import_NBA_STATS(const std::string& path)
{
    if (CHAMPTION_DATA_Import_Options_Dialog(kNBAStatsOptionsDialog) != 1)
        return 0;
    NBA_STATS__Clear_Teams();
    NBA_Stats_Game game;
    return IMPORT__Read_Lines_into_New_Timeline(path, IMPORT__File_Title(path).get(), CFSTR("NBA stats"), kNBAStatsLineLimit,
                                                [&](Time_Line__& timeline, const std::string& line) {
                                                    NBA_STATS__Import_Line(timeline, line, game);
                                                });
}
