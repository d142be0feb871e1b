// A league game event file of many events (line changes, shots, goals, face-offs, penalties,
// stoppages over three periods, two teams of 20 players), written for the NHL import's benchmark
// and for the test that keeps its timeline XML unchanged.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline std::string nhlGamePlayer(int team, int index)
{
    return std::to_string(team * 100 + index);
}

// The events of the game: a period start, then a cycle of kinds, and the period's end.
inline void writeNHLGameEvents(std::ofstream& out, int events, int periods, int players)
{
    const char* const kinds[] = {"SUB", "FAC", "ONGOAL", "MISSED", "BLOCKED", "HIT", "GIVEAWAY", "TAKEAWAY",
                                 "SUB", "STOP", "FAC", "PENL", "SUB", "GOAL", "FAC", "SUB"};
    const int perPeriod = events / periods;
    int number = 0;
    for (int period = 1; period <= periods; ++period) {
        for (int e = 0; e < perPeriod; ++e) {
            const int seconds = (period - 1) * 4000 + e * 2;
            char time[32];
            std::snprintf(time, sizeof time, "%02d:%02d:%02d.000", 19 + seconds / 3600, seconds / 60 % 60, seconds % 60);
            const int team = 1 + e % 2;
            const std::string kind = e == 0 ? "PSTR" : (e == perPeriod - 1 ? "PEND" : kinds[e % 16]);
            out << "<Event ID=\"" << kind << "\" Number=\"" << ++number << "\" Period=\"" << period
                << "\" GameTime=\"10:00\" LocalDate=\"20130119\" LocalTime=\"" << time << "\">";
            const std::string a = nhlGamePlayer(team, e % players), b = nhlGamePlayer(3 - team, (e + 3) % players);
            if (kind == "SUB") {
                out << "<SUB TeamID=\"" << team << "\">";
                for (int p = 0; p < 5 + e % 2; ++p)
                    out << "<Player ID=\"" << nhlGamePlayer(team, (e + p) % players) << "\"/>";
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
                    << team << "\" ScorerID=\"" << a << "\" Assist1ID=\"" << nhlGamePlayer(team, (e + 1) % players)
                    << "\"/><Goalie GoalieID=\"" << b << "\"/></GOAL>";
            }
            out << "</Event>\n";
        }
    }
}

// The game file written at the path: two teams, then the events.
inline void writeNHLGameFile(const std::filesystem::path& path, int events = 5'000, int periods = 3, int players = 20)
{
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Msg Type=\"EVS\" LocalTimeZone=\"EST\"><Game ID=\"1\">\n";
    for (int team = 1; team <= 2; ++team) {
        out << "<Team ID=\"" << team << "\" Name=\"Team " << team << "\" HomeAway=\"" << (team == 1 ? "H" : "A")
            << "\"><Players>";
        for (int p = 0; p < players; ++p)
            out << "<Player ID=\"" << nhlGamePlayer(team, p) << "\" FName=\"F" << p << "\" LName=\"L" << p << "\" Jersey=\""
                << p << "\"/>";
        out << "</Players></Team>\n";
    }
    writeNHLGameEvents(out, events, periods, players);
    out << "</Game></Msg>\n";
}

}  // namespace testsupport
