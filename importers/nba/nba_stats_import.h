// Basketball play-by-play text files, one event a line in the league's written form
// "(mm:ss) [AAA] Player Action ...", into a new timeline with a row per player: each event an
// instance labelled with its action and result, and an assist, steal or block one more on the
// second player's row. Header lines set the period and count overtimes. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <string>

class Time_Line__;

inline constexpr SInt32 kNBAStatsHeaderLine = 574756;

// The parts of one line, each at most 255 characters.
struct NBA_Stats_Entry {
    std::string clock;
    std::string team;
    std::string player;
    std::string action;
    std::string detail;
    std::string unused;
    std::string second_player;
    std::string second_role;
};

// The game-time state of an import.
struct NBA_Stats_Game {
    SInt32 period = 1;
    SInt32 overtimes = 0;
    double base = 0;   // seconds at the end of the current period
};

// Cuts the line: 0 for an event line, kNBAStatsHeaderLine for a line not opening with "(".
SInt32 NBA_STATS__Parse_entry(const std::string& line, NBA_Stats_Entry& entry);
// The team slot of an abbreviation (1 or 2, filling empty slots in turn), 0 for none.
SInt32 NBA_get_team_Number(const std::string& team);
// Empties both team slots.
void NBA_STATS__Clear_Teams();
// One line into the timeline: a header moves the period, an event adds its instances.
void NBA_STATS__Import_Line(Time_Line__& timeline, const std::string& line, NBA_Stats_Game& game);

// Import > Other > "NBA Stats data...": the open panel, then the import. 0.
SInt32 IMPORT___NBA_Stats();
// The options dialog, a new timeline titled with the file name and the file's lines. 0.
SInt32 Open_and_Import_NBA_STATS(const std::string& path);
